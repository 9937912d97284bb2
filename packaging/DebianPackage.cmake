# The Debian package (make deb): CPack's DEB generator over the install rules.
# Its library dependencies are computed from the program by dpkg-shlibdeps; the
# fonts the program finds by family (through fontconfig) are added by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME peekapair)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Peek-a-Pair developers")
set(CPACK_PACKAGE_CONTACT "${PEEKAPAIR_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "picture memory game for young children")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[
Cards lie face down; the child turns two, and when they show the same
picture they stay up. Find every pair and the level is won. There are 100
levels, from four cards to large boards to zoom and move around, and the
pictures come in categories the child picks from. A gallery shows every
picture met so far.
.
The game shows advertisements: a banner during play and a full-screen one
after a won level.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PEEKAPAIR_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The image library is loaded only when a picture file or a screenshot needs it,
# so dpkg-shlibdeps cannot see it; nor the voices espeak-ng reads when it says
# the family's photos' names (libespeak-ng1 itself it finds, in the speech module).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-color-emoji, fonts-sil-andika, libsdl2-image-2.0-0, espeak-ng-data")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# What lintian asks of a package: a stripped program, the usual permissions.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_OUTPUT_FILE_PREFIX "${CMAKE_BINARY_DIR}/packages")
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/ProgramToGames.cmake")
include(CPack)
