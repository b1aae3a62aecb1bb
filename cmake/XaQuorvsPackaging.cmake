# SPDX-License-Identifier: MIT
# Debian packages of the install components, made by CPack's DEB generator
# from a shared-library build with the install prefix /usr (scripts/package):
#
#   libxaquorvs<major>        component library: the shared libraries of the
#                             readout core and the widget (libxaquorvs-text,
#                             -channel, -readout and libxaquorvs itself)
#   libxaquorvs-dev           component development: headers, .so link, CMake
#                             package, pkg-config file
#   qml6-module-xaquorvs      component quick: the QML module and its library,
#                             on the core of libxaquorvs<major>
#   xaquorvs-designer-plugin  component designer: the Qt Designer plugin
#   xaquorvs-demo             component demo: the demonstration program
#   xaquorvs-view             component view: the screen viewer, its manual
#                             page and desktop file
#   xaquorvs-source-mqtt      component source-mqtt: the channel source plugin
#                             of mqtt:// and mqtts:// (libmosquitto)
#   xaquorvs-source-modbus    component source-modbus: the channel source
#                             plugin of modbus+tcp:// and modbus+rtu://
#
# Dependencies on other packages come from dpkg-shlibdeps; those between
# these packages are exact versions.
get_target_property(indicator_type xaquorvs TYPE)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME xaquorvs)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The XaQuorv developers")
set(CPACK_PACKAGE_CONTACT "The XaQuorv developers <xaquorv@example.org>")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
# A package needs the others it names in CPACK_COMPONENT_<name>_DEPENDS, in
# the same version.
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
# The libraries link each other, and the plugins and the demonstration link
# them, all of this build and in no installed package yet: dpkg-shlibdeps
# finds them here, and the dependencies between the packages are given below.
get_property(library_targets GLOBAL PROPERTY XAQUORVS_LIBRARY_TARGETS)
if(TARGET xaquorvs_quick)
    list(APPEND library_targets xaquorvs_quick)
endif()
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "")
foreach(library IN LISTS library_targets)
    get_target_property(library_dir ${library} LIBRARY_OUTPUT_DIRECTORY)
    if(NOT library_dir)
        get_target_property(library_dir ${library} BINARY_DIR)
    endif()
    list(APPEND CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${library_dir})
endforeach()
list(REMOVE_DUPLICATES CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS)
# Directories in the packages as Debian has them, whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(summary "Qt 6 readout of a value and its unit")
string(CONCAT about
    "XaQuorvs is a readout for Qt 6: one line of text, a value and its unit,\n"
    "in a fixed font, in decimal, hexadecimal or groups of four bits, for\n"
    "instrument, laboratory and control screens. It comes as a Qt Widgets\n"
    "widget, as the QML type Indicator for Qt Quick, with an original\n"
    "component API and a Python module, on one readout core that may be fed\n"
    "from any thread.")

set(CPACK_COMPONENTS_ALL development)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libxaquorvs-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
# The CMake package and the pkg-config file ask for Qt's Widgets development
# files.
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS qt6-base-dev)
string(CONCAT CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "${summary} - development files\n${about}\n.\n"
    "This package has the headers, the CMake package, the pkg-config file and\n"
    "the link to the shared library.")
if(indicator_type STREQUAL "SHARED_LIBRARY")
    list(APPEND CPACK_COMPONENTS_ALL library)
    set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME libxaquorvs${PROJECT_VERSION_MAJOR})
    set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
    string(CONCAT CPACK_DEBIAN_LIBRARY_DESCRIPTION "${summary} - libraries\n${about}\n.\n"
        "This package has the shared libraries: the readout core in layers\n"
        "(texts, channels, readout) and the widget with the original API.")
    set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS library)
    # dpkg's trigger runs ldconfig once after the installation.
    file(WRITE ${PROJECT_BINARY_DIR}/debian/triggers "activate-noawait ldconfig\n")
    set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/debian/triggers)
endif()
if(TARGET xaquorvs_quick AND indicator_type STREQUAL "SHARED_LIBRARY")
    list(APPEND CPACK_COMPONENTS_ALL quick)
    set(CPACK_DEBIAN_QUICK_PACKAGE_NAME qml6-module-xaquorvs)
    set(CPACK_DEBIAN_QUICK_PACKAGE_SECTION libs)
    string(CONCAT CPACK_DEBIAN_QUICK_DESCRIPTION "${summary} - QML module\n${about}\n.\n"
        "This package has the QML module XaQuorvs with the type Indicator, the\n"
        "same readout in Qt Quick, and its library.")
    list(APPEND CPACK_COMPONENT_DEVELOPMENT_DEPENDS quick)
    # Its library links the readout core of the library package.
    set(CPACK_COMPONENT_QUICK_DEPENDS library)
    # Its shared library too: dpkg's trigger runs ldconfig after installation.
    set(CPACK_DEBIAN_QUICK_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/debian/triggers)
    # The CMake package asks for Qt Quick's development files where the
    # module's targets are installed.
    set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "qt6-base-dev, qt6-declarative-dev")
endif()
if(TARGET xaquorvs_designer)
    list(APPEND CPACK_COMPONENTS_ALL designer)
    set(CPACK_DEBIAN_DESIGNER_PACKAGE_NAME xaquorvs-designer-plugin)
    set(CPACK_DEBIAN_DESIGNER_PACKAGE_SECTION devel)
    set(CPACK_DEBIAN_DESIGNER_PACKAGE_ENHANCES designer-qt6)
    string(CONCAT CPACK_DEBIAN_DESIGNER_DESCRIPTION "${summary} - Qt Designer plugin\n${about}\n.\n"
        "This package has the plugin that offers the readout in Qt Designer's\n"
        "widget box.")
    if(indicator_type STREQUAL "SHARED_LIBRARY")
        set(CPACK_COMPONENT_DESIGNER_DEPENDS library)
    endif()
endif()
if(TARGET xaquorvs_demo)
    list(APPEND CPACK_COMPONENTS_ALL demo)
    set(CPACK_DEBIAN_DEMO_PACKAGE_NAME xaquorvs-demo)
    set(CPACK_DEBIAN_DEMO_PACKAGE_SECTION x11)
    string(CONCAT CPACK_DEBIAN_DEMO_DESCRIPTION "${summary} - demonstration\n${about}\n.\n"
        "This package has the demonstration program XaQuorv: two indicators and\n"
        "a counter shown in them by type and radix.")
    # It links the shared library of this build.
    if(indicator_type STREQUAL "SHARED_LIBRARY")
        set(CPACK_COMPONENT_DEMO_DEPENDS library)
    endif()
endif()
if(TARGET xaquorvs_view)
    list(APPEND CPACK_COMPONENTS_ALL view)
    set(CPACK_DEBIAN_VIEW_PACKAGE_NAME xaquorvs-view)
    set(CPACK_DEBIAN_VIEW_PACKAGE_SECTION science)
    # QML screens import QtQuick and its Window, which no library names.
    set(CPACK_DEBIAN_VIEW_PACKAGE_DEPENDS "qml6-module-qtquick, qml6-module-qtquick-window")
    string(CONCAT CPACK_DEBIAN_VIEW_DESCRIPTION "${summary} - screen viewer\n${about}\n.\n"
        "This package has xaquorvs-view, which shows Qt Designer forms and QML\n"
        "files with readouts on channels as live screens, and reloads them as\n"
        "they are edited.")
    if(indicator_type STREQUAL "SHARED_LIBRARY")
        set(CPACK_COMPONENT_VIEW_DEPENDS library quick)
    endif()
endif()

# The channel source plugins link Qt and their protocol library only, so they
# need no package of this project; the development package suggests them.
set(source_suggests "")
if(TARGET xaquorvs_source_mqtt)
    list(APPEND CPACK_COMPONENTS_ALL source-mqtt)
    set(CPACK_DEBIAN_SOURCE-MQTT_PACKAGE_NAME xaquorvs-source-mqtt)
    set(CPACK_DEBIAN_SOURCE-MQTT_PACKAGE_SECTION libs)
    string(CONCAT CPACK_DEBIAN_SOURCE-MQTT_DESCRIPTION "${summary} - MQTT channels\n${about}\n.\n"
        "This package has the channel source plugin of the addresses mqtt://\n"
        "and mqtts://: the latest value of a topic of an MQTT broker.")
    list(APPEND source_suggests xaquorvs-source-mqtt)
endif()
if(TARGET xaquorvs_source_modbus)
    list(APPEND CPACK_COMPONENTS_ALL source-modbus)
    set(CPACK_DEBIAN_SOURCE-MODBUS_PACKAGE_NAME xaquorvs-source-modbus)
    set(CPACK_DEBIAN_SOURCE-MODBUS_PACKAGE_SECTION libs)
    string(CONCAT CPACK_DEBIAN_SOURCE-MODBUS_DESCRIPTION "${summary} - Modbus channels\n${about}\n.\n"
        "This package has the channel source plugin of the addresses\n"
        "modbus+tcp:// and modbus+rtu://: registers and bits of a Modbus server,\n"
        "polled over TCP or a serial line.")
    list(APPEND source_suggests xaquorvs-source-modbus)
endif()
if(source_suggests)
    list(JOIN source_suggests ", " CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SUGGESTS)
endif()

# Each package carries the licence as its copyright file and a changelog, in
# /usr/share/doc/<package>, and the demonstration its manual page. These
# files are installed only for the packages (a component's own installation),
# not by a plain `cmake --install`.
string(TIMESTAMP changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE ${PROJECT_BINARY_DIR}/debian/changelog
    "xaquorvs (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
    "  * Release ${PROJECT_VERSION}; CHANGELOG.md of the source tells what it\n"
    "    brings.\n\n"
    " -- ${CPACK_PACKAGE_CONTACT}  ${changelog_date}\n")
execute_process(COMMAND gzip -9nf ${PROJECT_BINARY_DIR}/debian/changelog
    COMMAND_ERROR_IS_FATAL ANY)
foreach(component IN LISTS CPACK_COMPONENTS_ALL)
    string(TOUPPER ${component} upper)
    set(package ${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package}
        RENAME copyright COMPONENT ${component} EXCLUDE_FROM_ALL)
    install(FILES ${PROJECT_BINARY_DIR}/debian/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package}
        COMPONENT ${component} EXCLUDE_FROM_ALL)
endforeach()
if(TARGET xaquorvs_demo)
    file(COPY_FILE ${PROJECT_SOURCE_DIR}/docs/XaQuorv.1 ${PROJECT_BINARY_DIR}/debian/XaQuorv.1)
    execute_process(COMMAND gzip -9nf ${PROJECT_BINARY_DIR}/debian/XaQuorv.1
        COMMAND_ERROR_IS_FATAL ANY)
    install(FILES ${PROJECT_BINARY_DIR}/debian/XaQuorv.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT demo EXCLUDE_FROM_ALL)
endif()

include(CPack)
