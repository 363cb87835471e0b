# 32-bit ARM Linux, ARMv6 with VFP, hard-float, ARM instruction set (ARMv6
# has no Thumb-2).  ARMv6 has no 64-bit atomic instructions either: the
# shared counters and flags of that width go through the runtime's libatomic.
set(VREL_ARM_FLAGS "-march=armv6 -mfpu=vfp -mfloat-abi=hard -marm -Wno-psabi")
set(CMAKE_CXX_STANDARD_LIBRARIES_INIT "-latomic")
include(${CMAKE_CURRENT_LIST_DIR}/arm.cmake)
