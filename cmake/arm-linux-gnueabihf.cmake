# 32-bit ARM with hardware floating point (Debian's armhf, ARMv7): 32-bit
# long and pointers, an unsigned char, stricter alignment than x86.
set(KARVOSEL_CROSS_TRIPLET arm-linux-gnueabihf)
set(KARVOSEL_CROSS_PROCESSOR armv7l)
set(KARVOSEL_CROSS_DEBIAN_ARCHITECTURE armhf)
set(KARVOSEL_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
