// The directory and the last component of a native (slash-separated) path,
// for the files that are replaced through a temporary name beside them.
#pragma once
#include <string>
#include <string_view>

namespace kernel {

// The directory part of sPath, within it: empty for a bare name, "/" for a
// name at the root.
inline std::string_view DirViewOf(std::string_view sPath) {
    size_t e = sPath.rfind('/');
    if (e == std::string_view::npos) return std::string_view();
    return sPath.substr(0, e == 0 ? 1 : e);
}

// "." for a bare name, "/" for a name at the root.
inline std::string DirOf(const std::string& sPath) {
    std::string_view sDir = DirViewOf(sPath);
    return sDir.empty() ? std::string(".") : std::string(sDir);
}

inline std::string NameOf(const std::string& sPath) {
    size_t e = sPath.rfind('/');
    return e == std::string::npos ? sPath : sPath.substr(e + 1);
}

}  // namespace kernel
