# SPDX-License-Identifier: GPL-3.0-or-later
# What `cmake --install` puts where: the places the desktop's menus, software centres and `man`
# look in, under any prefix.

set(PIECEPLAY_HOMEPAGE "https://pieceplay.org/" CACHE STRING "The game's home page, for the software centres")
# The pictures in dist/screenshots/ are served from here for the software centres (AppStream
# wants addresses, not files).
set(PIECEPLAY_SCREENSHOT_URL "${PIECEPLAY_HOMEPAGE}screenshots" CACHE STRING "Where the screenshots are served")
set(PIECEPLAY_MAN_DATADIR "${CMAKE_INSTALL_PREFIX}/${PIECEPLAY_INSTALL_DATADIR}")

# The metainfo's summary and description are translated in the game's own catalogues
# (tools/make_pot.py takes them into the template); msgfmt --xml merges every language of
# assets/locale/LINGUAS back in, so software centres show the game in the languages it speaks.
# msgfmt finds AppStream's ITS rules by the file's name, hence the untranslated copy's folder.
set(PIECEPLAY_METAINFO ${CMAKE_BINARY_DIR}/dist/org.pieceplay.game.metainfo.xml)
if(EMSCRIPTEN)
  # The web page installs no metainfo, and its toolchain brings no gettext.
  configure_file(${CMAKE_CURRENT_LIST_DIR}/org.pieceplay.game.metainfo.xml.in ${PIECEPLAY_METAINFO} @ONLY)
else()
  find_program(PIECEPLAY_MSGFMT msgfmt REQUIRED)
  set(untranslated ${CMAKE_BINARY_DIR}/dist/untranslated/org.pieceplay.game.metainfo.xml)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/org.pieceplay.game.metainfo.xml.in ${untranslated} @ONLY)
  file(GLOB catalogues CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/locale/*.po)
  add_custom_command(OUTPUT ${PIECEPLAY_METAINFO}
                     COMMAND ${PIECEPLAY_MSGFMT} --xml --template=${untranslated}
                             -d ${CMAKE_SOURCE_DIR}/assets/locale -o ${PIECEPLAY_METAINFO}
                     DEPENDS ${untranslated} ${catalogues} ${CMAKE_SOURCE_DIR}/assets/locale/LINGUAS
                     COMMENT "Merging the catalogues' translations into the metainfo" VERBATIM)
  add_custom_target(metainfo ALL DEPENDS ${PIECEPLAY_METAINFO})
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/pieceplay.6 ${CMAKE_BINARY_DIR}/dist/pieceplay.6 @ONLY)

install(TARGETS pieceplay RUNTIME DESTINATION ${PIECEPLAY_INSTALL_BINDIR})
# The game's data as the build's binary reads it from assets/; the notes for designers and the
# list of catalogues for the metainfo's merge stay behind.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${PIECEPLAY_INSTALL_DATADIR}
        PATTERN "*.md" EXCLUDE PATTERN "LINGUAS" EXCLUDE)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/org.pieceplay.game.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PIECEPLAY_METAINFO}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/org.pieceplay.game.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/${size}/org.pieceplay.game.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/dist/pieceplay.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
