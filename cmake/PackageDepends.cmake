# Read by cpack as it packs: the package's Depends, the libraries the game links as dpkg-shlibdeps
# names them (with their least versions) after the packages listed in CPACK_TUMBRO_DEPENDS.
# CPack's own search would run `file` on each of the hundreds of pictures and sounds first, over
# a minute; the executable is the only file that links anything.
if(CPACK_GENERATOR STREQUAL "DEB")
  find_program(TUMBRO_SHLIBDEPS dpkg-shlibdeps)
  if(NOT TUMBRO_SHLIBDEPS)
    message(FATAL_ERROR "dpkg-shlibdeps (package dpkg-dev) is needed to name the libraries the game links")
  endif()
  # dpkg-shlibdeps reads debian/control from where it runs; an empty one will do.
  set(work "${CPACK_PACKAGE_DIRECTORY}/_CPack_Packages/shlibdeps")
  file(MAKE_DIRECTORY "${work}/debian")
  file(TOUCH "${work}/debian/control")
  execute_process(
    COMMAND ${TUMBRO_SHLIBDEPS} -O "${CPACK_TUMBRO_EXECUTABLE}"
    WORKING_DIRECTORY "${work}"
    OUTPUT_VARIABLE found
    ERROR_VARIABLE complaint
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT found MATCHES "shlibs:Depends=([^\n]+)")
    message(FATAL_ERROR "dpkg-shlibdeps found no libraries for ${CPACK_TUMBRO_EXECUTABLE}: ${complaint}")
  endif()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_TUMBRO_DEPENDS}, ${CMAKE_MATCH_1}")
endif()
