// made_outputs.h: the bytes of the PCF and OTB files an export wrote, kept
// while it installs them, so that the install takes what this run made and
// never a file read back by name (which another run may have replaced).
#pragma once
#include <memory>
#include <string>

namespace fontexport {

// Starts keeping (bKeep) or stops and forgets what was kept.
void KeepMadeOutputs(bool bKeep);
// Notes the bytes just written as sPath, while outputs are kept (any thread).
void NoteMadeOutput(const std::string& sPath, const std::string& sBytes);
// The bytes written as sPath; null when this export did not write it.
std::shared_ptr<const std::string> MadeOutput(const std::string& sPath);

}  // namespace fontexport
