# SPDX-License-Identifier: MIT
# Configures, builds and runs the FetchContent client (this folder) against
# the repository SOURCE_DIR in WORK_DIR with the C++ compiler CXX, then checks
# that the library came alone: the build defines and holds nothing of the
# tests, the demonstration, the benchmarks, the Designer plugin or the Python
# module. VERSION is the project version that xaquorvs_version.h must give.
set(client_dir ${CMAKE_CURRENT_LIST_DIR})
set(build ${WORK_DIR}/build)
file(REMOVE_RECURSE ${WORK_DIR})
find_program(ninja NAMES ninja ninja-build)
if(ninja)
    set(generator -G Ninja)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${client_dir} -B ${build} ${generator}
                        -DCMAKE_CXX_COMPILER=${CXX}
                        -DXAQUORVS_SOURCE_DIR=${SOURCE_DIR}
                        -DEXPECTED_VERSION=${VERSION}
                COMMAND_ERROR_IS_FATAL ANY)

# What the build system knows of, before the build.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${build} --target help
                OUTPUT_VARIABLE targets COMMAND_ERROR_IS_FATAL ANY)
set(unwanted "tst_[a-z]+|leakcheck_demo|demo_form|xaquorvs_demo|XaQuorv[:\n]|xaquorvs_designer|bench_|live_scene|one_core")
if(targets MATCHES "(${unwanted})")
    message(FATAL_ERROR "the client's build has the target ${CMAKE_MATCH_1}")
endif()
if(NOT targets MATCHES "(^|\n)xaquorvs: ")
    message(FATAL_ERROR "the client's build has no library target xaquorvs:\n${targets}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${build} --parallel 2
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${build}/client COMMAND_ERROR_IS_FATAL ANY)

# What the build wrote.
file(GLOB_RECURSE written LIST_DIRECTORIES true RELATIVE ${build} ${build}/*)
foreach(path IN LISTS written)
    get_filename_component(name ${path} NAME)
    if(name MATCHES "^(tst_.*|leakcheck_demo|XaQuorv|libdemo_form\\.a|.*designer.*|xaquorvs-python\\.json|CTestTestfile\\.cmake|tests|demo|bench|python|packages|CPackConfig\\.cmake)$")
        message(FATAL_ERROR "the client's build holds ${path}")
    endif()
endforeach()
message(STATUS "FetchContent client built and ran; its build holds the library alone")
