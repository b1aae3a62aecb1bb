# SPDX-License-Identifier: MIT
# xaquorvs_version.h: the project version for the library's users, generated
# from project(VERSION) into <build>/include and installed with the library's
# headers.
configure_file(${CMAKE_CURRENT_LIST_DIR}/xaquorvs_version.h.in
    ${PROJECT_BINARY_DIR}/include/xaquorvs_version.h @ONLY)

# The Python module's own metadata names the version too; keep the two equal.
file(STRINGS ${PROJECT_SOURCE_DIR}/python/pyproject.toml python_version REGEX "^version = ")
if(NOT python_version STREQUAL "version = \"${PROJECT_VERSION}\"")
    message(FATAL_ERROR "python/pyproject.toml has '${python_version}', "
        "the project version is ${PROJECT_VERSION}")
endif()

# Gives the libraries named the header in their include path while building,
# and installs it beside their public headers.
function(xaquorvs_add_version_header)
    foreach(target IN LISTS ARGN)
        target_include_directories(${target} PUBLIC
            $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/include>)
    endforeach()
    install(FILES ${PROJECT_BINARY_DIR}/include/xaquorvs_version.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/XaQuorvs)
endfunction()
