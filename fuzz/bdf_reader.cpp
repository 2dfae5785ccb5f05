// Fuzz target: the BDF reader that a file of an earlier session goes
// through, and the Unicode fonts made of what it accepts. The input is
// the file's text, taken as the alphabet and as the zenkaku file. Nothing
// may crash, hang or read out of bounds; what the reader accepts has
// glyphs whose bitmaps hold their rows, and the fonts made of it are read
// back by the same reader.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "export/bdf_font.h"
#include "export/unicode_fonts.h"

using namespace fontexport;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t cbData) {
    const std::string_view sText(reinterpret_cast<const char*>(pData), cbData);
    BDF_FONT font;
    std::string sError;
    if (!ParseBdf(sText, "fuzz.a18", font, sError)) {
        if (sError.empty()) std::abort();
        return 0;
    }
    for (const BDF_GLYPH& g : font.aGlyphs)
        if (g.aBits.size() != (size_t)g.RowBytes() * (size_t)g.nH) std::abort();
    auto pText = std::make_shared<const std::string>(sText);
    UNICODE_REQUEST request;
    request.aSource[0] = {"/nowhere/fuzz.a18", 1252, pText};
    request.aSource[2] = {"/nowhere/fuzz.k18", 932, pText};
    request.bBackSlash = request.bBackQuote = true;
    MakeUnicodeFiles(request, sError, [](const std::string&, const std::string& sPath, const std::shared_ptr<const std::string>& pMade) {
        const std::string& sMade = *pMade;
        BDF_FONT made;
        std::string sReadError;
        if (!ParseBdf(sMade, sPath, made, sReadError)) std::abort();
        return true;
    });
    return 0;
}
