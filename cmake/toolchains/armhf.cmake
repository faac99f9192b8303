# 32-bit ARM with hardware floats (32-bit pointers, size_t and time_t): scripts/cross.sh armhf
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(RINGFALL_TRIPLET arm-linux-gnueabihf)
set(RINGFALL_QEMU qemu-arm-static)
include(${CMAKE_CURRENT_LIST_DIR}/DebianMultiarch.cmake)
# GCC notes at every std::vector of a large struct that its argument passing changed in GCC 7.1;
# nothing here mixes code built by a GCC that old.
set(CMAKE_CXX_FLAGS_INIT "-Wno-psabi")
