# The program itself: 32-bit Windows, run under Wine.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TOOLCHAIN_PREFIX i686-w64-mingw32)
find_program(WINE_EXECUTABLE wine)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw.cmake)
