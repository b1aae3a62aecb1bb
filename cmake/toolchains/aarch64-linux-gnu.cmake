# SPDX-License-Identifier: MIT
# Cross build for 64-bit ARM (Debian's arm64) on a Debian host, against that
# architecture's packages installed beside the native ones (multiarch):
#
#     dpkg --add-architecture arm64 && apt-get update
#     apt-get install g++-aarch64-linux-gnu qt6-base-dev:arm64 qemu-user-static
#     cmake -S . -B build/arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake
#
# (scripts/deps-cross aarch64-linux-gnu installs the packages.)
set(XAQUORVS_CROSS_TRIPLE aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(XAQUORVS_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-multiarch.cmake)
