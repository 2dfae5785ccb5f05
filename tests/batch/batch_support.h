// Running tobaxil-batch from the batch tests.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace batchtest {

namespace fs = std::filesystem;

struct RESULT {
    int nExit = -1;  // 128 + the signal when one ended it
    std::string sOut, sErr;
};

// The build directory and the program in it.
std::string BinaryDir();
std::string BatchPath();
std::string ReadAll(const fs::path& path);
// Runs tobaxil-batch with the arguments (and extra environment entries,
// which replace those of the same name).
RESULT RunBatch(const std::vector<std::string>& aArgs, const std::vector<std::string>& aEnv = {});
std::string Cp932(const std::string& sUtf8);
// Whether the tools of every export are on PATH.
bool HasExportTools();

// A temporary directory, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

}  // namespace batchtest
