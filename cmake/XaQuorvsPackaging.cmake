# Debian packages of the install components, made by CPack's DEB generator
# from a shared-library build with the install prefix /usr (scripts/package):
#
#   libxaquorvs<major>        component library: the shared library
#   libxaquorvs-dev           component development: headers, .so link, CMake
#                             package, pkg-config file
#   qml6-module-xaquorvs      component quick: the QML module and its library
#   xaquorvs-designer-plugin  component designer: the Qt Designer plugin
#   xaquorvs-demo             component demo: the demonstration program
#
# Dependencies on other packages come from dpkg-shlibdeps; those between
# these packages are exact versions.
get_target_property(indicator_type indicator TYPE)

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
# The plugin links the library of this build, which is in no installed
# package yet: dpkg-shlibdeps finds it here, and the dependency on its
# package is given below.
get_target_property(indicator_dir indicator LIBRARY_OUTPUT_DIRECTORY)
if(NOT indicator_dir)
    get_target_property(indicator_dir indicator BINARY_DIR)
endif()
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${indicator_dir})
# The same for the QML plugin, which links the module's library.
if(TARGET xaquorvs_quick)
    get_target_property(quick_dir xaquorvs_quick BINARY_DIR)
    list(APPEND CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${quick_dir})
endif()
# Directories in the packages as Debian has them, whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(summary "Qt 6 readout widget for a value and its unit")
string(CONCAT about
    "XaQuorvs is a small Qt 6 Widgets library: a readout that shows one line\n"
    "of text, a value and its unit, in a fixed font, in decimal, hexadecimal\n"
    "or groups of four bits. It goes into layouts and Qt Designer forms, and\n"
    "may be fed from any thread.")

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
    string(CONCAT CPACK_DEBIAN_LIBRARY_DESCRIPTION "${summary} - library\n${about}\n.\n"
        "This package has the shared library.")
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
if(TARGET XaQuorv)
    list(APPEND CPACK_COMPONENTS_ALL demo)
    set(CPACK_DEBIAN_DEMO_PACKAGE_NAME xaquorvs-demo)
    set(CPACK_DEBIAN_DEMO_PACKAGE_SECTION x11)
    string(CONCAT CPACK_DEBIAN_DEMO_DESCRIPTION "${summary} - demonstration\n${about}\n.\n"
        "This package has the demonstration program XaQuorv: two indicators and\n"
        "a counter shown in them by type and radix.")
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
if(TARGET XaQuorv)
    file(COPY_FILE ${PROJECT_SOURCE_DIR}/docs/XaQuorv.1 ${PROJECT_BINARY_DIR}/debian/XaQuorv.1)
    execute_process(COMMAND gzip -9nf ${PROJECT_BINARY_DIR}/debian/XaQuorv.1
        COMMAND_ERROR_IS_FATAL ANY)
    install(FILES ${PROJECT_BINARY_DIR}/debian/XaQuorv.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT demo EXCLUDE_FROM_ALL)
endif()

include(CPack)
