# 32-bit x86 (Debian's i386): 32-bit long and pointers, a 32-bit time_t, and
# x87 floating point.
set(KARVOSEL_CROSS_TRIPLET i686-linux-gnu)
set(KARVOSEL_CROSS_PROCESSOR i686)
set(KARVOSEL_CROSS_DEBIAN_ARCHITECTURE i386)
set(KARVOSEL_CROSS_QEMU qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
