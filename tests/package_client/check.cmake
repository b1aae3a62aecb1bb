# Installs the build into a private prefix, then configures, builds and runs
# the client project against it, and builds the examples of the README's
# guides (the original API, and the widget) exactly as the README shows them.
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

# Qt Designer finds the plugin in Qt's plugin folder under the prefix.
if(DESIGNER_PLUGIN AND NOT EXISTS ${WORK_DIR}/prefix/${DESIGNER_PLUGIN})
    message(FATAL_ERROR "Designer plugin not installed at ${DESIGNER_PLUGIN}")
endif()

# Each README guide's first cmake and cpp blocks, built as a project.
file(READ ${README} readme)
function(extract_block guide language out)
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
function(build_guide heading name)
    string(FIND "${readme}" "${heading}\n" start)
    if(start EQUAL -1)
        message(FATAL_ERROR "README has no section '${heading}'")
    endif()
    string(SUBSTRING "${readme}" ${start} -1 guide)
    # The section ends where the next one starts.
    string(LENGTH "${heading}" skip)
    string(SUBSTRING "${guide}" ${skip} -1 body)
    string(FIND "${body}" "\n## " end)
    if(NOT end EQUAL -1)
        string(SUBSTRING "${body}" 0 ${end} body)
    endif()
    extract_block("${body}" cmake ${WORK_DIR}/${name}/CMakeLists.txt)
    extract_block("${body}" cpp ${WORK_DIR}/${name}/main.cpp)
    build_against_package(${WORK_DIR}/${name} ${WORK_DIR}/${name}-build)
endfunction()
build_guide("## Embedding the indicator in your program" guide)
build_guide("## Use it as a widget" widget-guide)
