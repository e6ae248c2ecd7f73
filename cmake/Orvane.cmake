set(ORVANE_TEST_ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1")

# orvane_test(<name> SOURCES ... LIBS ... [QT] [SHARDS <n>])
# One test executable per test folder; the shared test main gives each run a fresh home folder.
# With SHARDS, gtest deals the executable's tests to n ctests <name>_0 ... <name>_<n-1>, which run
# beside each other.
function(orvane_test name)
    cmake_parse_arguments(T "QT" "SHARDS" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    if(T_QT)
        target_link_libraries(${name} PRIVATE orvane_test_main_qt ${T_LIBS} GTest::gmock)
    else()
        target_link_libraries(${name} PRIVATE orvane_test_main ${T_LIBS} GTest::gmock)
    endif()
    if(NOT T_SHARDS)
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "${ORVANE_TEST_ENVIRONMENT}" TIMEOUT 900)
        return()
    endif()
    math(EXPR last "${T_SHARDS} - 1")
    foreach(shard RANGE ${last})
        add_test(NAME ${name}_${shard} COMMAND ${name})
        set_tests_properties(${name}_${shard} PROPERTIES
            ENVIRONMENT "${ORVANE_TEST_ENVIRONMENT};GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${shard}"
            TIMEOUT 900)
    endforeach()
endfunction()

# orvane_fuzzer(<name> SOURCES ... LIBS ...)
function(orvane_fuzzer name)
    cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${F_SOURCES})
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    # scripts/fuzz builds this target alone: the fuzz targets and what they link, nothing else.
    if(NOT TARGET orvane_fuzzers)
        add_custom_target(orvane_fuzzers)
    endif()
    add_dependencies(orvane_fuzzers ${name})
endfunction()

# orvane_bench(<name> SOURCES ... LIBS ...)
function(orvane_bench name)
    cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${B_SOURCES})
    target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
    # bench/bin, so that a benchmark may carry the name of its own folder (bench/<name>).
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench/bin)
endfunction()
