# The build time stamp that the libraries report in their version texts, in the
# layout of the C library's time text ("Mon Sep 16 13:16:35 2013").
#
# It is the time of the last commit, not the wall clock, so that a rebuild of the
# same sources produces the same objects and the compiler cache stays warm.

set(_stamp_epoch "")
find_package(Git QUIET)
if(GIT_FOUND)
    execute_process(
        COMMAND "${GIT_EXECUTABLE}" log -1 --format=%ct
        WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
        OUTPUT_VARIABLE _stamp_epoch
        OUTPUT_STRIP_TRAILING_WHITESPACE
        ERROR_QUIET)
endif()
if(NOT _stamp_epoch MATCHES "^[0-9]+$")
    set(_stamp_epoch 0)
endif()

set(_saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} "${_stamp_epoch}")
string(TIMESTAMP QUARVEL_BUILD_STAMP "%a %b %d %H:%M:%S %Y" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${_saved_epoch}")

configure_file("${CMAKE_CURRENT_LIST_DIR}/quarvel_build_stamp.h.in"
               "${CMAKE_BINARY_DIR}/include/quarvel_build_stamp.h" @ONLY)

# Re-run the configuration when a commit moves HEAD, so the stamp follows it.
if(EXISTS "${CMAKE_SOURCE_DIR}/.git/logs/HEAD")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/.git/logs/HEAD")
endif()
