// The command line of tobaxil-batch (getopt_long).
#include "batch/batch_options.h"

#include "batch/text.h"

#include <getopt.h>

#include <cstdlib>
#include <iterator>
#include <vector>

namespace batch {

namespace {

// One row per option (OPTION_SPEC): a new option is one more row here, or
// in a table of its own file given to AddOptions, and a line of the help.

bool ParseMyHeight(const std::string& s, MY_HEIGHT& myHeight);
// Declared ahead, like the parser above, because the lambdas in kOptions call both and the bodies
// come after the table.
bool ParseControlId(const std::string& s, int& id);

// Wraps a row's statements in a lambda without captures, which converts to the plain function
// pointer Apply. A body that runs to its end reports success, so a row that refuses its argument
// must fill sError and return false itself. A comma in a body must stand inside parentheses, or
// the preprocessor splits the body into two macro arguments.
#define OPT(body)                                                           \
    [](BATCH_OPTIONS& o, const char* pszArg, std::string& sError) -> bool { \
        body;                                                               \
        return true;                                                        \
    }
// Most rows store the argument as typed text; ranges are left to CheckValues, which Run calls
// later. Options are applied in the order typed, so of a pair such as --italic --no-italic the
// last one stands. The switches of such pairs are optional values: when neither is typed the value
// stays unset, which differs from false and leaves the control alone.
const OPTION_SPEC kOptions[] = {
    {"font", required_argument, 0, OPT(o.sFont = pszArg)},
    {"width", required_argument, 'x', OPT(o.sWidth = pszArg)},
    {"height", required_argument, 'y', OPT(o.sHeight = pszArg)},
    {"cells", required_argument, 0, OPT(if (!ParseCells(pszArg, o.aCells, sError)) return false)},
    {"weight", required_argument, 0, OPT(o.sWeight = pszArg)},
    {"italic", no_argument, 0, OPT(o.bItalic = true)},
    {"no-italic", no_argument, 0, OPT(o.bItalic = false)},
    {"pitch", required_argument, 0, OPT(o.sPitch = pszArg)},
    {"family", required_argument, 0, OPT(o.sFamily = pszArg)},
    {"out-precision", required_argument, 0, OPT(o.sOutPrec = pszArg)},
    {"quality", required_argument, 0, OPT(o.sQuality = pszArg)},
    {"charset", required_argument, 0, OPT(o.sCharSet = pszArg)},
    {"alpha-charset", required_argument, 0, OPT(o.sAlphaCharSet = pszArg)},
    {"hankaku-charset", required_argument, 0, OPT(o.sHankakuCharSet = pszArg)},
    {"zenkaku-charset", required_argument, 0, OPT(o.sZenkakuCharSet = pszArg)},
    {"fixed-pitch", optional_argument, 0, OPT(o.bFixedPitch = true; if (pszArg) o.sFixedPitchWidth = pszArg)},
    {"no-fixed-pitch", no_argument, 0, OPT(o.bFixedPitch = false)},
    {"my-height", required_argument, 0,
     OPT(MY_HEIGHT myHeight; if (!ParseMyHeight(pszArg, myHeight)) {
         // myHeight is a local because ParseMyHeight fills the fields before it tests them for
         // being empty; returning here leaves o without a half-read window.
         sError = std::string("--my-height needs TOP,ASCENT,DESCENT (e.g. 0,18,0), not '") + pszArg + "'";
         return false;
     } o.bMyHeight = true;
         o.myHeight = myHeight)},
    {"no-my-height", no_argument, 0, OPT(o.bMyHeight = false)},
    {"resolution-x", required_argument, 0, OPT(o.sResX = pszArg)},
    {"resolution-y", required_argument, 0, OPT(o.sResY = pszArg)},
    {"back-slash", no_argument, 0, OPT(o.bBackSlash = true)},
    {"no-back-slash", no_argument, 0, OPT(o.bBackSlash = false)},
    {"back-quote", no_argument, 0, OPT(o.bBackQuote = true)},
    {"no-back-quote", no_argument, 0, OPT(o.bBackQuote = false)},
    {"name", required_argument, 0, OPT(o.sName = pszArg)},
    {"output-dir", required_argument, 0, OPT(o.sOutputDir = pszArg)},
    {"xlfd-alpha", required_argument, 0, OPT(o.sXlfd[0] = pszArg)},
    {"xlfd-hankaku", required_argument, 0, OPT(o.sXlfd[1] = pszArg)},
    {"xlfd-zenkaku", required_argument, 0, OPT(o.sXlfd[2] = pszArg)},
    {"list-fonts", no_argument, 0, OPT(o.bListFonts = true)},
    {"info", no_argument, 0, OPT(o.bInfo = true)},
    {"preview", required_argument, 0, OPT(if (!*pszArg) {
         // IsQuery takes an empty name to mean that no preview was asked for, so accepting
         // --preview= would start a conversion instead of a query.
         sError = "--preview needs a file name";
         return false;
     } o.sPreviewPng = pszArg)},
    {"screenshot", required_argument, 0, OPT(if (!*pszArg) {
         // Refused for the same reason as an empty --preview: IsQuery could not tell it from an
         // absent option.
         sError = "--screenshot needs a file name";
         return false;
     } o.sScreenshotPng = pszArg)},
    {"settings", no_argument, 0, OPT(o.bSettings = true)},
    {"control-rect", required_argument, 0, OPT(if (!ParseControlId(pszArg, o.idControlRect)) {
         // Id 0 is refused too, as idControlRect 0 means that the option was not given.
         sError = std::string("--control-rect needs a control id, not '") + pszArg + "'";
         return false;
     })},
    {"startup-only", no_argument, 0, OPT(o.bStartupOnly = true)},
    {"quiet", no_argument, 0, OPT(o.bQuiet = true)},
    {"help", no_argument, 'h', OPT(o.bHelp = true)},
    {"version", no_argument, 0, OPT(o.bVersion = true)},
};
#undef OPT

// Lies above any character code, so these values cannot collide with a short letter or with the
// ':' and '?' that getopt returns for errors. Row 3, "cells", gets 1003, while "width" keeps 'x'.
constexpr int kFirstLongOnly = 1000;  // getopt's value of a row without a short letter: this + its index

// A static inside the function is built at the first call, so rows can be added at any time
// without depending on the order in which the files' globals are initialised.
std::vector<const OPTION_SPEC*>& ExtraRows() {
    static std::vector<const OPTION_SPEC*> s_aRows;
    return s_aRows;
}

// Every row: this file's, then those added.
std::vector<const OPTION_SPEC*> AllRows() {
    // A row's place in this list is the index that ParseOptions encodes in getopt's value, so
    // encoding and decoding must use one and the same list.
    std::vector<const OPTION_SPEC*> aRows;
    // The loop variable must be a reference: the address kept is that of the table's own row, not
    // of a copy that dies with the turn.
    for (const OPTION_SPEC& spec : kOptions) aRows.push_back(&spec);
    aRows.insert(aRows.end(), ExtraRows().begin(), ExtraRows().end());
    return aRows;
}

// Takes a decimal number from 1 to 65535 with nothing after it: "12x" stops at the x and fails. A
// number too large for long comes back from strtol as its limit and fails the range test. On
// failure id is left unchanged.
bool ParseControlId(const std::string& s, int& id) {
    char* pEnd = nullptr;
    long n = std::strtol(s.c_str(), &pEnd, 10);
    if (s.empty() || *pEnd || n <= 0 || n > 0xFFFF) return false;
    id = static_cast<int>(n);
    return true;
}

// The rows whose long name begins with the typed one ("--out" of
// "--out=x"); an exact name alone when there is one.
std::vector<const OPTION_SPEC*> RowsNamed(const std::string& sTyped) {
    // Without a '=' find gives npos, and substr then takes the whole text.
    std::string sName = sTyped.substr(0, sTyped.find('='));
    std::vector<const OPTION_SPEC*> aRows;
    for (const OPTION_SPEC* pSpec : AllRows()) {
        // An exact match drops the longer names collected so far, so an option whose name begins
        // another's can still be typed.
        if (sName == pSpec->pszName) return {pSpec};
        // A row name shorter than the typed text compares unequal, so only true beginnings count:
        // "he" fits both "height" and "help".
        if (std::string(pSpec->pszName).compare(0, sName.size(), sName) == 0) aRows.push_back(pSpec);
    }
    return aRows;
}

// "TOP,ASCENT,DESCENT": three fields, none empty.
bool ParseMyHeight(const std::string& s, MY_HEIGHT& myHeight) {
    // For "0,18,0" the commas are at 1 and 4, giving "0", "18" and "0". Two fields fail for want
    // of a second comma, four because of a third. Whether the fields are numbers is not tested
    // here.
    size_t i1 = s.find(',');
    if (i1 == std::string::npos) return false;
    size_t i2 = s.find(',', i1 + 1);
    if (i2 == std::string::npos || s.find(',', i2 + 1) != std::string::npos) return false;
    myHeight.sTop = s.substr(0, i1);
    myHeight.sAscent = s.substr(i1 + 1, i2 - i1 - 1);
    myHeight.sDescent = s.substr(i2 + 1);
    return !myHeight.sTop.empty() && !myHeight.sAscent.empty() && !myHeight.sDescent.empty();
}

}  // namespace

// Nothing ties this text to kOptions, so a changed row needs its line edited by hand. Rows added
// through AddOptions are not described here; main prints the export and specimen help after it.
const char* HelpText() {
    return "Usage: tobaxil-batch [OPTION]... --font=FONT\n"
           "  or:  tobaxil-batch [OPTION]... FONTFILE\n"
           "Converts a font into X11 BDF files without a display: runs the tobaxil\n"
           "dialog on the headless host, sets its controls from the options by clicks,\n"
           "keys and pasted text, presses CONVERT START/STOP and answers \"Begin\n"
           "conversion ?\" with yes.\n"
           "The files are byte for byte what the dialog writes with the same settings.\n"
           "The dialog's settings file is neither read nor written.\n"
           "\n"
           "Font (controls in the dialog's order):\n"
           "      --font=NAME            font box entry: its name, any name fontconfig knows\n"
           "                             for the family in full, or a beginning that only\n"
           "                             one entry has\n"
           "      --font=FILE, FILE      a font file (a value with a '/', or an existing\n"
           "                             file), taken for the run as an installed font\n"
           "  -x, --width=DOTS           X(dots), cell width (1-255)\n"
           "  -y, --height=DOTS          Y(dots), cell height (1-255); -x or -y also set\n"
           "                             Fixed Pitch and My Height from them, as P/H does\n"
           "      --cells=WxH[,WxH...]   a run for each cell, as -x W -y H gives it (e.g.\n"
           "                             8x16,9x18,12x24); the OTB files hold a strike for\n"
           "                             each size of one shape (see the README)\n"
           "      --weight=W             e.g. NORMAL, BOLD or 700\n"
           "      --italic, --no-italic\n"
           "      --pitch=P              DEFAULT, FIXED or VARIABLE\n"
           "      --family=F             DECORATIVE, DONTCARE, MODERN, ROMAN, SCRIPT, SWISS\n"
           "      --out-precision=P      e.g. DEFAULT_PRECIS, TT_ONLY_PRECIS (or TT_ONLY)\n"
           "      --quality=Q            DEFAULT, DRAFT or PROOF (_QUALITY may be added)\n"
           "      --charset=C            character set of the preview and the XLFD defaults\n"
           "\n"
           "Files (each CHARSET is ANSI, DEFAULT, SYMBOL, SHIFTJIS, OEM or NONE; NONE\n"
           "means the file is not written):\n"
           "      --alpha-charset=C      the alphabet file (iso8859-1), NAME.aHH\n"
           "      --hankaku-charset=C    the half-width kana file (jisx0201), NAME.rHH\n"
           "      --zenkaku-charset=C    the full-width file (jisx0208), NAME.kHH\n"
           "      --fixed-pitch[=W]      centre every glyph in cells W pixels wide (1-255)\n"
           "      --no-fixed-pitch\n"
           "      --my-height=T,A,D      row window: top, ascent and descent in pixels\n"
           "                             (A + D from 1 to 255)\n"
           "      --no-my-height\n"
           "      --back-slash, --no-back-slash    synthesise 0x5C as a back-slash\n"
           "      --back-quote, --no-back-quote    synthesise 0x60 as a back-quote\n"
           "      --resolution-x=DPI, --resolution-y=DPI   (1-32767)\n"
           "      --name=BASE            output base name, 1-8 of a-z 0-9 $&#%'-@_^(){}~!\n"
           "      --output-dir=DIR       output directory, made when missing (default: the\n"
           "                             current one); ~ and the dialog's DOS paths\n"
           "                             (c:\\fonts\\bdf) are understood\n"
           "      --xlfd-alpha=XLFD, --xlfd-hankaku=XLFD, --xlfd-zenkaku=XLFD\n"
           "                             replace the dialog's default XLFD names\n"
           "\n"
           "Instead of converting:\n"
           "      --list-fonts           print the font box's entries\n"
           "      --info                 print the font information of the settings\n"
           "      --preview=FILE.png     write the preview area as the dialog paints it\n"
           "      --screenshot=FILE.png  write the whole dialog window\n"
           "      --settings             print every control as the options left it\n"
           "      --control-rect=ID      print X Y W H of control ID in the window (for tests)\n"
           "      --startup-only         end once the dialog has painted (start-up timing)\n"
           "\n"
           "      --quiet                print nothing but errors\n"
           "  -h, --help                 this text\n"
           "      --version              the program's version and licence\n"
           "\n"
           "Values are pasted into the controls as text; a control character in one is\n"
           "refused. On success one summary line goes to standard output (\"wrote\n"
           "ipag.a18, ipag.r18, ipag.k18 in DIR\", every file made; after --install the\n"
           "xset command follows); progress on a terminal, warnings and failures (one\n"
           "line each, files named as typed, with the system's reason) go to standard\n"
           "error. Exit status: 0 when the conversion (or the query) completed, 1 when\n"
           "it failed, 2 for a bad command line.\n"
           "\n"
           "Examples:\n"
           "  tobaxil-batch --font='IPA Gothic' -x 9 -y 18 --name=ipag --output-dir=fonts\n"
           "  tobaxil-batch --font='IPA Gothic' -x 8 -y 16 --alpha-charset=NONE \\\n"
           "                --hankaku-charset=NONE --name=lcd16\n";
}

// Unset is 0 for the control id and empty for the file names. A query needs no --font, makes no
// output directory and ends without the summary line. --help and --version are not counted, as
// main answers them before it asks.
bool IsQuery(const BATCH_OPTIONS& o) {
    return o.bListFonts || o.bInfo || o.bSettings || o.idControlRect || o.bStartupOnly || !o.sPreviewPng.empty() ||
           !o.sScreenshotPng.empty();
}

// Keeps pointers to the caller's rows in the order given. ParseOptions takes its list once at the
// start, so rows added after that have no effect on it.
void AddOptions(const OPTION_SPEC* pRows, size_t nRows) {
    for (size_t i = 0; i < nRows; ++i) ExtraRows().push_back(&pRows[i]);
}

// Builds getopt's two tables from the rows, lets each recognised option change o, then deals with
// operands. It stops at the first error, and o may by then hold the options before it, so the
// caller must not use o after false. argv may be left reordered.
bool ParseOptions(int argc, char** argv, BATCH_OPTIONS& o, std::string& sError) {
    const std::vector<const OPTION_SPEC*> aRows = AllRows();
    std::vector<option> aLong;
    // The leading ':' makes getopt return ':' for a missing argument and '?' for other errors, so
    // the two can be told apart. This file's rows make the string ":x:y:h".
    std::string sShort = ":";
    for (size_t i = 0; i < aRows.size(); ++i) {
        const OPTION_SPEC& spec = *aRows[i];
        // A row with a short letter uses it for both spellings, so -x and --width arrive as the
        // same value.
        int nVal = spec.chShort ? spec.chShort : kFirstLongOnly + static_cast<int>(i);
        aLong.push_back({spec.pszName, spec.nHasArg, nullptr, nVal});
        if (spec.chShort) {
            sShort += spec.chShort;
            if (spec.nHasArg == required_argument) sShort += ':';
        }
    }
    // getopt_long finds the end of the table by this all-zero row.
    aLong.push_back({nullptr, 0, nullptr, 0});
    // getopt moves the operands to the end; the hint for one needs the
    // argument typed before it.
    const std::vector<std::string> aTyped(argv, argv + argc);
    // Keeps getopt from printing its own messages; the errors go back to the caller in sError.
    opterr = 0;
    // Scanning starts after the program's name, even if getopt was used before in this process.
    optind = 1;
    int c;
    while ((c = getopt_long(argc, argv, sShort.c_str(), aLong.data(), nullptr)) != -1) {
        // For a long option optind has already moved past it, so this is the word as typed, with
        // any "=value". It is used in error texts only; the range test keeps the index inside
        // argv.
        const std::string sThis = optind >= 1 && optind <= argc ? argv[optind - 1] : "";
        const OPTION_SPEC* pSpec = nullptr;
        if (c >= kFirstLongOnly && c < kFirstLongOnly + static_cast<int>(aRows.size())) {
            pSpec = aRows[static_cast<size_t>(c - kFirstLongOnly)];
        } else {
            // Letters are looked up by value. getopt's '?' and ':' fit no row here and leave pSpec
            // null, which leads to the error texts below.
            for (const OPTION_SPEC* pRow : aRows)
                if (pRow->chShort && pRow->chShort == c) pSpec = pRow;
        }
        if (pSpec) {
            // optarg is null when the option came without an argument, as in a bare --fixed-pitch.
            // A row's own message is passed on as it is.
            if (!pSpec->Apply(o, optarg, sError)) return false;
            continue;
        }
        if (c == ':') {
            sError = "option '" + sThis + "' needs an argument";
            return false;
        }
        // getopt gives the same '?' for an ambiguous name, an unwanted argument and an unknown
        // name, so the lookup is repeated here to tell them apart.
        if (sThis.compare(0, 2, "--") == 0) {
            std::vector<const OPTION_SPEC*> aRows = RowsNamed(sThis.substr(2));
            // --he, for example, could be --height or --help; the candidates are listed in table
            // order.
            if (aRows.size() > 1) {
                sError = "option '" + sThis.substr(0, sThis.find('=')) + "' is ambiguous; possibilities:";
                for (const OPTION_SPEC* p : aRows) sError += std::string(" '--") + p->pszName + "'";
                return false;
            }
            // One match that getopt still refused because of its value, such as --info=x. The
            // message gives the full name even when a shortened one was typed.
            if (aRows.size() == 1 && aRows[0]->nHasArg == no_argument && sThis.find('=') != std::string::npos) {
                sError = "option '--" + std::string(aRows[0]->pszName) + "' takes no argument";
                return false;
            }
            // The value is cut off so that it does not disturb the comparison, and the names carry
            // their dashes because the typed text does. Added rows are candidates too.
            const std::string sTyped = sThis.substr(0, sThis.find('='));
            std::vector<std::string> aNames;
            for (const OPTION_SPEC* p : AllRows()) aNames.push_back(std::string("--") + p->pszName);
            const std::vector<std::string> aNear = NearestNames(sTyped, aNames);
            sError = "unknown option '" + sTyped + "'";
            if (!aNear.empty()) sError += "; did you mean " + QuotedList(aNear) + "?";
            return false;
        }
        // A word can hold several short letters, so optopt is used to name the one that getopt
        // refused.
        sError = std::string("unknown option '-") + static_cast<char>(optopt) + "'";
        return false;
    }
    // One operand, a font file, as otf2bdf and fc-query take it.
    int iOperand = optind;
    // getopt has moved the operands behind the options, so --font counts even when typed after the
    // file. Stepping past the accepted operand leaves a second one to be refused below.
    if (iOperand < argc && !o.sFont && IsFontFile(argv[iOperand])) o.sFont = argv[iOperand++];
    if (iOperand < argc) {
        const std::string sOperand = argv[iOperand];
        sError = "unexpected argument '" + sOperand + "'";
        // A font file can be left over only when sFont was already set, by --font or by an earlier
        // operand, so reading *o.sFont is valid. With two font files typed, the second is refused
        // and the first is named as the font.
        if (IsFontFile(sOperand)) sError += " (the font is given already: --font=" + *o.sFont + ")";
        else sError += " (options only; a font file must exist)";
        // "--fixed-pitch 9": an optional argument must be joined with '='.
        for (size_t i = 1; i + 1 < aTyped.size(); ++i) {
            // Looks for the operand right after a word with "--". This needs the order as typed:
            // in "--fixed-pitch 9 --italic" getopt has moved the 9 to the end of argv.
            if (aTyped[i + 1] != sOperand || aTyped[i].compare(0, 2, "--") != 0) continue;
            std::vector<const OPTION_SPEC*> aRows = RowsNamed(aTyped[i].substr(2));
            // The hint is given only if the name fits one row, that row's argument is optional and
            // no value was joined: "--fixed-pitch 9" suggests '--fixed-pitch=9'. Otherwise the
            // general message stays.
            if (aRows.size() == 1 && aRows[0]->nHasArg == optional_argument && aTyped[i].find('=') == std::string::npos)
                sError = "unexpected argument '" + sOperand + "'; did you mean '--" + aRows[0]->pszName + "=" +
                         sOperand + "'?";
            // The first such pair decides, whether or not it gave a hint.
            break;
        }
        return false;
    }
    // True means that the command line could be read, not that its values are in range; a missing
    // font is also left for Run to report, since queries do without one.
    return true;
}

}  // namespace batch
