// unicode_fonts.h: the ISO 10646-1 files of a run. From the glyph records
// of the alphabet, hankaku and zenkaku files, two fonts for terminals and
// today's font loaders: the normal one (the single-cell characters, at the
// cell width) and the wide one (the JIS X 0208 repertoire, at twice the
// width), both of the same height and ascent, each glyph at its code point.
#pragma once
#include "export/bdf_font.h"
#include "export/font_facts.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fontexport {

// One file of a run: its path, the code page its codes are in (0 when the
// run did not write it) and its text as the run wrote it. The zenkaku
// file's codes are JIS X 0208 codes and always go through code page 932.
struct UNICODE_SOURCE {
    std::string sPath;
    int nCodePage = 0;
    std::shared_ptr<const std::string> pText;
    FONT_FACTS facts;  // the realised font's, when the run told them
};

struct UNICODE_REQUEST {
    UNICODE_SOURCE aSource[3];  // alphabet, hankaku, zenkaku
    bool bBackSlash = false;    // U+005C: the mirrored slash of the run
    bool bBackQuote = false;    // U+0060: the turned apostrophe
    std::string sRunName;       // the run's output name, part of the family
};

// The names of the two files beside the source files: the alphabet (or
// hankaku, for the wide one the zenkaku) file's name with its kind letter
// replaced by 'u' (normal) or 'w' (wide) and ".bdf" added: ipag.a18 gives
// ipag.u18.bdf and ipag.w18.bdf.
std::string UnicodeFileName(const std::string& sSourcePath, char chKind);

// The path of a file named sName beside the file at sPath: the entry
// there that sName reaches in any case (kernel/dospath.h), so that one
// name keeps one file.
std::string BesideAs(const std::string& sPath, const std::string& sName);

// Called with each Unicode file's name (UnicodeFileName's), its path (the
// entry of that name in any case beside its source, BesideAs) and its
// text as soon as it is made: it writes the file (and may start tools on
// it); false stops the making, with the reason in sError.
using UNICODE_FILE_MADE =
    std::function<bool(const std::string& sName, const std::string& sPath, const std::string& sText)>;

// Reads the sources' texts and makes the two fonts: where the alphabet and
// the hankaku files hold the same code point, the alphabet glyph wins;
// codes without a code point and control characters are left out.
// Characters of the zenkaku file go to the wide font whatever their cell
// width, so that the ambiguous ones (Greek, Cyrillic, box drawing) are
// there for xterm's -cjk_width. The XLFD names are the sources' with
// registry iso10646-1 and the SPACING and AVERAGE_WIDTH of the glyphs they
// hold. Where the run told the realised font's facts, the baseline is the
// font's (FONT_ASCENT and FONT_DESCENT its rows above and below it in the
// cell, the glyphs' boxes moved to match, the cell the same); unless the
// XLFD name was typed (a foundry other than the program's "ms"), the
// foundry is the font's vendor (else "misc"), the XLFD family the font's
// family and FAMILY_NAME (fontconfig's family) that and the run's name, so
// that it never answers for the outline font or another run; and COPYRIGHT, NOTICE and LICENSE_URL its
// notice (names 0, 13 and 14) where it has one. Hands their text (LF line ends) to onMade, the wide one first; a
// font without glyphs is not handed on. False with a message in sError
// when a source cannot be read (then nothing is handed on), when there is
// no source, or when onMade says so (what it wrote stays).
bool MakeUnicodeFiles(const UNICODE_REQUEST& request, std::string& sError, const UNICODE_FILE_MADE& onMade);

}  // namespace fontexport
