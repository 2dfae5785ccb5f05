// made_outputs.cpp: the export's written bytes by path, under a lock (the
// tools' workers write PCF files while the Unicode thread writes OTB files).
#include "export/made_outputs.h"

#include <map>
#include <mutex>

namespace fontexport {
namespace {

std::mutex s_mutex;
bool s_bKeep = false;
std::map<std::string, std::shared_ptr<const std::string>> s_made;

}  // namespace

void KeepMadeOutputs(bool bKeep) {
    std::lock_guard<std::mutex> lock(s_mutex);
    s_bKeep = bKeep;
    if (!bKeep) s_made.clear();
}

void NoteMadeOutput(const std::string& sPath, const std::string& sBytes) {
    std::lock_guard<std::mutex> lock(s_mutex);
    if (s_bKeep) s_made[sPath] = std::make_shared<const std::string>(sBytes);
}

std::shared_ptr<const std::string> MadeOutput(const std::string& sPath) {
    std::lock_guard<std::mutex> lock(s_mutex);
    auto it = s_made.find(sPath);
    return it == s_made.end() ? nullptr : it->second;
}

}  // namespace fontexport
