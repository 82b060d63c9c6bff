# SPDX-License-Identifier: GPL-3.0-or-later
# The page: the game linked by emcc, with its assets and its one font packed into the data file,
# beside the page's own files (the shell, the web app manifest, the service worker, the icon).
set(PIECEPLAY_WEB_FONT_FILE "" CACHE FILEPATH "The font file the page carries (scripts/web.sh finds it)")
if(NOT PIECEPLAY_WEB_FONT_FILE)
  message(FATAL_ERROR "The page needs its font: configure with -DPIECEPLAY_WEB_FONT_FILE=FILE")
endif()
set(web_dir ${CMAKE_SOURCE_DIR}/web)
set_target_properties(pieceplay PROPERTIES SUFFIX ".js")
target_link_options(pieceplay PRIVATE
  # No threads: the page then runs from any plain file host (threads need cross-origin
  # isolation headers that the host must send).
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXIT_RUNTIME=0
  -sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,callMain,addRunDependency,removeRunDependency]
  -sENVIRONMENT=web
  # SDL's sound device calls these helpers of emscripten's own library (its port would pull them in).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_dir}/library_funcs.json
  --pre-js ${web_dir}/pre.js
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${PIECEPLAY_WEB_FONT_FILE}@${PIECEPLAY_WEB_FONT}"
  "SHELL:--exclude-file *.md")
set_property(TARGET pieceplay APPEND PROPERTY LINK_DEPENDS ${web_dir}/pre.js)
# The browser's C++ library has the coroutine types only under std::experimental, which clang
# warns is going away; and the page is built without exceptions (none is thrown or caught).
target_compile_options(pp_warnings INTERFACE -Wno-deprecated-experimental-coroutine)
target_compile_options(pp_warnings INTERFACE -fno-exceptions)
# Every byte crosses a phone's link before the first frame: the game's code is built for size
# (at the speed it needs: a frame of the menu takes a few milliseconds either way), and linked
# so, which also has wasm-opt shrink the module.
target_compile_options(pp_warnings INTERFACE -Oz)
target_link_options(pieceplay PRIVATE -Oz)
