# The core's tests in WebAssembly, run under node with the host's files in reach
# (NODERAWFS), so they read the real scene and keep their SQLite files in a real
# temporary folder. One ctest entry per test program. Included by CMakeLists.txt
# with test_folders set.
#
# Left out, with the reason:
#  - sdl/: the window needs SDL and a display;
#  - console/: every test there runs the game's program as a process;
#  - app/: the desktop program's command line and launch, which the page has not;
#  - platform/linux/SystemLinkOpenerTest.cpp and promo/StoreLinksOnTheDesktopTest.cpp:
#    they start processes (posix_spawn);
#  - platform/linux/LinuxPlatformTest.cpp: the desktop's pictures need FreeType
#    and HarfBuzz, which the browser build has no port of;
#  - platform/linux/SystemFontTest.cpp: the desktop finds its fonts through
#    fontconfig; the page carries its own;
#  - platform/linux/PhotoFolderTest.cpp, PhotoSquareCacheTest.cpp and scene/PhotoSceneTest.cpp:
#    the desktop's folder of photos needs libjpeg and libpng, which it has no port of either;
#  - platform/linux/PhotoVoiceMakerTest.cpp: the photos' names are said by espeak-ng,
#    which neither has;
#  - scene/VoicesShippedTest.cpp: it decodes every voice the build made with
#    libopusfile, which the browser build has no port of (the page's own tests
#    decode them in Chromium);
#  - PrefsStoreTest.AKilledProcessKeepsWhatItFlushed: it forks;
#  - BrokenScenes.TheProgramRefusesABadSceneBeforeItOpensTheStore: it runs the program;
#  - LogEcho.DebugLinesReachStandardErrorOnlyWhenVerboseAndWarningsAlways: it catches
#    standard error by swapping file descriptor 2, which emscripten's standard error
#    does not write through.
find_program(PAP_NODE node REQUIRED)

set(web_left_out_folders sdl console app)
set(web_left_out_files platform/linux/SystemLinkOpenerTest.cpp promo/StoreLinksOnTheDesktopTest.cpp
                       platform/linux/LinuxPlatformTest.cpp platform/linux/SystemFontTest.cpp
                       platform/linux/PhotoFolderTest.cpp
                       platform/linux/PhotoSquareCacheTest.cpp platform/linux/PhotoVoiceMakerTest.cpp
                       scene/PhotoSceneTest.cpp scene/VoicesShippedTest.cpp)
set(web_left_out_tests PrefsStoreTest.AKilledProcessKeepsWhatItFlushed
                       BrokenScenes.TheProgramRefusesABadSceneBeforeItOpensTheStore
                       LogEcho.DebugLinesReachStandardErrorOnlyWhenVerboseAndWarningsAlways)
list(JOIN web_left_out_tests ":" web_filter)

foreach(entry IN LISTS test_folders)
  string(REPLACE ":" ";" parts "${entry}")
  list(GET parts 0 folder)
  list(GET parts 1 layer)
  if(folder IN_LIST web_left_out_folders)
    continue()
  endif()
  string(REPLACE "/" "_" name "${folder}")
  file(GLOB files CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp")
  foreach(left_out IN LISTS web_left_out_files)
    list(REMOVE_ITEM files "${CMAKE_CURRENT_SOURCE_DIR}/${left_out}")
  endforeach()
  if(NOT files)
    message(FATAL_ERROR "tests/${folder} holds no tests")
  endif()
  add_executable(${name}_tests ${files})
  # A few files at a time as one, as on the desktop (tests/CMakeLists.txt).
  set_target_properties(${name}_tests PROPERTIES UNITY_BUILD ${PEEKAPAIR_UNITY_TESTS} UNITY_BUILD_BATCH_SIZE 8)
  target_include_directories(${name}_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name}_tests PRIVATE ${layer} pap_platform_linux GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name}_tests PRIVATE
    PEEKAPAIR_BINARY="${CMAKE_BINARY_DIR}/no-program-in-the-browser-build"
    PEEKAPAIR_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
  target_link_options(${name}_tests PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
  add_test(NAME web_${name}_tests
           COMMAND ${PAP_NODE} --no-experimental-fetch $<TARGET_FILE:${name}_tests>
                   --gtest_filter=-${web_filter}
           WORKING_DIRECTORY "${PAP_WEB_SITE_DIR}")
  set_tests_properties(web_${name}_tests PROPERTIES TIMEOUT 600)
endforeach()
