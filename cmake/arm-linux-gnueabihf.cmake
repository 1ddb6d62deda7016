# Cross-compiles the engine for 32-bit ARM Linux (hard-float EABI) and runs
# the resulting programs under QEMU's user-mode emulator.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

set(VK_TRIPLE arm-linux-gnueabihf)
find_program(CMAKE_CXX_COMPILER NAMES ${VK_TRIPLE}-g++ REQUIRED)
find_program(CMAKE_C_COMPILER NAMES ${VK_TRIPLE}-gcc REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${VK_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The engine is linked statically (-DVELKARO_STATIC=ON); the test programs
# find the target's shared libraries in the cross toolchain's sysroot.
find_program(VK_QEMU_ARM NAMES qemu-arm-static qemu-arm)
if(VK_QEMU_ARM)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VK_QEMU_ARM} -L /usr/${VK_TRIPLE})
endif()
