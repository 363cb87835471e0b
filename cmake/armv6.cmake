# 32-bit ARM Linux, ARMv6 with VFP, hard-float, ARM instruction set (ARMv6
# has no Thumb-2).
set(VREL_ARM_FLAGS "-march=armv6 -mfpu=vfp -mfloat-abi=hard -marm")
include(${CMAKE_CURRENT_LIST_DIR}/arm.cmake)
