# SPDX-License-Identifier: MIT
# The part the toolchain files of this folder share: a cross build on a
# Debian host against Debian's packages of another architecture, installed
# beside the native ones (multiarch). No sysroot: the cross compiler finds the
# target's headers in /usr/include/<triple> and /usr/include, its libraries in
# /usr/lib/<triple>. Set before including: XAQUORVS_CROSS_TRIPLE,
# CMAKE_SYSTEM_PROCESSOR and XAQUORVS_CROSS_QEMU (qemu-user's program).
#
# Where the packages cannot be installed beside the native ones (a library
# of the same name and another version is installed), scripts/deps-cross
# unpacks them into a folder instead; -DXAQUORVS_CROSS_SYSROOT=<folder> builds
# against that folder and runs the programs with it as qemu's root.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${XAQUORVS_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${XAQUORVS_CROSS_TRIPLE}-g++)
# Packages and libraries in /usr/lib/<triple>, never the host's.
set(CMAKE_LIBRARY_ARCHITECTURE ${XAQUORVS_CROSS_TRIPLE})

# Qt's tools (moc, uic, rcc) are the host's: Debian installs one set for all
# architectures.
set(QT_HOST_PATH /usr)

# Programs built here run under qemu-user: the tests through ctest, and
# CMake's try_run. The target's dynamic loader and libraries are where
# multiarch puts them, so qemu needs no root of its own.
find_program(XAQUORVS_CROSS_EMULATOR NAMES ${XAQUORVS_CROSS_QEMU}-static ${XAQUORVS_CROSS_QEMU})
if(XAQUORVS_CROSS_EMULATOR)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${XAQUORVS_CROSS_EMULATOR})
endif()

list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES XAQUORVS_CROSS_SYSROOT)
if(XAQUORVS_CROSS_SYSROOT)
    set(CMAKE_SYSROOT ${XAQUORVS_CROSS_SYSROOT})
    set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
    set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
    set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
    set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
    # Qt's tools: the host's package of them, not the target's.
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake)
    if(XAQUORVS_CROSS_EMULATOR)
        set(CMAKE_CROSSCOMPILING_EMULATOR ${XAQUORVS_CROSS_EMULATOR} -L ${XAQUORVS_CROSS_SYSROOT})
    endif()
endif()
