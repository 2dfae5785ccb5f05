// Linked into every test program: the environment the tests rely on (the
// private font configuration, the source and build folders), set before
// main so that a test started by hand behaves as one started by ctest.
#include <cstdlib>

extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

struct TestEnvironment {
    TestEnvironment() {
        setenv("FONTCONFIG_FILE", TOBAXIL_TEST_FONTCONFIG_FILE, 0);
        setenv("TOBAXIL_SOURCE_DIR", TOBAXIL_TEST_SOURCE_DIR, 0);
        setenv("TOBAXIL_BINARY_DIR", TOBAXIL_TEST_BINARY_DIR, 0);
        // The font catalogue's cache of face tables, kept out of the user's own.
        setenv("XDG_CACHE_HOME", TOBAXIL_TEST_BINARY_DIR "/tests/cache", 0);
    }
};

const TestEnvironment s_testEnvironment;

}  // namespace
