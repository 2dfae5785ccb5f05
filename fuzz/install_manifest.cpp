// Fuzz target: the install manifest's reader on any bytes. Every record it
// keeps names a file of the install's tree (a plain name, or one in otb/)
// or an absolute folder without "." or ".." parts; the text written from
// the records reads back to the same text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "export/install_manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t cbData) {
    using namespace fontexport;
    const INSTALL_MANIFEST m = ParseManifest(std::string(reinterpret_cast<const char*>(pData), cbData));
    for (const INSTALLED_FILE& f : m.aFiles) {
        if (!IsFolderPath(f.sPath) || f.sSha256.size() != 64) std::abort();
        if (!f.sName.empty() && !IsRunName(f.sName)) std::abort();
    }
    for (const std::string& d : m.aDirs)
        if (d.empty() || d[0] != '/' || d.find("/../") != std::string::npos || d.find("/./") != std::string::npos ||
            d.find("//") != std::string::npos || d.back() == '/')
            std::abort();
    const std::string sText = ManifestText(m);
    if (ManifestText(ParseManifest(sText)) != sText) std::abort();
    return 0;
}
