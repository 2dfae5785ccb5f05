// RAII wrappers for the FreeType and fontconfig objects the GDI holds.
#pragma once
#include "gdi/gdi_errors.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>
#include <memory>
#include <string>

namespace gdi {

struct LibraryDeleter { void operator()(FT_Library l) const { if (l) FT_Done_FreeType(l); } };
using LibraryPtr = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryDeleter>;

struct FaceDeleter { void operator()(FT_Face f) const { if (f) FT_Done_Face(f); } };
using FacePtr = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceDeleter>;

struct PatternDeleter { void operator()(FcPattern* p) const { if (p) FcPatternDestroy(p); } };
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;
struct FontSetDeleter { void operator()(FcFontSet* p) const { if (p) FcFontSetDestroy(p); } };
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;
struct ObjectSetDeleter { void operator()(FcObjectSet* p) const { if (p) FcObjectSetDestroy(p); } };
using ObjectSetPtr = std::unique_ptr<FcObjectSet, ObjectSetDeleter>;

// The process's FreeType library, made on first use; null when it failed.
FT_Library Library();

// Opens face nIndex of a font file.
GdiError OpenFace(const std::string& sFile, int nIndex, FacePtr& face);

}  // namespace gdi
