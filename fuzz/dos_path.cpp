// Fuzz target: DOS paths. _splitpath on any text keeps every part within its
// _MAX_ capacity (exact-size buffers, so that a byte past one is a finding),
// and a path short enough that nothing is cut is split into parts that make
// the path again; the mapping to native paths and back runs on the same text.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "kernel/dospath.h"
#include "win16.h"

namespace {

// A home directory (drive c:) with a mixed-case tree and a drives file.
const bool s_bHome = [] {
    char szDir[] = "/tmp/tobaxil-fuzz-home.XXXXXX";
    if (!mkdtemp(szDir)) return false;
    const std::string sHome = szDir;
    mkdir((sHome + "/Fonts").c_str(), 0755);
    mkdir((sHome + "/Fonts/Out").c_str(), 0755);
    mkdir((sHome + "/cfg").c_str(), 0755);
    mkdir((sHome + "/cfg/tobaxil").c_str(), 0755);
    if (FILE* pf = ::fopen((sHome + "/cfg/tobaxil/drives.ini").c_str(), "w")) {
        std::fputs("[Drives]\nd=~/Fonts\nz=\n", pf);
        ::fclose(pf);
    }
    setenv("HOME", sHome.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (sHome + "/cfg").c_str(), 1);
    return chdir(sHome.c_str()) == 0;
}();

struct PART {
    std::unique_ptr<char[]> p;
    size_t cb;
    explicit PART(size_t n) : p(new char[n]), cb(n) { std::memset(p.get(), 'x', n); }
    void ExpectTerminated() const {
        if (strnlen(p.get(), cb) >= cb) std::abort();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t cbData) {
    const std::string sPath(reinterpret_cast<const char*>(pData),
                            strnlen(reinterpret_cast<const char*>(pData), cbData));
    PART drive(_MAX_DRIVE), dir(_MAX_DIR), fname(_MAX_FNAME), ext(_MAX_EXT);
    _splitpath(sPath.c_str(), drive.p.get(), dir.p.get(), fname.p.get(), ext.p.get());
    drive.ExpectTerminated();
    dir.ExpectTerminated();
    fname.ExpectTerminated();
    ext.ExpectTerminated();
    if (sPath.size() < _MAX_FNAME - 1 &&
        std::string(drive.p.get()) + dir.p.get() + fname.p.get() + ext.p.get() != sPath)
        std::abort();
    _splitpath(sPath.c_str(), nullptr, nullptr, nullptr, nullptr);

    std::string sNative, sDos;
    if (DosToNative(sPath.c_str(), sNative)) {
        if (sNative.empty() || sNative[0] != '/') std::abort();
        NativeToDos(sNative, sDos);
    }
    return 0;
}
