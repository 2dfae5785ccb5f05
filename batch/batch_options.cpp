// The command line of tobaxil-batch (getopt_long).
#include "batch/batch_options.h"

#include <getopt.h>

#include <cstdlib>

namespace batch {

namespace {

enum : int {
    kOptFont = 1000, kOptWeight, kOptItalic, kOptNoItalic, kOptPitch, kOptFamily, kOptOutPrec,
    kOptQuality, kOptCharSet, kOptAlphaCharSet, kOptHankakuCharSet, kOptZenkakuCharSet,
    kOptFixedPitch, kOptNoFixedPitch, kOptMyHeight, kOptNoMyHeight, kOptResX, kOptResY,
    kOptBackSlash, kOptNoBackSlash, kOptBackQuote, kOptNoBackQuote, kOptName, kOptOutputDir,
    kOptXlfdAlpha, kOptXlfdHankaku, kOptXlfdZenkaku, kOptListFonts, kOptInfo, kOptPreview,
    kOptScreenshot, kOptSettings, kOptControlRect, kOptStartupOnly, kOptVersion, kOptQuiet,
};

const option kLongOptions[] = {
    {"font", required_argument, nullptr, kOptFont},
    {"width", required_argument, nullptr, 'x'},
    {"height", required_argument, nullptr, 'y'},
    {"weight", required_argument, nullptr, kOptWeight},
    {"italic", no_argument, nullptr, kOptItalic},
    {"no-italic", no_argument, nullptr, kOptNoItalic},
    {"pitch", required_argument, nullptr, kOptPitch},
    {"family", required_argument, nullptr, kOptFamily},
    {"out-precision", required_argument, nullptr, kOptOutPrec},
    {"quality", required_argument, nullptr, kOptQuality},
    {"charset", required_argument, nullptr, kOptCharSet},
    {"alpha-charset", required_argument, nullptr, kOptAlphaCharSet},
    {"hankaku-charset", required_argument, nullptr, kOptHankakuCharSet},
    {"zenkaku-charset", required_argument, nullptr, kOptZenkakuCharSet},
    {"fixed-pitch", optional_argument, nullptr, kOptFixedPitch},
    {"no-fixed-pitch", no_argument, nullptr, kOptNoFixedPitch},
    {"my-height", required_argument, nullptr, kOptMyHeight},
    {"no-my-height", no_argument, nullptr, kOptNoMyHeight},
    {"resolution-x", required_argument, nullptr, kOptResX},
    {"resolution-y", required_argument, nullptr, kOptResY},
    {"back-slash", no_argument, nullptr, kOptBackSlash},
    {"no-back-slash", no_argument, nullptr, kOptNoBackSlash},
    {"back-quote", no_argument, nullptr, kOptBackQuote},
    {"no-back-quote", no_argument, nullptr, kOptNoBackQuote},
    {"name", required_argument, nullptr, kOptName},
    {"output-dir", required_argument, nullptr, kOptOutputDir},
    {"xlfd-alpha", required_argument, nullptr, kOptXlfdAlpha},
    {"xlfd-hankaku", required_argument, nullptr, kOptXlfdHankaku},
    {"xlfd-zenkaku", required_argument, nullptr, kOptXlfdZenkaku},
    {"list-fonts", no_argument, nullptr, kOptListFonts},
    {"info", no_argument, nullptr, kOptInfo},
    {"preview", required_argument, nullptr, kOptPreview},
    {"screenshot", required_argument, nullptr, kOptScreenshot},
    {"settings", no_argument, nullptr, kOptSettings},
    {"control-rect", required_argument, nullptr, kOptControlRect},
    {"startup-only", no_argument, nullptr, kOptStartupOnly},
    {"quiet", no_argument, nullptr, kOptQuiet},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kOptVersion},
    {nullptr, 0, nullptr, 0},
};

// "TOP,ASCENT,DESCENT": three fields, none empty.
bool ParseMyHeight(const std::string& s, MY_HEIGHT& myHeight) {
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

const char* HelpText() {
    return
        "Usage: tobaxil-batch [OPTION]...\n"
        "Converts an installed font into X11 BDF files without a display: runs the\n"
        "tobaxil dialog on the headless host, sets its controls from the options,\n"
        "presses CONVERT START/STOP and answers \"Begin conversion ?\" with yes.\n"
        "The files are byte for byte what the dialog writes with the same settings.\n"
        "The dialog's settings file is neither read nor written.\n"
        "\n"
        "Font (controls in the dialog's order):\n"
        "      --font=NAME            font box entry: display name or its beginning, or\n"
        "                             any name fontconfig knows for the family\n"
        "  -x, --width=DOTS           X(dots), cell width (1-255)\n"
        "  -y, --height=DOTS          Y(dots), cell height (1-255); -x or -y also set\n"
        "                             Fixed Pitch and My Height from them, as P/H does\n"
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
        "      --fixed-pitch[=W]      centre every glyph in cells W pixels wide\n"
        "      --no-fixed-pitch\n"
        "      --my-height=T,A,D      row window: top, ascent and descent in pixels\n"
        "      --no-my-height\n"
        "      --back-slash, --no-back-slash    synthesise 0x5C as a back-slash\n"
        "      --back-quote, --no-back-quote    synthesise 0x60 as a back-quote\n"
        "      --resolution-x=DPI, --resolution-y=DPI\n"
        "      --name=BASE            output base name, at most 8 characters\n"
        "      --output-dir=DIR       output directory (default: the current one)\n"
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
        "      --quiet                no progress display on a terminal\n"
        "  -h, --help                 this text\n"
        "      --version              the program's version\n"
        "\n"
        "Messages of the dialog go to standard error. Exit status: 0 when the\n"
        "conversion (or the query) completed, 1 when the dialog reported a failure,\n"
        "2 for a bad command line.\n"
        "\n"
        "Examples:\n"
        "  tobaxil-batch --font='IPA Gothic' -x 9 -y 18 --name=ipag --output-dir=fonts\n"
        "  tobaxil-batch --font='IPA Gothic' -x 8 -y 16 --alpha-charset=NONE \\\n"
        "                --hankaku-charset=NONE --name=lcd16\n";
}

bool IsQuery(const BATCH_OPTIONS& o) {
    return o.bListFonts || o.bInfo || o.bSettings || o.idControlRect || o.bStartupOnly || !o.sPreviewPng.empty() || !o.sScreenshotPng.empty();
}

bool ParseOptions(int argc, char** argv, BATCH_OPTIONS& o, std::string& sError) {
    opterr = 0;
    optind = 1;
    int c;
    int iLong = 0;
    while ((c = getopt_long(argc, argv, ":x:y:h", kLongOptions, &iLong)) != -1) {
        const std::string sArg = optarg ? optarg : "";
        switch (c) {
        case kOptFont: o.sFont = sArg; break;
        case 'x': o.sWidth = sArg; break;
        case 'y': o.sHeight = sArg; break;
        case kOptWeight: o.sWeight = sArg; break;
        case kOptItalic: o.bItalic = true; break;
        case kOptNoItalic: o.bItalic = false; break;
        case kOptPitch: o.sPitch = sArg; break;
        case kOptFamily: o.sFamily = sArg; break;
        case kOptOutPrec: o.sOutPrec = sArg; break;
        case kOptQuality: o.sQuality = sArg; break;
        case kOptCharSet: o.sCharSet = sArg; break;
        case kOptAlphaCharSet: o.sAlphaCharSet = sArg; break;
        case kOptHankakuCharSet: o.sHankakuCharSet = sArg; break;
        case kOptZenkakuCharSet: o.sZenkakuCharSet = sArg; break;
        case kOptFixedPitch:
            o.bFixedPitch = true;
            if (optarg) o.sFixedPitchWidth = sArg;
            break;
        case kOptNoFixedPitch: o.bFixedPitch = false; break;
        case kOptMyHeight: {
            MY_HEIGHT myHeight;
            if (!ParseMyHeight(sArg, myHeight)) {
                sError = "--my-height needs TOP,ASCENT,DESCENT (e.g. 0,18,0), not '" + sArg + "'";
                return false;
            }
            o.bMyHeight = true;
            o.myHeight = myHeight;
            break;
        }
        case kOptNoMyHeight: o.bMyHeight = false; break;
        case kOptResX: o.sResX = sArg; break;
        case kOptResY: o.sResY = sArg; break;
        case kOptBackSlash: o.bBackSlash = true; break;
        case kOptNoBackSlash: o.bBackSlash = false; break;
        case kOptBackQuote: o.bBackQuote = true; break;
        case kOptNoBackQuote: o.bBackQuote = false; break;
        case kOptName: o.sName = sArg; break;
        case kOptOutputDir: o.sOutputDir = sArg; break;
        case kOptXlfdAlpha: o.sXlfd[0] = sArg; break;
        case kOptXlfdHankaku: o.sXlfd[1] = sArg; break;
        case kOptXlfdZenkaku: o.sXlfd[2] = sArg; break;
        case kOptListFonts: o.bListFonts = true; break;
        case kOptInfo: o.bInfo = true; break;
        case kOptPreview:
            if (sArg.empty()) { sError = "--preview needs a file name"; return false; }
            o.sPreviewPng = sArg;
            break;
        case kOptScreenshot:
            if (sArg.empty()) { sError = "--screenshot needs a file name"; return false; }
            o.sScreenshotPng = sArg;
            break;
        case kOptSettings: o.bSettings = true; break;
        case kOptStartupOnly: o.bStartupOnly = true; break;
        case kOptControlRect: {
            char* pEnd = nullptr;
            long id = std::strtol(sArg.c_str(), &pEnd, 10);
            if (sArg.empty() || *pEnd || id <= 0 || id > 0xFFFF) {
                sError = "--control-rect needs a control id, not '" + sArg + "'";
                return false;
            }
            o.idControlRect = static_cast<int>(id);
            break;
        }
        case kOptQuiet: o.bQuiet = true; break;
        case 'h': o.bHelp = true; break;
        case kOptVersion: o.bVersion = true; break;
        case ':':
            sError = std::string("option '") + argv[optind - 1] + "' needs an argument";
            return false;
        default:
            sError = std::string("unknown option '") + argv[optind - 1] + "'";
            return false;
        }
    }
    if (optind < argc) {
        sError = std::string("unexpected argument '") + argv[optind] + "' (options only)";
        return false;
    }
    return true;
}

}  // namespace batch
