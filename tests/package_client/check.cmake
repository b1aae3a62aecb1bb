# SPDX-License-Identifier: MIT
# Installs the build into a private prefix, then configures, builds and runs
# the client project against it, builds the examples of the README's guides
# (the original API, and the widget) exactly as the README shows them, and
# builds and runs a one-file program with the flags that pkg-config gives for
# the package (not on Windows, where pkg-config is not the usual tool). CXX is
# the C++ compiler for that build.
#
# With INSTALLED set, the package is already installed in the system's own
# folders (the Debian packages): nothing is installed, every build and run
# finds it without a path, and Qt Designer's plugin is loaded from Qt's own
# plugin folder. BUILD_DIR is not used then.
file(REMOVE_RECURSE ${WORK_DIR})
if(INSTALLED)
    unset(ENV{CMAKE_PREFIX_PATH})
    unset(ENV{PKG_CONFIG_PATH})
    unset(ENV{LD_LIBRARY_PATH})
    unset(ENV{QT_PLUGIN_PATH})
    set(configure_options "")
    set(client_options -DXAQUORVS_CHECK_DESIGNER_PLUGIN=ON)
else()
    execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/prefix
                    COMMAND_ERROR_IS_FATAL ANY)
    set(configure_options -DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix)
endif()

function(build_against_package source build)
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${source} -B ${build} ${configure_options} ${ARGN}
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${build}
                    COMMAND_ERROR_IS_FATAL ANY)
endfunction()

build_against_package(${CLIENT_DIR} ${WORK_DIR}/client ${client_options})
execute_process(COMMAND ${WORK_DIR}/client/client COMMAND_ERROR_IS_FATAL ANY)
if(INSTALLED)
    execute_process(COMMAND ${WORK_DIR}/client/designer_plugin COMMAND_ERROR_IS_FATAL ANY)
endif()
# Both faces in one program hold one readout core.
if(EXISTS ${WORK_DIR}/client/one_core)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                            QT_QUICK_BACKEND=software ${WORK_DIR}/client/one_core
                    COMMAND_ERROR_IS_FATAL ANY)
elseif(QUICK_EXAMPLE)
    message(FATAL_ERROR "the client has no program one_core, though the package has XaQuorvs::quick")
endif()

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

# The Qt Quick example (QUICK_EXAMPLE, its source folder) against the package,
# run for a second; with a shared library also the same QML from Python
# (PYTHON, an interpreter with PyQt6), which finds the module only through
# QML_IMPORT_PATH. The module lies in Qt's QML folder under the prefix, as in
# /usr, where Qt looks by itself.
if(QUICK_EXAMPLE)
    execute_process(COMMAND qtpaths6 --query QT_INSTALL_QML
                    OUTPUT_VARIABLE qt_qml_dir OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(INSTALLED)
        # Installed in /usr: the module is in Qt's own QML folder.
        set(module_dir ${qt_qml_dir}/XaQuorvs)
    else()
        file(STRINGS ${BUILD_DIR}/CMakeCache.txt qml_dir_entry REGEX "^XAQUORVS_QML_DIR:")
        string(REGEX REPLACE "^[^=]*=" "" qml_dir "${qml_dir_entry}")
        if(qt_qml_dir AND NOT qt_qml_dir STREQUAL "/usr/${qml_dir}")
            message(FATAL_ERROR "QML module folder ${qml_dir} is not Qt's ${qt_qml_dir} under /usr")
        endif()
        set(module_dir ${WORK_DIR}/prefix/${qml_dir}/XaQuorvs)
    endif()
    foreach(file qmldir xaquorvs_quick.qmltypes)
        if(NOT EXISTS ${module_dir}/${file})
            message(FATAL_ERROR "${file} not installed in ${module_dir}")
        endif()
    endforeach()
    build_against_package(${QUICK_EXAMPLE} ${WORK_DIR}/quick-example)
    set(quick_env QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env ${quick_env}
                            ${WORK_DIR}/quick-example/readouts 1
                    COMMAND_ERROR_IS_FATAL ANY)
    if(INSTALLED)
        # A QML-only program finds the module with no import path.
        execute_process(COMMAND ${CMAKE_COMMAND} -E env ${quick_env}
                                ${PYTHON} ${QUICK_EXAMPLE}/readouts.py 1
                        COMMAND_ERROR_IS_FATAL ANY)
    else()
        file(GLOB quick_shared ${WORK_DIR}/prefix/*/libxaquorvs-quick.so)
        if(quick_shared AND PYTHON)
            if(NOT EXISTS ${module_dir}/libxaquorvsplugin.so)
                message(FATAL_ERROR "QML plugin not installed in ${module_dir}")
            endif()
            execute_process(COMMAND ${CMAKE_COMMAND} -E env ${quick_env}
                                    QML_IMPORT_PATH=${WORK_DIR}/prefix/${qml_dir}
                                    ${PYTHON} ${QUICK_EXAMPLE}/readouts.py 1
                            COMMAND_ERROR_IS_FATAL ANY)
        endif()
    endif()
endif()

if(NOT WIN32)
    find_program(PKG_CONFIG_EXECUTABLE NAMES pkg-config pkgconf REQUIRED)
    if(NOT INSTALLED)
        file(GLOB pc_files ${WORK_DIR}/prefix/*/pkgconfig/xaquorvs.pc
                           ${WORK_DIR}/prefix/*/*/pkgconfig/xaquorvs.pc)
        list(LENGTH pc_files pc_count)
        if(NOT pc_count EQUAL 1)
            message(FATAL_ERROR "expected one installed xaquorvs.pc, found: ${pc_files}")
        endif()
        get_filename_component(pc_dir ${pc_files} DIRECTORY)
        set(ENV{PKG_CONFIG_PATH} ${pc_dir})
    endif()
    execute_process(COMMAND ${PKG_CONFIG_EXECUTABLE} --cflags --libs xaquorvs
                    OUTPUT_VARIABLE pc_flags OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${PKG_CONFIG_EXECUTABLE} --variable=libdir xaquorvs
                    OUTPUT_VARIABLE pc_libdir OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
    execute_process(COMMAND ${CXX} -std=c++17 ${CLIENT_DIR}/one_file.cpp ${pc_flags}
                            -o ${WORK_DIR}/pkg-config-client
                    COMMAND_ERROR_IS_FATAL ANY)
    # A shared library is found through LD_LIBRARY_PATH (DYLD_LIBRARY_PATH on
    # macOS); a static one is inside the program. In the system's folders the
    # dynamic linker finds it by itself.
    if(INSTALLED)
        execute_process(COMMAND ${WORK_DIR}/pkg-config-client COMMAND_ERROR_IS_FATAL ANY)
        # The embedding guide's program, built as the guide's pkg-config
        # command builds it.
        execute_process(COMMAND ${CXX} -std=c++17 main.cpp ${pc_flags} -o readout
                        WORKING_DIRECTORY ${WORK_DIR}/guide
                        COMMAND_ERROR_IS_FATAL ANY)
    else()
        execute_process(COMMAND ${CMAKE_COMMAND} -E env
                                LD_LIBRARY_PATH=${pc_libdir} DYLD_LIBRARY_PATH=${pc_libdir}
                                ${WORK_DIR}/pkg-config-client
                        COMMAND_ERROR_IS_FATAL ANY)
    endif()
endif()
