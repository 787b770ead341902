# What `cmake --install build --prefix PREFIX` lays out: the executable as PREFIX/games/tumbro, the
# game tree under PREFIX/share/games/tumbro (where the executable looks for it), the desktop
# entry, the icons, the AppStream data, the manual page and the package's documents.
set(TUMBRO_DIST_DIR ${PROJECT_SOURCE_DIR}/dist)
set(TUMBRO_DIST_BUILD_DIR ${CMAKE_BINARY_DIR}/dist)
set(TUMBRO_APP_ID org.tumbro.Tumbro)
set(TUMBRO_HOMEPAGE "https://tumbro.example" CACHE STRING
    "Where the game's pages are published; the AppStream screenshot is docs/screenshot.png there")

# The release's version and date come from the newest changelog entry, so it alone is edited.
file(STRINGS ${TUMBRO_DIST_DIR}/changelog TUMBRO_CHANGELOG_HEAD LIMIT_COUNT 1 REGEX "^tumbro \\(")
file(STRINGS ${TUMBRO_DIST_DIR}/changelog TUMBRO_CHANGELOG_SIGNED LIMIT_COUNT 1 REGEX "^ -- ")
string(REGEX REPLACE "^tumbro \\(([^)]+)\\).*" "\\1" TUMBRO_VERSION "${TUMBRO_CHANGELOG_HEAD}")
string(REGEX MATCH "([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9])" TUMBRO_RELEASE_DAY "${TUMBRO_CHANGELOG_SIGNED}")
set(TUMBRO_DAY "${CMAKE_MATCH_1}")
set(TUMBRO_YEAR "${CMAKE_MATCH_3}")
set(TUMBRO_MONTHS Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND TUMBRO_MONTHS "${CMAKE_MATCH_2}" TUMBRO_MONTH_INDEX)
if(NOT TUMBRO_VERSION OR TUMBRO_MONTH_INDEX LESS 0)
  message(FATAL_ERROR "dist/changelog: the newest entry has no version or no date")
endif()
math(EXPR TUMBRO_MONTH "${TUMBRO_MONTH_INDEX} + 1")
string(REGEX REPLACE "^([0-9])$" "0\\1" TUMBRO_MONTH "${TUMBRO_MONTH}")
string(REGEX REPLACE "^([0-9])$" "0\\1" TUMBRO_DAY "${TUMBRO_DAY}")
set(TUMBRO_RELEASE_DATE "${TUMBRO_YEAR}-${TUMBRO_MONTH}-${TUMBRO_DAY}")

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TUMBRO_DIST_DIR}/changelog)
configure_file(${TUMBRO_DIST_DIR}/${TUMBRO_APP_ID}.metainfo.xml.in
               ${TUMBRO_DIST_BUILD_DIR}/${TUMBRO_APP_ID}.metainfo.xml @ONLY)

# Compressed as Debian wants them: no name and no time stamp in the gzip header.
function(tumbro_gzip source output)
  add_custom_command(
    OUTPUT ${output}
    COMMAND sh -c "gzip -9n -c \"$0\" >\"$1\"" ${source} ${output}
    DEPENDS ${source}
    COMMENT "Compressing ${output}"
    VERBATIM)
endfunction()
tumbro_gzip(${TUMBRO_DIST_DIR}/tumbro.6 ${TUMBRO_DIST_BUILD_DIR}/tumbro.6.gz)
tumbro_gzip(${TUMBRO_DIST_DIR}/changelog ${TUMBRO_DIST_BUILD_DIR}/changelog.gz)
add_custom_target(dist_files ALL DEPENDS ${TUMBRO_DIST_BUILD_DIR}/tumbro.6.gz ${TUMBRO_DIST_BUILD_DIR}/changelog.gz)

install(TARGETS tumbro RUNTIME DESTINATION games)
# A save left by a developer's play in the build tree is not part of the game.
install(DIRECTORY ${TUMBRO_GAME_DIR}/data DESTINATION share/games/tumbro
        PATTERN save.sav EXCLUDE
        PATTERN style.TTF EXCLUDE)
install(DIRECTORY ${TUMBRO_ICON_DIR}/hicolor DESTINATION share/icons)
install(FILES ${TUMBRO_DIST_BUILD_DIR}/${TUMBRO_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${TUMBRO_DIST_BUILD_DIR}/tumbro.6.gz DESTINATION share/man/man6)
install(FILES ${TUMBRO_DIST_DIR}/copyright ${TUMBRO_DIST_BUILD_DIR}/changelog.gz DESTINATION share/doc/tumbro)

# The font stays the system's DejaVu Sans: a link rather than a second copy. The desktop entry
# names the executable by its full path, known only now that the prefix is (--prefix may differ
# from the configured one), so that the menu starts it even where games/ is not on the PATH.
install(CODE "
  set(TUMBRO_FONT \"${TUMBRO_FONT}\")
  set(TUMBRO_DESKTOP_IN \"${TUMBRO_DIST_DIR}/${TUMBRO_APP_ID}.desktop.in\")
  set(TUMBRO_APP_ID \"${TUMBRO_APP_ID}\")
")
install(CODE [[
  get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
  set(root "$ENV{DESTDIR}${prefix}")
  message(STATUS "Linking: ${root}/share/games/tumbro/data/style.TTF -> ${TUMBRO_FONT}")
  file(CREATE_LINK "${TUMBRO_FONT}" "${root}/share/games/tumbro/data/style.TTF" SYMBOLIC)
  set(TUMBRO_EXECUTABLE "${prefix}/games/tumbro")
  message(STATUS "Installing: ${root}/share/applications/${TUMBRO_APP_ID}.desktop")
  configure_file("${TUMBRO_DESKTOP_IN}" "${root}/share/applications/${TUMBRO_APP_ID}.desktop" @ONLY)
]])
