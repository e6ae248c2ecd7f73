# In-process component servers: shared libraries that the component registry loads by the path they
# registered. Each keeps the framework it links to itself and shows only its four entry points.

if(ORVANE_SANITIZE OR ORVANE_FUZZ)
    set(_orvane_register_default OFF)
else()
    set(_orvane_register_default ON)
endif()
option(ORVANE_REGISTER_COMPONENTS
       "Register the component servers into the registration store of the user who builds"
       ${_orvane_register_default})

# orvane_component(<name> SOURCES ... [LIBS ...] [NO_REGISTER])
# Builds <name>.so; unless NO_REGISTER, the build registers it with regcomp when
# ORVANE_REGISTER_COMPONENTS is on.
function(orvane_component name)
    cmake_parse_arguments(C "NO_REGISTER" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} MODULE ${C_SOURCES})
    set_target_properties(${name} PROPERTIES
        PREFIX ""
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    target_link_libraries(${name} PRIVATE ${C_LIBS} framework_core)
    # The framework linked into the server stays private to it, so two servers (or a server and the
    # program) never bind to each other's copies.
    target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL -Wl,-Bsymbolic)
    # clang leaves the sanitizer runtime of a fuzz build to the executable that loads the module.
    if(NOT ORVANE_FUZZ)
        target_link_options(${name} PRIVATE -Wl,--no-undefined)
    endif()
    # The program's own servers are installed beside its libraries; it registers them itself.
    if(NOT C_NO_REGISTER)
        install(TARGETS ${name} LIBRARY DESTINATION lib)
    endif()
    if(ORVANE_REGISTER_COMPONENTS AND NOT C_NO_REGISTER)
        add_custom_target(register_${name} ALL
            COMMAND regcomp -s $<TARGET_FILE:${name}>
            COMMENT "Registering ${name}"
            VERBATIM)
        add_dependencies(register_${name} ${name} regcomp)
    endif()
endfunction()

# orvane_test_components(<test target> <component target>...)
# Builds the components with the test and tells it where they are: <COMPONENT>_LIBRARY, the
# component's name in capitals, is the full path of its library.
function(orvane_test_components test)
    foreach(component ${ARGN})
        add_dependencies(${test} ${component})
        string(TOUPPER ${component} upper)
        orvane_test_path(${test} ${upper}_LIBRARY $<TARGET_FILE:${component}>)
    endforeach()
endfunction()

# orvane_test_path(<test target> <name> <path in the build tree>)
# Defines <name> in the test's sources as the path's full name (a const char*). The compile line
# holds it relative to the build tree, which the test finds from its own executable, so that the
# line is the same in every clone and the compile cache serves them all.
function(orvane_test_path test name path)
    target_compile_definitions(${test} PRIVATE
        "${name}=testing_support::InBuildTree(\"$<PATH:RELATIVE_PATH,${path},${CMAKE_BINARY_DIR}>\")")
endfunction()
