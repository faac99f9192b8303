# 32-bit ARM with hardware floats (32-bit pointers, size_t and time_t): scripts/cross.sh armhf
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(RINGFALL_TRIPLET arm-linux-gnueabihf)
set(RINGFALL_QEMU qemu-arm-static)
include(${CMAKE_CURRENT_LIST_DIR}/DebianMultiarch.cmake)
