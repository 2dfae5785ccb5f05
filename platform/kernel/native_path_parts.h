// The directory and the last component of a native (slash-separated) path,
// for the files that are replaced through a temporary name beside them.
#pragma once
#include <string>

namespace kernel {

// "." for a bare name, "/" for a name at the root.
inline std::string DirOf(const std::string& sPath) {
    size_t e = sPath.rfind('/');
    if (e == std::string::npos) return ".";
    return e == 0 ? "/" : sPath.substr(0, e);
}

inline std::string NameOf(const std::string& sPath) {
    size_t e = sPath.rfind('/');
    return e == std::string::npos ? sPath : sPath.substr(e + 1);
}

}  // namespace kernel
