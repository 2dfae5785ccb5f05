// The command line of tobaxil-batch: GNU-style options, each naming one
// control of the dialog. Texts are UTF-8 as typed; they become the dialog's
// code page 932 when they are put into the controls.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace batch {

struct MY_HEIGHT {
    std::string sTop, sAscent, sDescent;
};

// One cell of --cells: X(dots) and Y(dots) of a run.
struct CELL_SIZE {
    int nWidth = 0, nHeight = 0;
};

struct BATCH_OPTIONS {
    // Values for the controls. An absent value leaves the control as the
    // dialog starts (or as the chosen font's defaults set it).
    std::optional<std::string> sFont;
    // Set by the front end when --font names a font file: its families.
    std::vector<std::string> aFontFileFamilies;
    std::optional<std::string> sWidth, sHeight;  // X(dots), Y(dots)
    std::vector<CELL_SIZE> aCells;               // --cells: a run each, in the order given
    std::optional<std::string> sWeight, sPitch, sFamily, sOutPrec, sQuality, sCharSet;
    std::optional<bool> bItalic;
    std::optional<std::string> sAlphaCharSet, sHankakuCharSet, sZenkakuCharSet;
    std::optional<bool> bFixedPitch;
    std::optional<std::string> sFixedPitchWidth;
    std::optional<bool> bMyHeight;
    std::optional<MY_HEIGHT> myHeight;
    std::optional<std::string> sResX, sResY;
    std::optional<bool> bBackSlash, bBackQuote;
    std::optional<std::string> sName;       // output base name
    std::optional<std::string> sOutputDir;  // a native path
    std::optional<std::string> sXlfd[3];    // alphabet, hankaku, zenkaku
    std::optional<std::string> sNarrowFont;  // the Unicode files' narrow font, named as --font names one
    std::vector<std::string> aNarrowFontFileFamilies;  // set by the front end when it names a font file
    // What to do instead of a conversion (any of them: no conversion).
    bool bListFonts = false;
    bool bInfo = false;
    std::string sPreviewPng;
    std::string sScreenshotPng;
    bool bSettings = false;     // print the controls as the options left them
    int idControlRect = 0;      // print where this control lies (for tests)
    bool bStartupOnly = false;  // end at the first wait, after the first paint
    bool bHelp = false;
    bool bVersion = false;
    bool bQuiet = false;  // no progress display
};

// One row of the command line's table: a long name, its argument
// (no_argument, required_argument or optional_argument of getopt.h), a short
// letter or 0, and what it does to the options (pszArg null when there is
// none); false with a message in sError for a bad argument.
struct OPTION_SPEC {
    const char* pszName;
    int nHasArg;
    char chShort;
    bool (*Apply)(BATCH_OPTIONS& o, const char* pszArg, std::string& sError);
};

// Adds rows of another file to the table (before ParseOptions); the rows
// must stay alive.
void AddOptions(const OPTION_SPEC* pRows, size_t nRows);

// Parses argv. False, with a message for the user in sError, on a bad
// command line (unknown or ambiguous option, missing or malformed argument,
// operands).
bool ParseOptions(int argc, char** argv, BATCH_OPTIONS& options, std::string& sError);

// Checks the values before the dialog sees them: each number in the range
// that the dialog takes, the output name one that a file name keeps as it
// is. False with a message naming the option and what it takes.
bool CheckValues(const BATCH_OPTIONS& options, std::string& sError);

// --cells=WxH[,WxH...]: each cell within the dialog's limits (1-255), no
// two of one height (their files would have one name). False with a
// message naming the option and the bad cell.
bool ParseCells(const std::string& sList, std::vector<CELL_SIZE>& aCells, std::string& sError);

// True when --font names a font file rather than an installed font: a
// value with a '/', or the name of an existing file.
bool IsFontFile(const std::string& sFont);

// The text of --help.
const char* HelpText();

// True when the command asks for output other than a conversion.
bool IsQuery(const BATCH_OPTIONS& options);

}  // namespace batch
