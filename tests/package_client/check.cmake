# Installs the build into a private prefix, then configures, builds and runs
# the client project against it, builds the README's embedding example
# exactly as the README shows it, and builds and runs the client's one file
# with the flags that pkg-config gives for the package (not on Windows, where
# pkg-config is not the usual tool). CXX is the C++ compiler for that build.
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/prefix
                COMMAND_ERROR_IS_FATAL ANY)

function(build_against_package source build)
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${source} -B ${build}
                            -DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${build}
                    COMMAND_ERROR_IS_FATAL ANY)
endfunction()

build_against_package(${CLIENT_DIR} ${WORK_DIR}/client)
execute_process(COMMAND ${WORK_DIR}/client/client COMMAND_ERROR_IS_FATAL ANY)

# The first cmake and cpp blocks after the embedding heading.
file(READ ${README} readme)
string(FIND "${readme}" "## Embedding the indicator" start)
if(start EQUAL -1)
    message(FATAL_ERROR "README has no embedding guide")
endif()
string(SUBSTRING "${readme}" ${start} -1 guide)
function(extract_block language out)
    string(FIND "${guide}" "```${language}\n" open)
    if(open EQUAL -1)
        message(FATAL_ERROR "README guide has no ${language} block")
    endif()
    string(LENGTH "```${language}\n" skip)
    math(EXPR open "${open} + ${skip}")
    string(SUBSTRING "${guide}" ${open} -1 rest)
    string(FIND "${rest}" "```" close)
    string(SUBSTRING "${rest}" 0 ${close} block)
    file(WRITE ${out} "${block}")
endfunction()
extract_block(cmake ${WORK_DIR}/guide/CMakeLists.txt)
extract_block(cpp ${WORK_DIR}/guide/main.cpp)
build_against_package(${WORK_DIR}/guide ${WORK_DIR}/guide-build)

if(NOT WIN32)
    find_program(PKG_CONFIG_EXECUTABLE NAMES pkg-config pkgconf REQUIRED)
    file(GLOB pc_files ${WORK_DIR}/prefix/*/pkgconfig/xaquorvs.pc ${WORK_DIR}/prefix/*/*/pkgconfig/xaquorvs.pc)
    list(LENGTH pc_files pc_count)
    if(NOT pc_count EQUAL 1)
        message(FATAL_ERROR "expected one installed xaquorvs.pc, found: ${pc_files}")
    endif()
    get_filename_component(pc_dir ${pc_files} DIRECTORY)
    set(ENV{PKG_CONFIG_PATH} ${pc_dir})
    execute_process(COMMAND ${PKG_CONFIG_EXECUTABLE} --cflags --libs xaquorvs
                    OUTPUT_VARIABLE pc_flags OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${PKG_CONFIG_EXECUTABLE} --variable=libdir xaquorvs
                    OUTPUT_VARIABLE pc_libdir OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
    execute_process(COMMAND ${CXX} -std=c++17 ${CLIENT_DIR}/main.cpp ${pc_flags}
                            -o ${WORK_DIR}/pkg-config-client
                    COMMAND_ERROR_IS_FATAL ANY)
    # A shared library is found through LD_LIBRARY_PATH (DYLD_LIBRARY_PATH on
    # macOS); a static one is inside the program.
    execute_process(COMMAND ${CMAKE_COMMAND} -E env
                            LD_LIBRARY_PATH=${pc_libdir} DYLD_LIBRARY_PATH=${pc_libdir}
                            ${WORK_DIR}/pkg-config-client
                    COMMAND_ERROR_IS_FATAL ANY)
endif()
