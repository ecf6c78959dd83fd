# Shared compile settings and helpers for every target of the project.

add_library(tolvan_settings INTERFACE)
target_compile_options(tolvan_settings INTERFACE -Wall -Wextra)
target_include_directories(tolvan_settings INTERFACE
    ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/platform)
target_compile_definitions(tolvan_settings INTERFACE
    QT_NO_KEYWORDS_FOR_FOREACH QT_USE_QSTRINGBUILDER)
if(TOLVAN_SANITIZE)
    target_compile_options(tolvan_settings INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(tolvan_settings INTERFACE -fsanitize=address,undefined)
    target_compile_definitions(tolvan_settings INTERFACE _GLIBCXX_ASSERTIONS)
endif()
if(TOLVAN_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "TOLVAN_FUZZ needs clang (libFuzzer): configure with CXX=clang++")
    endif()
    # Coverage hooks in every library; the fuzz targets link libFuzzer itself.
    target_compile_options(tolvan_settings INTERFACE -fsanitize=fuzzer-no-link)
endif()

# tolvan_library(NAME SOURCES ... [LIBS ...])
# One static library per folder; its headers are reached as <folder/header.h>.
function(tolvan_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_link_libraries(${name} PUBLIC tolvan_settings ${ARG_LIBS})
endfunction()

# tolvan_test(NAME SOURCES ... [LIBS ...])
# One GoogleTest executable; each test case is registered with CTest.
function(tolvan_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE tolvan_testsupport ${ARG_LIBS})
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
endfunction()

# tolvan_bench(NAME SOURCES ... [LIBS ...])
# A Google Benchmark program; without a main of its own it gets the shared one
# (a QApplication on the offscreen platform).
function(tolvan_bench name)
    cmake_parse_arguments(ARG "OWN_MAIN" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE tolvan_settings benchmark::benchmark ${ARG_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench/support)
    if(NOT ARG_OWN_MAIN)
        target_link_libraries(${name} PRIVATE tolvan_benchmain Qt6::Widgets)
    endif()
endfunction()
