# The same sources for 64-bit Windows, for hosts that cannot run 32-bit code.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TOOLCHAIN_PREFIX x86_64-w64-mingw32)
set(WINE_EXECUTABLE ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine64)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw.cmake)
