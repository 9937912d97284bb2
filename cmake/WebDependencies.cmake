# The libraries of the desktop build, for the browser build with Debian's
# emscripten: nothing of the host's /usr/lib links into WebAssembly, so what the
# core and its tests need is compiled here from source that Debian and npm ship.
#  - SQLite: the amalgamation inside the npm package better-sqlite3 (package.json);
#    only the desktop's progress store and its tests use it, never the page.
#  - GoogleTest: Debian's sources in /usr/src/googletest.
#  - nlohmann-json: header only, Debian's headers on their own (the rest of
#    /usr/include is the host's and must stay out of sight).

enable_language(C)
set(PAP_WEB_SQLITE_DIR "${CMAKE_SOURCE_DIR}/node_modules/better-sqlite3/deps/sqlite3"
    CACHE PATH "Folder with sqlite3.c and sqlite3.h")
set(PAP_WEB_GTEST_DIR "/usr/src/googletest" CACHE PATH "GoogleTest's sources")

if(NOT EXISTS "${PAP_WEB_SQLITE_DIR}/sqlite3.c")
  message(FATAL_ERROR "sqlite3.c not found in ${PAP_WEB_SQLITE_DIR}: run `make deps` (npm ci)")
endif()
add_library(pap_web_sqlite STATIC "${PAP_WEB_SQLITE_DIR}/sqlite3.c")
target_include_directories(pap_web_sqlite SYSTEM PUBLIC "${PAP_WEB_SQLITE_DIR}")
# One thread, no extensions to load; its own code is not ours to make warning-free.
target_compile_definitions(pap_web_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
                                                  SQLITE_DQS=0)
target_compile_options(pap_web_sqlite PRIVATE -w)
add_library(SQLite::SQLite3 ALIAS pap_web_sqlite)

set(pap_web_json_dir "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${pap_web_json_dir}")
file(CREATE_LINK /usr/include/nlohmann "${pap_web_json_dir}/nlohmann" SYMBOLIC)
add_library(pap_web_json INTERFACE)
target_include_directories(pap_web_json SYSTEM INTERFACE "${pap_web_json_dir}")
add_library(nlohmann_json::nlohmann_json ALIAS pap_web_json)

add_library(pap_web_gtest STATIC "${PAP_WEB_GTEST_DIR}/googletest/src/gtest-all.cc"
                                 "${PAP_WEB_GTEST_DIR}/googlemock/src/gmock-all.cc")
target_include_directories(pap_web_gtest SYSTEM
  PUBLIC "${PAP_WEB_GTEST_DIR}/googletest/include" "${PAP_WEB_GTEST_DIR}/googlemock/include"
  PRIVATE "${PAP_WEB_GTEST_DIR}/googletest" "${PAP_WEB_GTEST_DIR}/googlemock")
target_compile_options(pap_web_gtest PRIVATE -w)
add_library(pap_web_gtest_main STATIC "${PAP_WEB_GTEST_DIR}/googlemock/src/gmock_main.cc")
target_link_libraries(pap_web_gtest_main PUBLIC pap_web_gtest)
add_library(GTest::gtest ALIAS pap_web_gtest)
add_library(GTest::gmock ALIAS pap_web_gtest)
add_library(GTest::gtest_main ALIAS pap_web_gtest_main)
add_library(Threads::Threads INTERFACE IMPORTED)

# emscripten's JS optimiser, run when linking optimised code, needs acorn, which
# Debian keeps in /usr/share/nodejs.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# The site the page is served from (make web): the scene tests read its picture
# atlas's index too.
set(PAP_WEB_SITE_DIR "${CMAKE_BINARY_DIR}/../web" CACHE PATH "The browser build's site")
