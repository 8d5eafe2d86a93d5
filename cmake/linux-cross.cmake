# What every Linux cross build shares: Debian's cross compiler for the
# target's GNU triplet, its libraries under /usr/TRIPLET to link with, and
# qemu's user-mode emulator to run what is built (the tests, through ctest,
# and the programs in .ci/cross). The toolchain file of a target sets
# KARVOSEL_CROSS_TRIPLET, KARVOSEL_CROSS_PROCESSOR,
# KARVOSEL_CROSS_DEBIAN_ARCHITECTURE (the Debian package's architecture) and
# KARVOSEL_CROSS_QEMU, then includes this file.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${KARVOSEL_CROSS_PROCESSOR})

set(CMAKE_C_COMPILER ${KARVOSEL_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${KARVOSEL_CROSS_TRIPLET}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${KARVOSEL_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The programs run on the target's own loader and libraries, installed
# beside this machine's as on a Debian machine of that architecture
# (libc6:ARCH, libstdc++6:ARCH). The cross compiler's copies under
# /usr/TRIPLET (qemu's -L) are not used: that loader would find the
# installed libc first, of another build, and abort.
set(CMAKE_CROSSCOMPILING_EMULATOR ${KARVOSEL_CROSS_QEMU})
