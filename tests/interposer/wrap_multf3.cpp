// An object that a test preloads into the calling program of the library: it
// defines the name of the library's own routine of products with a routine
// that gives 0 for every product, and on loading leaves the empty file
// "preloaded" in the working folder, so that the test knows it was loaded.
// A library that took its products from here would give other results.
#include <fstream>

extern "C" __attribute__((visibility("default"))) __float128 __wrap___multf3(__float128, __float128) { return 0; }

namespace {
__attribute__((constructor)) void mark_loaded() { std::ofstream("preloaded"); }
}  // namespace
