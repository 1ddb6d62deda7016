# Cross-compiles the engine for 64-bit Windows with the MinGW-w64 toolchain
# and runs the resulting programs under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VK_TRIPLE x86_64-w64-mingw32)
# The posix thread model of the C++ runtime, whose std::mutex GoogleTest needs;
# the engine itself calls the kernel directly (tree/platform/win32.cpp), and
# the runtime's thread library is linked in statically like the rest.
find_program(VK_MINGW_CXX NAMES ${VK_TRIPLE}-g++-posix ${VK_TRIPLE}-g++ REQUIRED)
find_program(VK_MINGW_CC NAMES ${VK_TRIPLE}-gcc-posix ${VK_TRIPLE}-gcc REQUIRED)
set(CMAKE_CXX_COMPILER ${VK_MINGW_CXX})
set(CMAKE_C_COMPILER ${VK_MINGW_CC})
find_program(CMAKE_RC_COMPILER NAMES ${VK_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VK_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Self-contained programs: no MinGW runtime DLL beside the system's.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Lets ctest run the test programs; WINEPREFIX and WINEDEBUG come from the caller.
find_program(VK_WINE NAMES wine64 wine)
if(VK_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VK_WINE})
endif()
