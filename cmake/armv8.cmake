# 32-bit ARM Linux, ARMv8-A (AArch32) with NEON, hard-float.
set(VREL_ARM_FLAGS "-march=armv8-a -mfpu=neon-fp-armv8 -mfloat-abi=hard -Wno-psabi")
include(${CMAKE_CURRENT_LIST_DIR}/arm.cmake)
