// run_files.h: the three files of the last run as the run wrote them, kept
// in memory, so that what is made of them describes that run whatever
// else writes the folder meanwhile.
#pragma once
#include "export/font_facts.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fontexport {

// The text file iFile (0 alphabet, 1 hankaku, 2 zenkaku) of the last run
// when the run completed it under the native path sPath; null otherwise.
std::shared_ptr<const std::string> RunFileText(int iFile, const std::string& sPath);
// The realised font of that file (ExportRunFileFont); not bKnown when the
// run did not complete it under sPath or told nothing of its font.
FONT_FACTS RunFileFacts(int iFile, const std::string& sPath);

// What the last run rendered beyond its files (export.h): the code points
// its font maps (empty: not told) and the records of the narrow and the
// wide renderings.
struct RUN_CODE_POINTS {
    std::vector<std::pair<char32_t, char32_t>> aMapped;
    std::shared_ptr<const std::string> apRecords[2];  // narrow, wide
};
RUN_CODE_POINTS RunCodePoints();

// The native path under which the last run completed file iFile; "" when
// it completed none.
std::string RunFilePath(int iFile);
// The Unicode files that the export of the last run wrote ('u' normal, 'w'
// wide), kept as written: noted by the export, cleared when a run begins.
void NoteRunUnicodeFile(char chKind, const std::string& sPath, const std::string& sText);
// Its path and text; null when the last run's export wrote none of chKind.
std::shared_ptr<const std::string> RunUnicodeFile(char chKind, std::string& sPath);

}  // namespace fontexport
