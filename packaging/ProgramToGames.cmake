# Run by CPack on the staged files of the Debian package. Debian's games keep
# their programs in /usr/games (Debian Policy 11.11). The program finds its data
# at ../share/peekapair from its own folder, which holds for games/ as for bin/.
set(staged "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT EXISTS "${staged}/bin/peekapair")
  message(FATAL_ERROR "the staged package has no ${staged}/bin/peekapair to move to games/")
endif()
file(MAKE_DIRECTORY "${staged}/games")
file(RENAME "${staged}/bin/peekapair" "${staged}/games/peekapair")
file(GLOB left "${staged}/bin/*")
if(NOT left)
  file(REMOVE_RECURSE "${staged}/bin")
endif()

# The menu entry starts the program by its full path: /usr/games is not on
# every PATH (root's, some session managers').
file(GLOB entries "${staged}/share/applications/*.desktop")
foreach(entry IN LISTS entries)
  file(READ "${entry}" text)
  string(REGEX REPLACE "(^|\n)Exec=peekapair" "\\1Exec=${CPACK_PACKAGING_INSTALL_PREFIX}/games/peekapair" text "${text}")
  file(WRITE "${entry}" "${text}")
endforeach()
