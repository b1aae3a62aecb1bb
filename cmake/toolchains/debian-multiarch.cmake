# The part the toolchain files of this folder share: a cross build on a
# Debian host against Debian's packages of another architecture, installed
# beside the native ones (multiarch). No sysroot: the cross compiler finds the
# target's headers in /usr/include/<triple> and /usr/include, its libraries in
# /usr/lib/<triple>. Set before including: XAQUORVS_CROSS_TRIPLE,
# CMAKE_SYSTEM_PROCESSOR and XAQUORVS_CROSS_QEMU (qemu-user's program).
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
# multiarch puts them, so qemu needs no prefix of its own.
find_program(XAQUORVS_CROSS_EMULATOR NAMES ${XAQUORVS_CROSS_QEMU}-static ${XAQUORVS_CROSS_QEMU})
if(XAQUORVS_CROSS_EMULATOR)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${XAQUORVS_CROSS_EMULATOR})
endif()
