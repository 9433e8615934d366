#include <dlfcn.h>

#include <initializer_list>

// The GPU driver keeps allocations for the life of the process. Keep its
// libraries loaded to the end, so the leak checker can name them, and leave
// them out; leaks in the display code itself are still reported.
namespace {
const bool driverPinned = [] {
    for (const char* lib : {"libEGL.so.1", "libGLESv2.so.2", "libEGL_mesa.so.0",
                            "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                            "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"})
        dlopen(lib, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
    return true;
}();
}  // namespace

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL\nleak:libGLESv2\nleak:libgallium\nleak:_dri\nleak:libLLVM\nleak:libglapi\nleak:libexpat\n";
}
