# IBM Z (Debian's s390x): big-endian, 64-bit long and pointers, an unsigned
# char.
set(KARVOSEL_CROSS_TRIPLET s390x-linux-gnu)
set(KARVOSEL_CROSS_PROCESSOR s390x)
set(KARVOSEL_CROSS_DEBIAN_ARCHITECTURE s390x)
set(KARVOSEL_CROSS_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
