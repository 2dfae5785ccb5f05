// bdf_font.h: a BDF 2.1 font as records, read from the text of a run (or
// of a file of an earlier one) and written as new files. Only what the outputs beyond the three files need:
// the header lines, the properties, and each glyph's metrics and bitmap.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fontexport {

struct BDF_GLYPH {
    long nCode = 0;                      // ENCODING: the file's code
    int nSWidth = 0, nDWidth = 0;        // SWIDTH, DWIDTH (x only)
    int nW = 0, nH = 0, nX = 0, nY = 0;  // BBX
    std::vector<unsigned char> aBits;    // nH rows of (nW + 7) / 8 bytes, MSB leftmost

    int RowBytes() const { return (nW + 7) / 8; }
    bool Ink(int x, int y) const;
    void SetInk(int x, int y, bool bInk);
};

struct BDF_PROPERTY {
    std::string sName;
    std::string sValue;  // as written: a string keeps its double-quotes
};

struct BDF_FONT {
    std::string sFontName;                           // FONT
    std::vector<std::string> aComments;              // COMMENT lines, without "COMMENT "
    int nPointSize = 0, nResX = 0, nResY = 0;        // SIZE
    int nBoxW = 0, nBoxH = 0, nBoxX = 0, nBoxY = 0;  // FONTBOUNDINGBOX
    std::vector<BDF_PROPERTY> aProperties;
    std::vector<BDF_GLYPH> aGlyphs;

    // The property's value, or "" when it is absent.
    std::string Property(const std::string& sName) const;
    // Sets (or appends) a property.
    void SetProperty(const std::string& sName, const std::string& sValue);
};

// Reads the text of a BDF file (LF or CR LF line ends), sName standing
// for the file in messages. False with "FILE: line N: what was expected"
// in sError for a text that is not complete BDF: a run that was stopped
// leaves a file without ENDFONT, which is refused; so is any number beyond
// 2^24.
bool ParseBdf(std::string_view sText, const std::string& sName, BDF_FONT& font, std::string& sError);

// The text of the file at sPath, read once: false with "FILE: reason" for
// a file that cannot be read, that is no regular file (a FIFO, a device:
// never waited on) or that is larger than 1 GiB.
bool LoadBdfFile(const std::string& sPath, std::string& sText, std::string& sError);
// LoadBdfFile, then ParseBdf.
bool ReadBdf(const std::string& sPath, BDF_FONT& font, std::string& sError);

// Where ParseBdfGlyphs hands the glyphs: begin(n, cb) once, before any
// glyph, with the number of stretches and the bytes of the file's glyph
// records; glyph(i, g) for each glyph of stretch i, in
// the file's order within it, on the thread that reads that stretch (the
// record is reused after the call; the sink may take its bits).
struct BDF_GLYPH_SINK {
    std::function<void(size_t nStretches, size_t cbGlyphs)> begin;
    std::function<void(size_t iStretch, BDF_GLYPH& glyph)> glyph;
};

// Reads a BDF text as ParseBdf does (the same checks and messages) into
// the header of font, the glyphs to the sink; a large text is read in
// stretches side by side. nCounted: the stretches whose glyphs are the
// font's (those after the one that holds ENDFONT are not).
bool ParseBdfGlyphs(std::string_view sText, const std::string& sName, BDF_FONT& font, const BDF_GLYPH_SINK& sink,
                    size_t& nCounted, std::string& sError);

// The BDF text of a font, LF line ends, the glyphs in the order given.
std::string FormatBdf(const BDF_FONT& font);
// Its pieces: the header lines up to CHARS nChars, and one glyph record
// (STARTCHAR to ENDCHAR) at code nCode appended to s; the text ends with
// "ENDFONT\n".
std::string FormatBdfHeader(const BDF_FONT& font, size_t nChars);
void AppendBdfRecord(std::string& s, const BDF_GLYPH& g, long nCode);

// Writes sText as sPath: through a new temporary file in the same
// directory, renamed over sPath when complete (a link at sPath is replaced,
// never followed). False with the reason in sError.
bool WriteFileAtomically(const std::string& sPath, const std::string& sText, std::string& sError);

}  // namespace fontexport
