# Installs the build into a private prefix, then configures, builds and runs
# the client project against it, and builds the README's embedding example
# exactly as the README shows it.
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
