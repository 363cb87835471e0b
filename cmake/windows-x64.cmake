# A 64-bit Windows build of the same sources, for running the Windows code
# under wine64 where 32-bit Windows programs cannot run.
set(VREL_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
