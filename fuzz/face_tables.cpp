// Fuzz target: the face-table cache read from any bytes. Looking up the
// faces and made bytes its lines name, and writing it again, must neither
// crash nor hang; the file written reads back as a cache whose own
// rewrite is the same text.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "gdi/face_tables.h"
#include "kernel/regular_file.h"

namespace {

const std::string& CachePath() {
    static const std::string s = [] {
        const char* pszTmp = std::getenv("TMPDIR");
        std::string sDir = std::string(pszTmp && *pszTmp ? pszTmp : "/tmp") + "/fuzz-face-tables.XXXXXX";
        if (!mkdtemp(sDir.data())) std::abort();
        return sDir + "/face-tables";
    }();
    return s;
}

// The folder goes when the fuzzer ends.
void RemoveCacheFolder() {
    const std::string& sPath = CachePath();
    unlink(sPath.c_str());
    rmdir(sPath.substr(0, sPath.rfind('/')).c_str());
}

void WriteCache(std::string_view s) {
    int fd = open(CachePath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || write(fd, s.data(), s.size()) != (ssize_t)s.size() || close(fd) != 0) std::abort();
}

// The faces the lines name: the text before each line's first tab (after
// "M\t" for made bytes).
std::vector<std::string> NamedFiles(std::string_view s) {
    std::vector<std::string> a;
    for (size_t nPos = 0; nPos < s.size() && a.size() < 64;) {
        size_t nEol = s.find('\n', nPos);
        std::string_view sLine = s.substr(nPos, nEol == std::string_view::npos ? std::string_view::npos : nEol - nPos);
        if (sLine.substr(0, 2) == "M\t") sLine.remove_prefix(2);
        a.emplace_back(sLine.substr(0, sLine.find('\t')));
        if (nEol == std::string_view::npos) break;
        nPos = nEol + 1;
    }
    return a;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t cbData) {
    // After the path is made, so that it is destroyed after its removal.
    static const bool bAtExit = (CachePath(), std::atexit(RemoveCacheFolder) == 0);
    (void)bAtExit;
    const std::string_view sText(reinterpret_cast<const char*>(pData), cbData);
    WriteCache(sText);
    {
        gdi::FaceTableCache cache(CachePath());
        std::string sBytes;
        for (const std::string& sFile : NamedFiles(sText))
            for (int nIndex : {0, 1}) cache.GetMade(sFile, nIndex, "k", sBytes);
        // A face whose file is no font (the cache itself): read, and not found.
        gdi::FaceTables tables;
        if (cache.Get(CachePath(), 0, tables)) std::abort();
        cache.Save();
    }
    std::string sSaved, sAgain;
    if (!kernel::ReadRegularFile(CachePath(), sSaved)) return 0;
    {
        gdi::FaceTableCache cache(CachePath());
        gdi::FaceTables tables;
        cache.Get(CachePath(), 0, tables);
        cache.Save();
    }
    if (!kernel::ReadRegularFile(CachePath(), sAgain) || sAgain != sSaved) std::abort();
    return 0;
}
