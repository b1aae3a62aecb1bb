# SPDX-License-Identifier: MIT
# Cross build for 32-bit ARM with hardware floating point (Debian's armhf) on
# a Debian host, against that architecture's packages installed beside the
# native ones (multiarch):
#
#     dpkg --add-architecture armhf && apt-get update
#     apt-get install g++-arm-linux-gnueabihf qt6-base-dev:armhf qemu-user-static
#     cmake -S . -B build/armhf -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/arm-linux-gnueabihf.cmake
#
# (scripts/deps-cross arm-linux-gnueabihf installs the packages.)
set(XAQUORVS_CROSS_TRIPLE arm-linux-gnueabihf)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(XAQUORVS_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-multiarch.cmake)
# Without the notes that GCC 7.1 changed how some arguments are passed: every
# library here is built with a newer GCC.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)
