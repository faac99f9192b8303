// Preloaded into a sanitizer run (bench/leaks.sh): dlclose does nothing, so the GL driver's
// modules stay mapped until LeakSanitizer walks the heap at exit and its leaks can be
// attributed to the driver (and suppressed by bench/lsan-gl.supp) instead of "<unknown module>".
extern "C" int dlclose(void*) { return 0; }
