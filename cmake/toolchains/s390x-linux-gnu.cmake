# SPDX-License-Identifier: MIT
# Cross build for IBM Z (Debian's s390x), big-endian, on a Debian host, against that
# architecture's packages installed beside the native ones (multiarch):
#
#     dpkg --add-architecture s390x && apt-get update
#     apt-get install g++-s390x-linux-gnu qt6-base-dev:s390x qemu-user-static
#     cmake -S . -B build/s390x -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/s390x-linux-gnu.cmake
#
# (scripts/deps-cross s390x-linux-gnu installs the packages.)
set(XAQUORVS_CROSS_TRIPLE s390x-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(XAQUORVS_CROSS_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-multiarch.cmake)
