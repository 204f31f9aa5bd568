# One helper per kind of target. A new library is a few lines:
#
#   quarvel_add_library(NAME tabex
#       SOURCES src/... RESOURCES resources/tabex.qrc
#       DEPENDS kernix Qt6::Sql          # public: part of the headers
#       PRIVATE_DEPENDS ZLIB::ZLIB)      # used inside only
#
# Every library is a shared library with hidden visibility and a generated export
# header <name>/<name>_export.h defining <NAME>_EXPORT. Headers that other
# deliverables use live in include/<name>/ beside the CMakeLists.txt.

include(CMakeParseArguments)
include(GenerateExportHeader)

set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)
# Resource format 1 carries no file times, so a fresh clone compiles the same
# resource sources and the compiler cache hits them.
set(CMAKE_AUTORCC_OPTIONS --format-version 1)

function(_quarvel_common target)
    target_compile_options(${target} PRIVATE ${QUARVEL_WARNINGS})
    target_include_directories(${target} PRIVATE "${CMAKE_BINARY_DIR}/include")
    target_compile_definitions(${target} PRIVATE
        QT_NO_KEYWORDS
        QT_USE_QSTRINGBUILDER
        QT_NO_CAST_FROM_BYTEARRAY)
    quarvel_use_pch(${target})
endfunction()

function(quarvel_add_library)
    cmake_parse_arguments(ARG "" "NAME" "SOURCES;RESOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
    add_library(${ARG_NAME} SHARED ${ARG_SOURCES} ${ARG_RESOURCES})
    string(TOUPPER ${ARG_NAME} _upper)
    generate_export_header(${ARG_NAME}
        BASE_NAME ${_upper}
        EXPORT_FILE_NAME "${CMAKE_BINARY_DIR}/include/${ARG_NAME}/${ARG_NAME}_export.h")
    target_include_directories(${ARG_NAME}
        PUBLIC
            "$<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>"
            "$<BUILD_INTERFACE:${CMAKE_BINARY_DIR}/include>"
        PRIVATE
            "${CMAKE_CURRENT_SOURCE_DIR}/src")
    target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
    set_target_properties(${ARG_NAME} PROPERTIES
        VERSION ${PROJECT_VERSION}
        SOVERSION ${PROJECT_VERSION_MAJOR})
    _quarvel_common(${ARG_NAME})
endfunction()

# Module libraries are loaded by the main program from its own folder.
function(quarvel_add_module)
    cmake_parse_arguments(ARG "" "NAME" "SOURCES;RESOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
    quarvel_add_library(NAME ${ARG_NAME}
        SOURCES ${ARG_SOURCES}
        RESOURCES ${ARG_RESOURCES}
        DEPENDS ${ARG_DEPENDS}
        PRIVATE_DEPENDS ${ARG_PRIVATE_DEPENDS})
    set_target_properties(${ARG_NAME} PROPERTIES
        LIBRARY_OUTPUT_DIRECTORY "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
endfunction()

function(quarvel_add_program)
    cmake_parse_arguments(ARG "" "NAME" "SOURCES;RESOURCES;DEPENDS" ${ARGN})
    add_executable(${ARG_NAME} ${ARG_SOURCES} ${ARG_RESOURCES})
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPENDS})
    target_include_directories(${ARG_NAME} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/src")
    _quarvel_common(${ARG_NAME})
endfunction()

# A library's tests: one executable <name>_tests, its cases named <name>.<Suite>.<Test>
# so that `ctest -R <name>` runs one library's tests. Tests run on Qt's offscreen
# platform with their settings and data folders in a temporary place.
function(quarvel_add_test)
    if(QUARVEL_FUZZ)
        return()
    endif()
    cmake_parse_arguments(ARG "" "NAME" "SOURCES;RESOURCES;DEPENDS" ${ARGN})
    set(_exe ${ARG_NAME}_tests)
    add_executable(${_exe} ${ARG_SOURCES} ${ARG_RESOURCES})
    target_link_libraries(${_exe} PRIVATE quarvel_test_main ${ARG_DEPENDS})
    target_include_directories(${_exe} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
    _quarvel_common(${_exe})
    gtest_discover_tests(${_exe}
        TEST_PREFIX "${ARG_NAME}."
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1"
            TIMEOUT 300)
endfunction()

if(NOT TARGET quarvel_benchmarks)
    add_custom_target(quarvel_benchmarks)
endif()

# A benchmark program; its name ends in _bench so that scripts/bench finds it.
function(quarvel_add_benchmark)
    cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPENDS" ${ARGN})
    add_executable(${ARG_NAME} ${ARG_SOURCES})
    add_dependencies(quarvel_benchmarks ${ARG_NAME})
    target_link_libraries(${ARG_NAME} PRIVATE benchmark::benchmark_main ${ARG_DEPENDS})
    _quarvel_common(${ARG_NAME})
endfunction()

# A fuzz target of a library: SOURCES define LLVMFuzzerTestOneInput (and, when
# needed, LLVMFuzzerInitialize); CORPUS is the folder of seed inputs.
#
#   quarvel_add_fuzzer(LIBRARY kernix NAME archive
#       SOURCES fuzz/archive_fuzz.cpp DEPENDS kernix CORPUS fuzz/corpus/archive)
#
# In the normal build the target replays its seeds and a fixed series of mutations
# of them (test <library>.fuzz.<name>), so a crash found once stays fixed. In the
# fuzz build (QUARVEL_FUZZ) it is a libFuzzer program run for QUARVEL_FUZZ_SECONDS
# under the sanitizers (test <library>.fuzz.<name>, label "fuzz").
if(NOT TARGET quarvel_fuzzers)
    add_custom_target(quarvel_fuzzers)
endif()

function(quarvel_add_fuzzer)
    cmake_parse_arguments(ARG "" "LIBRARY;NAME;CORPUS" "SOURCES;DEPENDS" ${ARGN})
    set(_exe fuzz_${ARG_LIBRARY}_${ARG_NAME})
    get_filename_component(_corpus "${ARG_CORPUS}" ABSOLUTE)
    add_executable(${_exe} ${ARG_SOURCES})
    target_link_libraries(${_exe} PRIVATE ${ARG_DEPENDS})
    target_include_directories(${_exe} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
    _quarvel_common(${_exe})
    add_dependencies(quarvel_fuzzers ${_exe})
    if(QUARVEL_FUZZ)
        target_link_options(${_exe} PRIVATE -fsanitize=fuzzer)
        set(_work "${CMAKE_CURRENT_BINARY_DIR}/${_exe}_corpus")
        file(MAKE_DIRECTORY "${_work}")
        add_test(NAME ${ARG_LIBRARY}.fuzz.${ARG_NAME}
            COMMAND $<TARGET_FILE:${_exe}> -max_total_time=${QUARVEL_FUZZ_SECONDS}
                -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 "${_work}" "${_corpus}")
        set_tests_properties(${ARG_LIBRARY}.fuzz.${ARG_NAME} PROPERTIES
            LABELS fuzz
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1")
    else()
        target_link_libraries(${_exe} PRIVATE quarvel_fuzz_replay)
        add_test(NAME ${ARG_LIBRARY}.fuzz.${ARG_NAME}
            COMMAND $<TARGET_FILE:${_exe}> "${_corpus}")
        set_tests_properties(${ARG_LIBRARY}.fuzz.${ARG_NAME} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
    endif()
endfunction()
