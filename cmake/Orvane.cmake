# orvane_test(<name> SOURCES ... LIBS ... [QT])
# One test executable per test folder; the shared test main gives each run a fresh home folder.
function(orvane_test name)
    cmake_parse_arguments(T "QT" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    if(T_QT)
        target_link_libraries(${name} PRIVATE orvane_test_main_qt ${T_LIBS} GTest::gmock)
    else()
        target_link_libraries(${name} PRIVATE orvane_test_main ${T_LIBS} GTest::gmock)
    endif()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1"
        TIMEOUT 900)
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
