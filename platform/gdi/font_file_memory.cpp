// Font files mapped once for the process (font_file_memory.h).
#include "gdi/font_file_memory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>

namespace gdi {

std::shared_ptr<const FontFileMemory> FontFileMemory::Of(const std::string& sFile) {
    static std::mutex mu;
    // Weak entries let a mapping go with its last holder. The table itself is never destroyed, so
    // it stays usable while other statics are torn down.
    static std::map<std::string, std::weak_ptr<const FontFileMemory>>& files =
        *new std::map<std::string, std::weak_ptr<const FontFileMemory>>;
    // Held while the file is mapped too, so two threads asking for one file at once share a single
    // mapping.
    std::lock_guard<std::mutex> lock(mu);
    if (auto p = files[sFile].lock()) return p;
    auto p = std::make_shared<const FontFileMemory>(sFile);
    if (!p->m_pBase) {
        files.erase(sFile);
        return nullptr;
    }
    files[sFile] = p;
    return p;
}

FontFileMemory::FontFileMemory(const std::string& sFile) {
    int fd = open(sFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st;
    // An empty file cannot be mapped; m_pBase then stays null, which Of() takes as failure.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        void* p = mmap(nullptr, (size_t)st.st_size, PROT_READ, MAP_SHARED, fd, 0);
        if (p != MAP_FAILED) {
            m_pBase = static_cast<const FT_Byte*>(p);
            m_nSize = (size_t)st.st_size;
        }
    }
    // The mapping outlives the descriptor.
    close(fd);
}

FontFileMemory::~FontFileMemory() {
    if (m_pBase) munmap(const_cast<FT_Byte*>(m_pBase), m_nSize);
}

GdiError OpenMappedFace(FT_Library lib, const std::string& sFile, int nIndex,
                        std::shared_ptr<const FontFileMemory>& pFile, FacePtr& face) {
    // The old face goes first, since it may still read the mapping pFile is about to release.
    face.reset();
    pFile = FontFileMemory::Of(sFile);
    if (!pFile) return OpenFace(lib, sFile, nIndex, face);
    if (!lib) return GdiError::FreeTypeInit;
    FT_Face f = nullptr;
    // FreeType reads these bytes in place, so pFile must outlive the face.
    if (FT_New_Memory_Face(lib, pFile->Base(), (FT_Long)pFile->Size(), nIndex, &f) != 0) {
        pFile.reset();
        return GdiError::FaceOpen;
    }
    face.reset(f);
    return GdiError::Ok;
}

}  // namespace gdi
