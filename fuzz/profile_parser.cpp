// Fuzz target: the settings-file parser on any bytes. Every listed key is
// found; the written text reads back to the same sections, keys and values
// and is written again unchanged; a key that is set is found with its value.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kernel/profile_parser.h"

namespace {

void ExpectSameContent(const kernel::ProfileDocument& a, const kernel::ProfileDocument& b) {
    if (a.SectionNames() != b.SectionNames()) std::abort();
    for (const std::string& sSection : a.SectionNames()) {
        if (a.KeyNames(sSection) != b.KeyNames(sSection)) std::abort();
        for (const std::string& sKey : a.KeyNames(sSection)) {
            std::string sA, sB;
            if (!a.Find(sSection, sKey, sA) || !b.Find(sSection, sKey, sB) || sA != sB) std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t cbData) {
    const std::string sText(reinterpret_cast<const char*>(pData), cbData);
    kernel::ProfileDocument doc;
    doc.Parse(sText);
    const std::string sWritten = doc.Text();
    kernel::ProfileDocument reread;
    reread.Parse(sWritten);
    ExpectSameContent(doc, reread);
    if (reread.Text() != sWritten) std::abort();

    // A key set in the first section (or a new one) is found as set.
    std::vector<std::string> aSections = doc.SectionNames();
    const std::string sSection = aSections.empty() ? "MAIN" : aSections[0];
    const std::string sValue = sText.substr(0, sText.find_first_of("\r\n"));
    if (doc.Set(sSection, "FuzzKey", sValue)) {
        // Values are read without the blanks around them.
        const char* kBlanks = " \t\r\v\f";
        std::string sFound, sTrimmed;
        size_t b = sValue.find_first_not_of(kBlanks);
        if (b != std::string::npos) sTrimmed = sValue.substr(b, sValue.find_last_not_of(kBlanks) - b + 1);
        if (!doc.Find(sSection, "FuzzKey", sFound) || sFound != sTrimmed) std::abort();
    }
    return 0;
}
