# Shared part of the Windows toolchain files: the MinGW-w64 compilers with
# POSIX threads (winpthreads) for the target named by VREL_MINGW_TRIPLET.
# The program is linked statically, so it needs no runtime DLLs beside the
# system's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${VREL_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VREL_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${VREL_MINGW_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${VREL_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
