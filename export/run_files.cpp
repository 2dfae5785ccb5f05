// run_files.cpp: the run's files as written (export.h, run_files.h).
#include "export/run_files.h"

#include "export/export.h"

#include <mutex>

namespace fontexport {

namespace {

struct RUN_FILE {
    std::string sText;                          // as written so far
    std::shared_ptr<const std::string> pDone;  // complete, renamed to sPath
    std::string sPath;
    FONT_FACTS facts;
};

std::mutex s_mutex;
RUN_FILE s_aFile[3];

RUN_FILE* FileOf(int iFile) { return iFile >= 0 && iFile < 3 ? &s_aFile[iFile] : nullptr; }

}  // namespace

std::shared_ptr<const std::string> RunFileText(int iFile, const std::string& sPath) {
    std::lock_guard<std::mutex> lock(s_mutex);
    RUN_FILE* p = FileOf(iFile);
    return p && p->pDone && p->sPath == sPath ? p->pDone : nullptr;
}

FONT_FACTS RunFileFacts(int iFile, const std::string& sPath) {
    std::lock_guard<std::mutex> lock(s_mutex);
    RUN_FILE* p = FileOf(iFile);
    return p && p->pDone && p->sPath == sPath ? p->facts : FONT_FACTS();
}

}  // namespace fontexport

using fontexport::FileOf;

void ExportRunBegin(void) {
    std::lock_guard<std::mutex> lock(fontexport::s_mutex);
    for (fontexport::RUN_FILE& f : fontexport::s_aFile) f = fontexport::RUN_FILE();
}

void ExportRunFileWrite(int iFile, const char* pch, size_t cb) {
    std::lock_guard<std::mutex> lock(fontexport::s_mutex);
    if (fontexport::RUN_FILE* p = FileOf(iFile)) p->sText.append(pch, cb);
}

void ExportRunFileDone(int iFile, const char* pszNative) {
    std::lock_guard<std::mutex> lock(fontexport::s_mutex);
    fontexport::RUN_FILE* p = FileOf(iFile);
    if (!p) return;
    p->pDone = std::make_shared<const std::string>(std::move(p->sText));
    p->sText = std::string();
    p->sPath = pszNative ? pszNative : "";
}

void ExportRunFileDrop(int iFile) {
    std::lock_guard<std::mutex> lock(fontexport::s_mutex);
    if (fontexport::RUN_FILE* p = FileOf(iFile)) *p = fontexport::RUN_FILE();
}

int ExportRunFileKept(int iFile, const char* pszNative) {
    return pszNative && fontexport::RunFileText(iFile, pszNative) ? 1 : 0;
}

void ExportRunFileFont(int iFile, int nAscent, const void* pName, size_t cbName, const void* pOs2, size_t cbOs2) {
    const std::string_view sName(pName ? (const char*)pName : "", pName ? cbName : 0);
    const std::string_view sOs2(pOs2 ? (const char*)pOs2 : "", pOs2 ? cbOs2 : 0);
    fontexport::FONT_FACTS facts = fontexport::FontFactsFromTables(nAscent, sName, sOs2);
    std::lock_guard<std::mutex> lock(fontexport::s_mutex);
    if (fontexport::RUN_FILE* p = FileOf(iFile)) p->facts = std::move(facts);
}
