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
