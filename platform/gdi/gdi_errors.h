// The one table of error codes of the FreeType, fontconfig and iconv glue:
// the enum and the messages come from the same list.
#pragma once

namespace gdi {

#define GDI_ERROR_LIST(X)                                    \
    X(Ok, "no error")                                        \
    X(FreeTypeInit, "FreeType could not be initialised")     \
    X(FontconfigInit, "fontconfig could not be initialised") \
    X(FaceOpen, "the font file could not be opened")         \
    X(SetSize, "the font could not be scaled to the size")   \
    X(LoadGlyph, "a glyph could not be loaded")              \
    X(RenderGlyph, "a glyph could not be rendered")          \
    X(NoFamily, "no installed font family matches")          \
    X(Convert, "the text could not be converted")

enum class GdiError {
#define GDI_ERROR_ENUM(name, text) name,
    GDI_ERROR_LIST(GDI_ERROR_ENUM)
#undef GDI_ERROR_ENUM
};

// The message of an error code.
inline const char* ErrorText(GdiError e) {
    switch (e) {
#define GDI_ERROR_TEXT(name, text) \
    case GdiError::name: return text;
        GDI_ERROR_LIST(GDI_ERROR_TEXT)
#undef GDI_ERROR_TEXT
    }
    return "unknown error";
}

}  // namespace gdi
