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
  set_tests_properties(${FUZZ_NAME}_smoke PROPERTIES TIMEOUT 120)
endfunction()
