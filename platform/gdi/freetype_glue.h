// RAII wrappers for the FreeType and fontconfig objects the GDI holds.
#pragma once
#include "gdi/gdi_errors.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>
#include <memory>
#include <string>

namespace gdi {

struct LibraryDeleter {
    void operator()(FT_Library l) const {
        if (l) FT_Done_FreeType(l);
    }
};
using LibraryPtr = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryDeleter>;
// A face is done before its library: declare a FacePtr after the LibraryPtr
// it was opened in.
struct FaceDeleter {
    void operator()(FT_Face f) const {
        if (f) FT_Done_Face(f);
    }
};
using FacePtr = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceDeleter>;

struct PatternDeleter {
    void operator()(FcPattern* p) const {
        if (p) FcPatternDestroy(p);
    }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;
struct FontSetDeleter {
    void operator()(FcFontSet* p) const {
        if (p) FcFontSetDestroy(p);
    }
};
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;
struct ObjectSetDeleter {
    void operator()(FcObjectSet* p) const {
        if (p) FcObjectSetDestroy(p);
    }
};
using ObjectSetPtr = std::unique_ptr<FcObjectSet, ObjectSetDeleter>;

// The process's FreeType library, made on first use; null when it failed.
FT_Library Library();

// A library of one's own, for a thread that renders apart: a FreeType
// library and its faces are used by one thread at a time.
GdiError NewLibrary(LibraryPtr& lib);
// Opens face nIndex of a font file, in the process's library or in lib.
GdiError OpenFace(const std::string& sFile, int nIndex, FacePtr& face);
GdiError OpenFace(FT_Library lib, const std::string& sFile, int nIndex, FacePtr& face);

}  // namespace gdi
