# What `cmake --install` puts where: the places the desktop's menus, software centres and `man`
# look in, under any prefix.

set(PIECEPLAY_HOMEPAGE "https://pieceplay.org/" CACHE STRING "The game's home page, for the software centres")
# The pictures in dist/screenshots/ are served from here for the software centres (AppStream
# wants addresses, not files).
set(PIECEPLAY_SCREENSHOT_URL "${PIECEPLAY_HOMEPAGE}screenshots" CACHE STRING "Where the screenshots are served")
set(PIECEPLAY_MAN_DATADIR "${CMAKE_INSTALL_PREFIX}/${PIECEPLAY_INSTALL_DATADIR}")

configure_file(${CMAKE_CURRENT_LIST_DIR}/org.pieceplay.game.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/dist/org.pieceplay.game.metainfo.xml @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/pieceplay.6 ${CMAKE_BINARY_DIR}/dist/pieceplay.6 @ONLY)

install(TARGETS pieceplay RUNTIME DESTINATION ${PIECEPLAY_INSTALL_BINDIR})
# The game's data as the build's binary reads it from assets/; the notes for designers stay behind.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${PIECEPLAY_INSTALL_DATADIR}
        PATTERN "*.md" EXCLUDE)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/org.pieceplay.game.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/dist/org.pieceplay.game.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/org.pieceplay.game.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/${size}/org.pieceplay.game.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/dist/pieceplay.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
