# Functions the test folders share.

# orbelin_add_fuzz_target(NAME name SOURCES file... CORE library SEEDS folder
#                         [DICT file] [ARGS libFuzzer-option...])
# A libFuzzer target, steered by the coverage of the core library it tests: it
# links a copy of CORE built with coverage instrumentation, so every other
# target keeps the plain library. The test NAME_smoke runs it for ten seconds
# from the seeds; the inputs it finds go to a folder in the build tree, so the
# seeds in the source tree stay as they are. Sanitizer build (clang) only.
function(orbelin_add_fuzz_target)
  cmake_parse_arguments(FUZZ "" "NAME;CORE;SEEDS;DICT" "SOURCES;ARGS" ${ARGN})
  set(core ${FUZZ_CORE}_coverage)
  if(NOT TARGET ${core})
    get_target_property(coreSources ${FUZZ_CORE} SOURCES)
    get_target_property(coreDir ${FUZZ_CORE} SOURCE_DIR)
    set(sources)
    foreach(source IN LISTS coreSources)
      if(NOT IS_ABSOLUTE ${source})
        set(source ${coreDir}/${source})
      endif()
      list(APPEND sources ${source})
    endforeach()
    add_library(${core} STATIC ${sources})
    target_include_directories(${core} PUBLIC $<TARGET_PROPERTY:${FUZZ_CORE},INCLUDE_DIRECTORIES>)
    target_link_libraries(${core} PUBLIC $<TARGET_PROPERTY:${FUZZ_CORE},LINK_LIBRARIES>)
    target_compile_options(${core} PRIVATE -fsanitize=fuzzer-no-link)
  endif()

  add_executable(${FUZZ_NAME} ${FUZZ_SOURCES})
  target_link_libraries(${FUZZ_NAME} PRIVATE ${core})
  target_compile_options(${FUZZ_NAME} PRIVATE -fsanitize=fuzzer)
  target_link_options(${FUZZ_NAME} PRIVATE -fsanitize=fuzzer)

  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${FUZZ_NAME}_corpus)
  file(MAKE_DIRECTORY ${corpus})
  set(dict)
  if(FUZZ_DICT)
    set(dict -dict=${FUZZ_DICT})
  endif()
  add_test(NAME ${FUZZ_NAME}_smoke
           COMMAND ${FUZZ_NAME} -max_total_time=10 -rss_limit_mb=2048 -timeout=10 ${dict} ${FUZZ_ARGS}
                   ${corpus} ${FUZZ_SEEDS})
  # Ten seconds whatever else runs: started first, they do not hold up the end of the run.
  set_tests_properties(${FUZZ_NAME}_smoke PROPERTIES TIMEOUT 120 COST 1000)
endfunction()

# orbelin_add_gtest(target PREFIX prefix [TIMEOUT seconds] [DISCOVER_BEFORE_TEST])
# Registers a gtest binary with ctest. The main build has a ctest test per case,
# named PREFIX and the case's name, each stopped after TIMEOUT seconds (60 by
# default), so a failure or a hang names its case. The sanitizer build runs the
# whole binary as the one test named after the target, since a process per case
# costs more there than the cases themselves: gtest still prints every case's
# result, and ctest --output-on-failure shows the cases that failed.
# DISCOVER_BEFORE_TEST lists the cases when ctest runs instead of after linking.
# The Windows build made on Linux runs each binary as one test too, under Wine
# (CMAKE_CROSSCOMPILING_EMULATOR), where starting a process costs most; it
# registers nothing when there is no Wine to run it.
function(orbelin_add_gtest target)
  cmake_parse_arguments(GTEST "DISCOVER_BEFORE_TEST" "PREFIX;TIMEOUT" "" ${ARGN})
  if(NOT GTEST_TIMEOUT)
    set(GTEST_TIMEOUT 60)
  endif()
  if(CMAKE_CROSSCOMPILING)
    if(CMAKE_CROSSCOMPILING_EMULATOR)
      add_test(NAME ${GTEST_PREFIX}${target} COMMAND ${target})
      set_tests_properties(${GTEST_PREFIX}${target} PROPERTIES TIMEOUT 900)
    endif()
  elseif(ORBELIN_SANITIZE)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES TIMEOUT 600)
  else()
    set(mode POST_BUILD)
    if(GTEST_DISCOVER_BEFORE_TEST)
      set(mode PRE_TEST)
    endif()
    gtest_discover_tests(${target} TEST_PREFIX ${GTEST_PREFIX} DISCOVERY_MODE ${mode} DISCOVERY_TIMEOUT 30
                         PROPERTIES TIMEOUT ${GTEST_TIMEOUT})
  endif()
endfunction()

# orbelin_add_qt_test(name COMMAND command... [TIMEOUT seconds] [ENVIRONMENT var=value...])
# A test whose Qt windows open on the offscreen platform (ORBELIN_TEST_ENV, and
# ENVIRONMENT besides), stopped after TIMEOUT seconds (120 by default).
function(orbelin_add_qt_test name)
  cmake_parse_arguments(QT "" "TIMEOUT" "COMMAND;ENVIRONMENT" ${ARGN})
  if(NOT QT_TIMEOUT)
    set(QT_TIMEOUT 120)
  endif()
  set(environment ${ORBELIN_TEST_ENV} ${QT_ENVIRONMENT})
  add_test(NAME ${name} COMMAND ${QT_COMMAND})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT ${QT_TIMEOUT})
endfunction()

# orbelin_add_desktop_test(name [WM openbox|none] [SCREEN WxHxD] COMMAND command...)
# A test of a real program: COMMAND runs inside a private Xvfb desktop
# (tests/desktop/with_desktop.sh, which ends it after 150 s) of the screen
# SCREEN (1280x1024x24 by default) under the window manager WM (openbox by
# default), with no other test running beside it.
function(orbelin_add_desktop_test name)
  cmake_parse_arguments(DESKTOP "" "WM;SCREEN" "COMMAND" ${ARGN})
  if(NOT DESKTOP_WM)
    set(DESKTOP_WM openbox)
  endif()
  if(NOT DESKTOP_SCREEN)
    set(DESKTOP_SCREEN 1280x1024x24)
  endif()
  add_test(NAME ${name}
           COMMAND ${PROJECT_SOURCE_DIR}/tests/desktop/with_desktop.sh --timeout 150 --screen ${DESKTOP_SCREEN}
                   --wm ${DESKTOP_WM} ${DESKTOP_COMMAND})
  set_tests_properties(${name} PROPERTIES TIMEOUT 180 RUN_SERIAL TRUE)
endfunction()
