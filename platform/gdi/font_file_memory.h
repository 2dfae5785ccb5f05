// Font files mapped once for the process. Every face of a file reads the
// same mapping, so that its pages are resident once however many faces (the
// realised fonts, the look-ahead workers') read them: each face opened from
// the path would map the file again, and the pages each one touches count
// again in the process's memory, growing run after run as the faces touch
// different glyphs.
#pragma once
#include "gdi/freetype_glue.h"

#include <cstddef>
#include <memory>
#include <string>

namespace gdi {

class FontFileMemory {
public:
    // The mapping of a file while anything holds it; null when the file
    // cannot be mapped (the caller opens the face from the path).
    static std::shared_ptr<const FontFileMemory> Of(const std::string& sFile);
    explicit FontFileMemory(const std::string& sFile);
    ~FontFileMemory();
    FontFileMemory(const FontFileMemory&) = delete;
    FontFileMemory& operator=(const FontFileMemory&) = delete;
    const FT_Byte* Base() const { return m_pBase; }
    size_t Size() const { return m_nSize; }

private:
    const FT_Byte* m_pBase = nullptr;
    size_t m_nSize = 0;
};

// Opens face nIndex of sFile in lib from the file's shared mapping (held in
// pFile while the face lives: declare pFile before face), or from the path
// when it cannot be mapped.
GdiError OpenMappedFace(FT_Library lib, const std::string& sFile, int nIndex,
                        std::shared_ptr<const FontFileMemory>& pFile, FacePtr& face);

}  // namespace gdi
