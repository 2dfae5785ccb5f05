// The glyph-table options of tobaxil-batch (glyph_picture_options.h).
#include "batch/glyph_picture_options.h"

#include "batch/batch_options.h"

#include "dialog/glyphtable.h"
#include "export/glyph_picture.h"
#include "host/headless/headless.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <getopt.h>
#include <vector>

namespace batch {

namespace {

// Collects three options in one static object and, after the run, draws one page of a written
// file's glyph table into a PNG. AddSpecimenOptions comes before parsing, as its rows must be in
// the table; the handlers then fill s_options, which its caller sees through the returned
// reference. CheckSpecimenOptions refuses hopeless combinations and paths before time is spent on
// a conversion, and WriteSpecimen comes last because it asks which files the run wrote.
SPECIMEN_OPTIONS s_options;
// Whether the option was given at all: --specimen-page=1 leaves nPage at its default, so the value
// alone cannot tell.
bool s_bOf = false, s_bPage = false;

// Indexed by the kind number that SpecimenKindOf returns. WriteSpecimen relies on the order: 0 to
// 2 are tried when no kind is given, and 3 upwards need --unicode.
const char* const kKindNames[SPECIMEN_KINDS] = {"alphabet", "hankaku", "zenkaku", "Unicode normal", "Unicode wide"};

int Fail(const std::string& s) {
    std::fprintf(stderr, "tobaxil-batch: %s\n", s.c_str());
    return 1;
}

const OPTION_SPEC kSpecimenOptions[] = {
    {"specimen", required_argument, 0,
     [](BATCH_OPTIONS&, const char* pszArg, std::string& sError) -> bool {
         if (!*pszArg) {
             sError = "--specimen needs a file name";
             return false;
         }
         s_options.sPng = pszArg;
         return true;
     }},
    {"specimen-of", required_argument, 0,
     [](BATCH_OPTIONS&, const char* pszArg, std::string& sError) -> bool {
         // The length test comes first, so an empty word or "ar" is refused and chKind gets the
         // whole argument.
         if (std::strlen(pszArg) != 1 || SpecimenKindOf(pszArg[0]) < 0) {
             sError = std::string("--specimen-of takes a, r, k, u or w, not '") + pszArg + "'";
             return false;
         }
         s_options.chKind = pszArg[0];
         s_bOf = true;
         return true;
     }},
    {"specimen-page", required_argument, 0,
     [](BATCH_OPTIONS&, const char* pszArg, std::string& sError) -> bool {
         char* pEnd = nullptr;
         errno = 0;
         const long n = std::strtol(pszArg, &pEnd, 10);
         // *pEnd catches trailing text as in "3x", errno a number too big for long. The upper
         // limit also keeps the later cast to int exact.
         if (!*pszArg || *pEnd || errno || n < 1 || n > 65536) {
             sError = std::string("--specimen-page takes a page number from 1, not '") + pszArg + "'";
             return false;
         }
         s_options.nPage = n;
         s_bPage = true;
         return true;
     }},
};

}  // namespace

SPECIMEN_OPTIONS& AddSpecimenOptions() {
    AddOptions(kSpecimenOptions, sizeof(kSpecimenOptions) / sizeof(kSpecimenOptions[0]));
    return s_options;
}

bool CheckSpecimenOptions(bool bQuery, std::string& sError) {
    const std::string& sPng = s_options.sPng;
    if (sPng.empty()) {
        if (s_bOf || s_bPage) {
            sError = std::string(s_bOf ? "--specimen-of" : "--specimen-page") + " needs --specimen=FILE.png";
            return false;
        }
        return true;
    }
    if (bQuery) {
        sError = "--specimen shows the files of a conversion, and this command makes none";
        return false;
    }
    struct stat st;
    // A file that does not exist yet makes stat fail, which is fine here; only an existing
    // directory is refused.
    if (stat(sPng.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        sError = "--specimen: '" + sPng + "' is a directory";
        return false;
    }
    const size_t nSlash = sPng.rfind('/');
    // "a.png" gives ".", "/a.png" gives "/" and "out/a.png" gives "out". Without the case for 0
    // the root would become an empty name.
    const std::string sDir = nSlash == std::string::npos ? "." : nSlash == 0 ? "/" : sPng.substr(0, nSlash);
    if (stat(sDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        sError = "--specimen: there is no directory '" + sDir + "' to write '" + sPng + "' in";
        return false;
    }
    // Creating a file takes both write and search permission on its directory.
    if (access(sDir.c_str(), W_OK | X_OK) != 0) {
        sError = "--specimen: cannot write in '" + sDir + "': " + std::strerror(errno);
        return false;
    }
    return true;
}

const char* SpecimenHelpText() {
    return "\n"
           "The glyph table (after the run and its export):\n"
           "      --specimen=FILE.png    a page of 16 x 16 codes of one written file:\n"
           "                             each code in hexadecimal, its glyph at 1:1\n"
           "                             and x2, the baseline marked in red, codes\n"
           "                             without a glyph hatched in grey\n"
           "      --specimen-of=KIND     the file: a (alphabet), r (hankaku),\n"
           "                             k (zenkaku), u or w (the Unicode files, with\n"
           "                             --unicode); the first written of a, r, k when\n"
           "                             not given\n"
           "      --specimen-page=N      the N-th page that holds glyphs (from 1; 1\n"
           "                             when not given)\n";
}

int WriteSpecimen(const SPECIMEN_OPTIONS& o, bool bQuiet) {
    if (o.sPng.empty()) return 0;
    int iKind = o.chKind ? SpecimenKindOf(o.chKind) : -1;
    // Runs only when no kind was chosen, and stops at the first kind with a file, since iKind is
    // then no longer negative.
    for (int i = 0; iKind < 0 && i < 3; ++i)
        if (SpecimenRunFile(i, nullptr, 0)) iKind = i;
    if (iKind < 0) return Fail("--specimen: the run wrote no file to show");
    // Catches a kind chosen by option that the run did not write; one found by the loop has
    // already passed this test.
    if (!SpecimenRunFile(iKind, nullptr, 0))
        return Fail(std::string("--specimen-of=") + o.chKind + ": the run wrote no " + kKindNames[iKind] + " file" +
                    (iKind >= 3 ? " (add --unicode)" : ""));
    char szError[512];
    if (!SpecimenOpen(iKind, szError, sizeof(szError))) return Fail(std::string("--specimen: ") + szError);
    const int nPages = SpecimenPages();
    if (o.nPage > nPages)
        return Fail("--specimen-page=" + std::to_string(o.nPage) + ": " + SpecimenName() + " has " +
                    std::to_string(nPages) + (nPages == 1 ? " page" : " pages") + " with glyphs");
    // The option counts pages from 1, the table's functions from 0.
    const int iPage = (int)o.nPage - 1;
    HBITMAP hbm = GLYPHTABLE_Render(iPage);
    if (!hbm) {
        GLYPHTABLE_LAYOUT layout;
        GLYPHTABLE_Layout(&layout);
        return Fail("--specimen: a page of " + std::string(SpecimenName()) + " (" + std::to_string(layout.cxPage) +
                    " x " + std::to_string(layout.cyPage) + " pixels) is too large for a picture");
    }
    // Cleared first, so that a failure without a system error does not print the reason of some
    // earlier call. It is copied before DeleteObject, which could change it.
    errno = 0;
    const bool bSaved = headless::SaveBitmapPng(hbm, o.sPng);
    const int nErr = errno;
    DeleteObject(hbm);
    if (!bSaved) return Fail("cannot write '" + o.sPng + "'" + (nErr ? std::string(": ") + std::strerror(nErr) : ""));
    if (bQuiet) return 0;
    char szFirst[16], szLast[16];
    SpecimenCodeText(SpecimenPageFirst(iPage), szFirst, sizeof szFirst);
    // A page spans 256 codes: one that starts at 0x2100 ends at 0x21FF.
    SpecimenCodeText(SpecimenPageFirst(iPage) + 255, szLast, sizeof szLast);
    std::string sLine = "glyph table of " + std::string(SpecimenName()) + ", page " + std::to_string(iPage + 1) +
                        " of " + std::to_string(nPages) + " (" + szFirst + "-" +
                        (szLast + (SpecimenUnicode() ? 2 : 0)) + "), in " + o.sPng;
    if (SpecimenUnicode()) {
        // The first call, without a buffer, gives the length; the extra element holds the
        // terminating zero and keeps the buffer from being empty.
        std::vector<char> aRanges((size_t)SpecimenRanges(nullptr, 0) + 1);
        SpecimenRanges(aRanges.data(), (int)aRanges.size());
        sLine += "; it holds " + std::string(aRanges.data());
    }
    std::printf("%s\n", sLine.c_str());
    // printf may only have buffered the line; flushing here turns a full or closed output into
    // exit status 1.
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return Fail(std::string("cannot write to standard output: ") + std::strerror(errno));
    return 0;
}

}  // namespace batch
