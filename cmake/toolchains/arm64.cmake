# 64-bit ARM, what phones run: scripts/cross.sh arm64
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(RINGFALL_TRIPLET aarch64-linux-gnu)
set(RINGFALL_QEMU qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/DebianMultiarch.cmake)
