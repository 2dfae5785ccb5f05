// The one table of error codes of the FreeType glue.
// The program sees a failure only as the platform shows it (a null handle,
// FALSE), so the codes carry no text of their own.
#pragma once

namespace gdi {

enum class GdiError {
    Ok,
    FreeTypeInit,    // FreeType could not be initialised
    FaceOpen,        // the font file could not be opened
    SetSize,         // the font could not be scaled to the size
    LoadGlyph,       // a glyph could not be loaded
    RenderGlyph,     // a glyph could not be rendered
    NoFamily,        // no installed font family matches
};

}  // namespace gdi
