# The Debian package: `cmake --build build --target package` (or `cpack` in build/) writes
# build/tumbro_VERSION_ARCH.deb from the same install rules as `cmake --install`, under /usr.
set(TUMBRO_MAINTAINER "The Tumbro developers <maintainers@users.noreply.c-seed-c3ffc59b.example>" CACHE STRING
    "The package's maintainer, as Debian writes it")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tumbro)
set(CPACK_PACKAGE_VERSION ${TUMBRO_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT ${TUMBRO_MAINTAINER})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TUMBRO_HOMEPAGE})
# The first line is the summary, the others the long description, as a Debian control file has them.
# (CPack indents the long lines itself.)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "side-scrolling platform game for one player
Tumbro runs, jumps and ducks through levels of meadows, deserts, caves, sky
islands and castles, collects coins, takes power-ups out of boxes, stomps
walkers, kicks turtle shells and beats the boss on his bridge at the end of
each castle. The game is saved after every level; settings and saves live in
each player's own folders.")
# The font is the system's, linked into the game tree; the libraries come from dpkg-shlibdeps.
set(CPACK_TUMBRO_DEPENDS "fonts-dejavu-core")
set(CPACK_TUMBRO_EXECUTABLE ${TUMBRO_GAME_DIR}/tumbro)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackageDepends.cmake)
# Music needs a General MIDI sound set for SDL_mixer; without one the game plays its effects only.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "timgm6mb-soundfont | fluid-soundfont-gm, freepats")
include(CPack)
