# Shared part of the 32-bit ARM Linux toolchain files (hard-float): Debian's
# arm-linux-gnueabihf cross compiler with the flags in VREL_ARM_FLAGS
# (-Wno-psabi silences GCC's notes on an ABI change of 2017 that concerns
# only code mixed with objects from older compilers).  The program links the
# target's C and C++ runtime dynamically; qemu-arm runs it here with Debian's
# armhf runtime.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
set(CMAKE_C_FLAGS_INIT "${VREL_ARM_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${VREL_ARM_FLAGS}")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -L /usr/arm-linux-gnueabihf)
set(CMAKE_FIND_ROOT_PATH /usr/arm-linux-gnueabihf)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
