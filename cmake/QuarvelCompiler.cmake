# Compiler, language level, output folders and the compiler cache.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

# Hidden visibility: every library exports what its generated export header marks.
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/lib")
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/lib")

# Qt's own headers stay quiet; ours keep -Wall -Wextra clean.
set(QUARVEL_WARNINGS -Wall -Wextra)

# Keep object files small in debug builds: line tables are enough for backtraces.
string(REPLACE "-g" "-g1" CMAKE_CXX_FLAGS_DEBUG "${CMAKE_CXX_FLAGS_DEBUG}")

# The compiler cache. The source root is its base folder and the folder itself is
# not hashed, so that a fresh clone elsewhere (as CI makes) hits what an earlier
# build compiled. Precompiled headers need the sloppiness below to be cacheable.
option(QUARVEL_USE_CCACHE "Compile through ccache when it is installed" ON)
find_program(QUARVEL_CCACHE ccache)
if(QUARVEL_USE_CCACHE AND QUARVEL_CCACHE)
    set(_quarvel_launcher
        "${CMAKE_COMMAND}" -E env
        "CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}"
        "CCACHE_NOHASHDIR=1"
        "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime,locale"
        "CCACHE_COMPILERCHECK=content"
        "${QUARVEL_CCACHE}")
    set(CMAKE_CXX_COMPILER_LAUNCHER ${_quarvel_launcher})
    set(CMAKE_C_COMPILER_LAUNCHER ${_quarvel_launcher})
endif()

# The fuzz build: a second configuration with clang (scripts/test makes it in
# build/fuzz) where every library is instrumented for libFuzzer and built with the
# address and undefined-behaviour sanitizers; only the fuzz targets are built there.
option(QUARVEL_FUZZ "Build the fuzz targets with clang's libFuzzer and sanitizers" OFF)
set(QUARVEL_FUZZ_SECONDS 20 CACHE STRING "How long each fuzz target runs in the test command")
if(QUARVEL_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "QUARVEL_FUZZ needs clang (CC=clang CXX=clang++)")
    endif()
    add_compile_options(-O1 -fno-omit-frame-pointer
        -fsanitize=address,undefined -fsanitize=fuzzer-no-link
        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# The sanitizer build: a second configuration (scripts/test makes it in build/asan)
# in which the whole suite runs again under the address and undefined-behaviour
# sanitizers. Any undefined behaviour stops the test that meets it.
option(QUARVEL_SANITIZE "Build everything with the address and undefined-behaviour sanitizers" OFF)
if(QUARVEL_SANITIZE AND NOT QUARVEL_FUZZ)
    add_compile_options(-fno-omit-frame-pointer -fsanitize=address,undefined
        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()
