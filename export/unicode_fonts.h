// unicode_fonts.h: the ISO 10646-1 files of a run. From the glyph records
// of the alphabet, hankaku and zenkaku files, two fonts for terminals and
// today's font loaders: the normal one (the single-cell characters, at the
// cell width) and the wide one (the JIS X 0208 repertoire, at twice the
// width), both of the same height and ascent, each glyph at its code point.
#pragma once
#include "export/bdf_font.h"
#include "export/run_files.h"
#include "export/font_facts.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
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
    // What the run rendered beyond the files: the code points its font
    // maps (empty: not known, every glyph of the files is kept) and the
    // glyphs at code points the files lack.
    RUN_CODE_POINTS run;
    std::string sRunName;  // the run's output name, part of the family
};

// The names of the two files beside the source files: the alphabet (or
// hankaku, for the wide one the zenkaku) file's name with its kind letter
// replaced by 'u' (normal) or 'w' (wide) and ".bdf" added: ipag.a18 gives
// ipag.u18.bdf and ipag.w18.bdf.
std::string UnicodeFileName(const std::string& sSourcePath, char chKind);

// The text of a Unicode file without its glyphs beyond the Basic
// Multilingual Plane (ENCODING above 0xFFFF), CHARS counting what stays:
// what bdftopcf, and the X core fonts it makes, can address.
std::string WithinBasicPlane(const std::string& sText);
// The same as pieces of sText and of sCharsLine (which receives the new
// CHARS line), for writing without a copy of the text.
std::vector<std::string_view> WithinBasicPlanePieces(const std::string& sText, std::string& sCharsLine);

// The kind letter of a name UnicodeFileName gives ('u', 'w', 'm'); '\0'
// for a name of no such form.
char UnicodeFileKind(const std::string& sName);
// True for the name UnicodeFileName gives the one-file font (kind 'm').
bool IsOneFileFontName(const std::string& sName);

// The path of a file named sName beside the file at sPath: the entry
// there that sName reaches in any case (kernel/dospath.h), so that one
// name keeps one file.
std::string BesideAs(const std::string& sPath, const std::string& sName);

// Called with each Unicode file's name (UnicodeFileName's), its path (the
// entry of that name in any case beside its source, BesideAs) and its
// text as soon as it is made: it writes the file (and may start tools on
// it, which may keep the text while they work); false stops the making,
// with the reason in sError.
using UNICODE_FILE_MADE = std::function<bool(const std::string& sName, const std::string& sPath,
                                             const std::shared_ptr<const std::string>& pText)>;

// Reads the sources' texts and makes the two fonts. The normal font holds
// the narrow and the ambiguous characters (char_width.h), the wide one the
// wide and the ambiguous ones and every character of the zenkaku file
// whatever its width, and, where JIS X 0208 and code page 932 name
// different characters for a code, the glyph at both. Box drawing and
// block elements are drawn for the cell (box_drawing.h) in both. Of the
// glyphs at one code point: in the normal font the made back-slash and
// back-quote, then the run's narrow renderings (which replace the
// alphabet's where those are cut), then the alphabet's, then the
// hankaku's; in the wide font the zenkaku file's, then the run's wide
// renderings, then the other JIS form. A code point the font does not map
// (when the run told which it maps), a code without a code point and a
// character of no width are left out. When both are made, a third font
// holds them in one file (NAME.mHH.bdf, kind 'm'), for readers that draw a
// string with one font: the normal font's glyphs (the narrow forms of the
// ambiguous characters) and the wide font's beyond them, each with its own
// advance, SPACING "C". The XLFD names are the sources' with
// registry iso10646-1 and the SPACING and AVERAGE_WIDTH of the glyphs they
// hold. Where the run told the realised font's facts, the baseline is the
// font's (FONT_ASCENT and FONT_DESCENT its rows above and below it in the
// cell, the glyphs' boxes moved to match, the cell the same); unless the
// XLFD name was typed (a foundry other than the program's "ms"), the
// foundry is the font's vendor (else "misc"), the XLFD family the font's
// family and FAMILY_NAME (fontconfig's family) that and the run's name, so
// that it never answers for the outline font or another run; and COPYRIGHT, NOTICE and LICENSE_URL its
// notice (names 0, 13 and 14) where it has one. Hands their text (LF line ends) to onMade, the wide one first and
// the one-file font last; a font without glyphs is not handed on. False with a message in sError
// when a source cannot be read (then nothing is handed on), when there is
// no source, or when onMade says so (what it wrote stays).
bool MakeUnicodeFiles(const UNICODE_REQUEST& request, std::string& sError, const UNICODE_FILE_MADE& onMade);

}  // namespace fontexport
