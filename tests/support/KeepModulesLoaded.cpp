// Linked into every test binary. Drivers that GL and Vulkan load at run time (llvmpipe, lavapipe)
// are unloaded again on shutdown, and LeakSanitizer then can't name the library a leak came from,
// so the suppressions for those drivers can't match. Keeping every module loaded fixes the names.
extern "C" int dlclose(void*) {
    return 0;
}
