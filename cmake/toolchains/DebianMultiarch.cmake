# Cross-building with Debian's cross compilers against the multiarch libraries installed next to
# the host's (libfoo-dev:arm64 and so on): no sysroot, the target's libraries live in
# /usr/lib/<triplet>, their headers in /usr/include and /usr/include/<triplet>.
# Included by the per-architecture files, which set RINGFALL_TRIPLET and RINGFALL_QEMU first.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${RINGFALL_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${RINGFALL_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${RINGFALL_TRIPLET})

# pkg-config reads only the target's .pc files (and the architecture-free ones).
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/${RINGFALL_TRIPLET}/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# No CMAKE_FIND_ROOT_PATH: with CMAKE_LIBRARY_ARCHITECTURE set, find_library and find_package
# look in /usr/lib/<triplet> (and the architecture-free /usr/lib/cmake, /usr/share), never in
# the host's /usr/lib/x86_64-linux-gnu.

# binfmt is not registered on the build machines: target programs (test discovery, the tests,
# the game started by the tests) run through qemu-user, which finds the target's loader and
# libraries under / (multiarch).
set(CMAKE_CROSSCOMPILING_EMULATOR ${RINGFALL_QEMU} -L /)
