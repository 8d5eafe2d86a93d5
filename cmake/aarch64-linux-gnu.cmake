# 64-bit ARM (Debian's arm64): little-endian, 64-bit long and pointers, and,
# unlike x86-64, an unsigned char.
set(KARVOSEL_CROSS_TRIPLET aarch64-linux-gnu)
set(KARVOSEL_CROSS_PROCESSOR aarch64)
set(KARVOSEL_CROSS_DEBIAN_ARCHITECTURE arm64)
set(KARVOSEL_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
