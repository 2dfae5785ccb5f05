// run_files.cpp: the run's files as written (export.h, run_files.h).
#include "export/run_files.h"

#include "export/block_text.h"
#include "export/export.h"

#include <cstdio>
#include <mutex>

namespace fontexport {

namespace {

// The text is in one of two places: in pieces in text while the run writes, or whole in pDone. The
// Unicode files use pDone only.
struct RUN_FILE {
    BlockText text;                            // as written so far
    bool bDone = false;                        // complete, renamed to sPath
    std::shared_ptr<const std::string> pDone;  // the text in one piece, once asked for
    std::string sPath;
    FONT_FACTS facts;
};

// Guards all the state below. FileOf and UnicodeOf hand out pointers into it without locking, so
// their callers take the lock first and keep it while they use the pointer.
std::mutex s_mutex;
bool s_bKeepTexts = true;         // the three files' (the records at code points are kept in any case)
bool s_bKeepUnicodeTexts = true;  // the Unicode files' the export wrote
RUN_FILE s_aFile[5];  // the three files, then the records at code points (EXPORT_RUN_NARROW, EXPORT_RUN_WIDE)
std::vector<std::pair<char32_t, char32_t>> s_aMapped;
std::vector<unsigned long> s_aInkLost;  // in the order found, each once
RUN_FILE s_aUnicode[2];                 // 'u', 'w', as the export wrote them

// Null for a number outside 0 to 4, which the callers treat as a file that was not kept.
RUN_FILE* FileOf(int iFile) { return iFile >= 0 && iFile < 5 ? &s_aFile[iFile] : nullptr; }

RUN_FILE* UnicodeOf(char chKind) { return chKind == 'u' ? &s_aUnicode[0] : chKind == 'w' ? &s_aUnicode[1] : nullptr; }

}  // namespace

std::shared_ptr<const std::string> RunFileText(int iFile, const std::string& sPath) {
    std::lock_guard<std::mutex> lock(s_mutex);
    RUN_FILE* p = FileOf(iFile);
    // The path has to match too, so a caller asking for another folder's file does not get this
    // run's text.
    if (!p || !p->bDone || p->sPath != sPath) return nullptr;
    // Joined when first read, by the export after the run, not in the run.
    if (!p->pDone) {
        p->pDone = std::make_shared<const std::string>(p->text.Joined());
        // The pieces are freed once joined, so the text is not held twice. Later calls share
        // pDone, and a caller's pointer stays valid after the next run clears the slot.
        p->text = BlockText();
    }
    return p->pDone;
}

RUN_CODE_POINTS RunCodePoints() {
    std::lock_guard<std::mutex> lock(s_mutex);
    RUN_CODE_POINTS run;
    run.aMapped = s_aMapped;
    // These records are handed out without a look at bDone, and joined anew at each call with the
    // pieces left in place. A rendering that wrote nothing leaves its pointer null.
    for (int i = 0; i < 2; ++i)
        if (!s_aFile[EXPORT_RUN_NARROW + i].text.Empty())
            run.apRecords[i] = std::make_shared<const std::string>(s_aFile[EXPORT_RUN_NARROW + i].text.Joined());
    return run;
}

FONT_FACTS RunFileFacts(int iFile, const std::string& sPath) {
    std::lock_guard<std::mutex> lock(s_mutex);
    RUN_FILE* p = FileOf(iFile);
    return p && p->bDone && p->sPath == sPath ? p->facts : FONT_FACTS();
}

std::string RunFilePath(int iFile) {
    std::lock_guard<std::mutex> lock(s_mutex);
    RUN_FILE* p = FileOf(iFile);
    return p && p->bDone ? p->sPath : std::string();
}

void NoteRunUnicodeFile(char chKind, const std::string& sPath, const std::string& sText) {
    std::lock_guard<std::mutex> lock(s_mutex);
    // Does nothing when Unicode texts are not kept or the kind is neither 'u' nor 'w'. A second
    // file of the same kind replaces the first.
    if (RUN_FILE* p = s_bKeepUnicodeTexts ? UnicodeOf(chKind) : nullptr) {
        p->bDone = true;
        p->pDone = std::make_shared<const std::string>(sText);
        p->sPath = sPath;
    }
}

std::shared_ptr<const std::string> RunUnicodeFile(char chKind, std::string& sPath) {
    std::lock_guard<std::mutex> lock(s_mutex);
    RUN_FILE* p = UnicodeOf(chKind);
    // Set in every case, so that no earlier value of the caller's is left beside a null text.
    sPath = p && p->bDone ? p->sPath : std::string();
    return p ? p->pDone : nullptr;
}

}  // namespace fontexport

using fontexport::FileOf;

void ExportRunCodePoints(const unsigned long* pRanges, int nRanges) {
    std::lock_guard<std::mutex> lock(fontexport::s_mutex);
    // The new ranges replace the old ones; a null pRanges just clears them.
    fontexport::s_aMapped.clear();
    for (int i = 0; pRanges && i < nRanges; ++i)
        if (pRanges[2 * i] <= pRanges[2 * i + 1] && pRanges[2 * i + 1] <= 0x10FFFF)
            fontexport::s_aMapped.emplace_back((char32_t)pRanges[2 * i], (char32_t)pRanges[2 * i + 1]);
}

void ExportRunKeepTexts(int bRunFiles, int bUnicodeFiles) {
    std::lock_guard<std::mutex> lock(fontexport::s_mutex);
    // Applies to what is written from here on; texts already held stay. ExportRunBegin does not
    // reset these two settings, so they carry over to later runs.
    fontexport::s_bKeepTexts = bRunFiles != 0;
    fontexport::s_bKeepUnicodeTexts = bUnicodeFiles != 0;
}

void ExportRunBegin(void) {
    std::lock_guard<std::mutex> lock(fontexport::s_mutex);
    for (fontexport::RUN_FILE& f : fontexport::s_aFile) f = fontexport::RUN_FILE();
    for (fontexport::RUN_FILE& f : fontexport::s_aUnicode) f = fontexport::RUN_FILE();
    // The mapped ranges go as well, so ExportRunCodePoints has to be called after this for its
    // ranges to last into the run.
    fontexport::s_aMapped.clear();
    fontexport::s_aInkLost.clear();
}

void ExportRunFileWrite(int iFile, const char* pch, size_t cb) {
    std::lock_guard<std::mutex> lock(fontexport::s_mutex);
    fontexport::RUN_FILE* p = FileOf(iFile);
    // Files 3 and 4, the records at code points, are taken even when the run's texts are not kept.
    if (p && (iFile >= 3 || fontexport::s_bKeepTexts)) p->text.Append(pch, cb);
}

void ExportRunFileDone(int iFile, const char* pszNative) {
    std::lock_guard<std::mutex> lock(fontexport::s_mutex);
    fontexport::RUN_FILE* p = FileOf(iFile);
    // Without kept texts the file is never marked done, so readers get null or "" instead of an
    // empty text that looks complete.
    if (!p || !fontexport::s_bKeepTexts) return;
    p->bDone = true;
    p->sPath = pszNative ? pszNative : "";
}

void ExportRunFileDrop(int iFile) {
    std::lock_guard<std::mutex> lock(fontexport::s_mutex);
    // The whole slot is reset, with its path and font facts, not just the text.
    if (fontexport::RUN_FILE* p = FileOf(iFile)) *p = fontexport::RUN_FILE();
}

int ExportRunFileKept(int iFile, const char* pszNative) {
    std::lock_guard<std::mutex> lock(fontexport::s_mutex);
    const fontexport::RUN_FILE* p = FileOf(iFile);
    // The paths are compared as text, so another spelling of the same file's path gives 0.
    return pszNative && p && p->bDone && p->sPath == pszNative ? 1 : 0;
}

void ExportRunInkLost(unsigned long uCodePoint) {
    std::lock_guard<std::mutex> lock(fontexport::s_mutex);
    std::vector<unsigned long>& a = fontexport::s_aInkLost;
    // Only the last entry is compared, so repeats for one code point are merged when they come one
    // after another.
    if (a.empty() || a.back() != uCodePoint) a.push_back(uCodePoint);
}

int ExportInkLostReport(char* pszReport, int cbReport) {
    std::lock_guard<std::mutex> lock(fontexport::s_mutex);
    const std::vector<unsigned long>& a = fontexport::s_aInkLost;
    std::string s;
    if (!a.empty()) {
        s = std::to_string(a.size()) + (a.size() == 1 ? " glyph" : " glyphs") +
            " of the Unicode files reach outside the cell and lose ink there:";
        char sz[16];
        for (unsigned long u : a) {
            // At least four digits: 0x41 gives " U+0041", 0x1F600 gives " U+1F600".
            std::snprintf(sz, sizeof(sz), " U+%04lX", u);
            s += sz;
        }
    }
    // Written even when nothing was lost, so the caller's buffer then holds "". A long list is cut
    // to fit, but the count returned is still the full one.
    if (pszReport && cbReport > 0) std::snprintf(pszReport, (size_t)cbReport, "%s", s.c_str());
    return (int)a.size();
}

void ExportRunFileFont(int iFile, int nAscent, const void* pName, size_t cbName, const void* pOs2, size_t cbOs2) {
    // A null table becomes an empty view whatever its size says.
    const std::string_view sName(pName ? (const char*)pName : "", pName ? cbName : 0);
    const std::string_view sOs2(pOs2 ? (const char*)pOs2 : "", pOs2 ? cbOs2 : 0);
    // Worked out before the lock is taken, so that reading the tables holds up no other thread.
    fontexport::FONT_FACTS facts = fontexport::FontFactsFromTables(nAscent, sName, sOs2);
    std::lock_guard<std::mutex> lock(fontexport::s_mutex);
    // Stored whether or not the file is done; RunFileFacts gives them out only once it is.
    if (fontexport::RUN_FILE* p = FileOf(iFile)) p->facts = std::move(facts);
}
