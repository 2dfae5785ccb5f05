// The front end's checks of option values (batch_options.h): what the
// dialog would refuse with a message that names no option ("Font parameters
// are not valid"), or change without a word (a name cut at a blank, capitals
// lowered), is refused here with the option and what it takes.
#include "batch/batch_options.h"

#include "batch/text.h"
#include "dialog/dlgwork.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

namespace batch {

namespace {

// Both limits count bytes: this one is held against the typed UTF-8 name, kMaxXlfd against the
// text after its conversion to code page 932, where a double-byte character counts two.
constexpr size_t kMaxName = 8;
constexpr size_t kMaxXlfd = 255;

// A whole decimal number (a leading '-' only when bSigned) in [nMin, nMax].
bool ReadNumber(const std::string& s, bool bSigned, long nMin, long nMax, long& n) {
    if (s.empty()) return false;
    size_t i = (bSigned && s[0] == '-') ? 1 : 0;
    // A lone '-' has no digits and fails here. The cap of six digits keeps strtol far from
    // overflow and still covers the widest range asked for, 32768; leading zeros count, so
    // "0000012" is refused.
    if (i == s.size() || s.size() - i > 6) return false;
    // strtol by itself would skip leading blanks, take a '+' and stop quietly at the first other
    // character, reading "12px" as 12.
    for (size_t k = i; k < s.size(); ++k)
        if (s[k] < '0' || s[k] > '9') return false;
    // n is set even when the range test then fails, so a caller may use it only after true.
    n = std::strtol(s.c_str(), nullptr, 10);
    return n >= nMin && n <= nMax;
}

// An option that was not given passes. A minus sign is accepted only when nMin is negative, so
// "-5" for a range from 1 fails as text, before any range test. The number itself is dropped: the
// caller learns only whether the value fits.
bool CheckRange(const std::optional<std::string>& sValue, const char* pszOption, long nMin, long nMax,
                std::string& sError) {
    long n = 0;
    if (!sValue || ReadNumber(*sValue, nMin < 0, nMin, nMax, n)) return true;
    sError = std::string(pszOption) + ": '" + *sValue + "' is not a number from " + std::to_string(nMin) + " to " +
             std::to_string(nMax);
    return false;
}

// Reports the first rule broken, in the order empty, too long, then the leftmost bad character:
// "My Font" is refused for its 'M', not for the blank.
bool CheckName(const std::string& sName, std::string& sError) {
    if (sName.empty()) {
        sError = "--name: the output name is empty";
        return false;
    }
    if (sName.size() > kMaxName) {
        sError = "--name: at most " + std::to_string(kMaxName) + " characters, not '" + sName + "'";
        return false;
    }
    for (char c : sName) {
        // Capitals come before the general character test so that the message can offer the
        // lowered spelling.
        if (c >= 'A' && c <= 'Z') {
            const std::string sLower = AsciiLower(sName);
            sError = "--name: '" + sName +
                     "' has capitals, which the file name would not keep (the dialog "
                     "makes them lower case): write '" +
                     sLower + "'";
            return false;
        }
        // strchr also finds the string's terminating zero, so without the second test a zero byte
        // would count as a permitted character.
        if (!std::strchr(szFontNameChars, c) || c == '\0') {
            const std::string sWhat = c == ' ' ? std::string("a blank") : "'" + std::string(1, c) + "'";
            // The 36 skipped below are 26 letters and 10 digits, so the message relies on
            // szFontNameChars beginning with them; substr throws if the string is shorter than
            // that.
            sError = "--name: '" + sName + "' has " + sWhat +
                     ", which a file name here cannot hold (use a-z, 0-9 and " +
                     std::string(szFontNameChars).substr(36) + ")";  // after a-z and 0-9
            return false;
        }
    }
    return true;
}

// Every option's value is text for a field or a file name: a control
// character in one would be dropped, or act as a key, or end a line.
bool CheckText(const BATCH_OPTIONS& o, std::string& sError) {
    // One row for each value to be scanned; the first bad row is the one reported. The three parts
    // of --my-height are joined with commas to share a row. A new option that takes text needs a
    // row here, or its control characters pass unnoticed.
    const struct {
        const char* pszOption;
        std::optional<std::string> sValue;
    } aTexts[] = {
        {"--font", o.sFont},
        {"--narrow-font", o.sNarrowFont},
        {"--width", o.sWidth},
        {"--height", o.sHeight},
        {"--weight", o.sWeight},
        {"--pitch", o.sPitch},
        {"--family", o.sFamily},
        {"--out-precision", o.sOutPrec},
        {"--quality", o.sQuality},
        {"--charset", o.sCharSet},
        {"--alpha-charset", o.sAlphaCharSet},
        {"--hankaku-charset", o.sHankakuCharSet},
        {"--zenkaku-charset", o.sZenkakuCharSet},
        {"--fixed-pitch", o.sFixedPitchWidth},
        {"--resolution-x", o.sResX},
        {"--resolution-y", o.sResY},
        {"--name", o.sName},
        {"--output-dir", o.sOutputDir},
        {"--xlfd-alpha", o.sXlfd[0]},
        {"--xlfd-hankaku", o.sXlfd[1]},
        {"--xlfd-zenkaku", o.sXlfd[2]},
        {"--preview", o.sPreviewPng},
        {"--screenshot", o.sScreenshotPng},
        {"--my-height", o.myHeight ? std::optional<std::string>(o.myHeight->sTop + "," + o.myHeight->sAscent + "," +
                                                                o.myHeight->sDescent)
                                   : std::nullopt},
    };
    for (const auto& text : aTexts) {
        if (!text.sValue) continue;
        const std::string sControl = FirstControl(*text.sValue);
        if (sControl.empty()) continue;
        // The value is quoted in escaped form, so a tab in "a<tab>b" appears as a\x09b and the
        // message stays on one line.
        sError = std::string(text.pszOption) + ": '" + Escaped(*text.sValue) + "' holds " + sControl +
                 ", which a text field cannot take";
        return false;
    }
    return true;
}

// --cells gives each run its size, and so what P/H derives from it: an
// option that sets one of these for every run would contradict it, and a
// query makes no run at all.
bool CheckCells(const BATCH_OPTIONS& o, std::string& sError) {
    if (o.aCells.empty()) return true;
    // Only whether an option was given matters here, not its value. The first one given in this
    // order is named: --width together with --my-height reports --width.
    const struct {
        bool bGiven;
        const char* pszOption;
    } aSized[] = {
        {o.sWidth.has_value(), "--width (-x)"},
        {o.sHeight.has_value(), "--height (-y)"},
        {o.sFixedPitchWidth.has_value(), "--fixed-pitch=WIDTH"},
        {o.myHeight.has_value(), "--my-height"},
        {o.sXlfd[0].has_value(), "--xlfd-alpha"},
        {o.sXlfd[1].has_value(), "--xlfd-hankaku"},
        {o.sXlfd[2].has_value(), "--xlfd-zenkaku"},
    };
    for (const auto& sized : aSized) {
        if (!sized.bGiven) continue;
        sError = std::string("--cells sets the size of each run: it takes no ") + sized.pszOption;
        return false;
    }
    if (IsQuery(o)) {
        sError = "--cells is for conversions: it takes no query (--info, --settings, --preview, ...)";
        return false;
    }
    return true;
}

}  // namespace

// Stops at the first failure, so sError describes one problem. CheckText has to run first: the
// later checks quote values as typed, and rely on it having refused control characters. The
// options are only read; the numbers parsed here are not handed on.
bool CheckValues(const BATCH_OPTIONS& o, std::string& sError) {
    if (!CheckText(o, sError)) return false;
    if (!CheckCells(o, sError)) return false;
    if (!CheckRange(o.sWidth, "--width", 1, 255, sError)) return false;
    if (!CheckRange(o.sHeight, "--height", 1, 255, sError)) return false;
    if (!CheckRange(o.sFixedPitchWidth, "--fixed-pitch", 1, 255, sError)) return false;
    if (o.myHeight) {
        long nTop = 0, nAscent = 0, nDescent = 0;
        if (!ReadNumber(o.myHeight->sTop, true, -32768, 32767, nTop)) {
            sError = "--my-height: the top '" + o.myHeight->sTop + "' is not a number from -32768 to 32767";
            return false;
        }
        if (!ReadNumber(o.myHeight->sAscent, false, 0, 255, nAscent)) {
            sError = "--my-height: the ascent '" + o.myHeight->sAscent + "' is not a number from 0 to 255";
            return false;
        }
        if (!ReadNumber(o.myHeight->sDescent, false, 0, 255, nDescent)) {
            sError = "--my-height: the descent '" + o.myHeight->sDescent + "' is not a number from 0 to 255";
            return false;
        }
        // Each part can be in range while the sum is not: 200 and 100 make 300 and are refused, as
        // are 0 and 0, but 0 and 18 pass. The top does not enter the sum.
        if (nAscent + nDescent < 1 || nAscent + nDescent > 255) {
            sError = "--my-height: ascent + descent is " + std::to_string(nAscent + nDescent) +
                     ", not a height from 1 to 255";
            return false;
        }
    }
    if (!CheckRange(o.sResX, "--resolution-x", 1, 32767, sError)) return false;
    if (!CheckRange(o.sResY, "--resolution-y", 1, 32767, sError)) return false;
    // A name given as empty text still has a value, so it reaches CheckName and is refused; only a
    // missing option skips the check.
    if (o.sName && !CheckName(*o.sName, sError)) return false;
    // The order must match the indexes of sXlfd, since the loop pairs the two arrays by position.
    const char* apszXlfd[3] = {"--xlfd-alpha", "--xlfd-hankaku", "--xlfd-zenkaku"};
    for (int i = 0; i < 3; ++i) {
        if (!o.sXlfd[i]) continue;
        std::string sCp932;
        if (!ToCp932(*o.sXlfd[i], sCp932)) {
            sError = std::string(apszXlfd[i]) + ": '" + *o.sXlfd[i] + "' has characters that code page 932 cannot hold";
            return false;
        }
        // Measured after conversion: 100 kanji take 300 bytes as UTF-8 but 200 in code page 932
        // and pass, while 130 take 260 and are refused. An empty value converts to empty text and
        // passes.
        if (sCp932.size() > kMaxXlfd) {
            sError = std::string(apszXlfd[i]) + ": at most " + std::to_string(kMaxXlfd) + " characters, not '" +
                     *o.sXlfd[i] + "'";
            return false;
        }
    }
    return true;
}

bool IsFontFile(const std::string& sFont) {
    // A slash settles it without looking at the disk, so a path to a missing file still counts as
    // a file and not as a font name.
    if (sFont.find('/') != std::string::npos) return true;
    struct stat st;
    // A bare name counts only when the current directory holds a regular file of that name; stat
    // follows symbolic links, and a directory does not qualify.
    return stat(sFont.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace batch
