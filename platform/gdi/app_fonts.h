// Fonts that a process adds for itself, and family names in every language.
#pragma once
#include <string>
#include <vector>

namespace gdi {

// Adds a font file to fontconfig's application fonts of the current
// configuration, so that the catalog (built on first use) lists it like an
// installed font. aFamilies gets its faces' family names (UTF-8, every
// language). False with a reason when it is no readable font file.
bool AddApplicationFont(const std::string& sPath, std::vector<std::string>& aFamilies, std::string& sError);
// Every family name (all languages) of the fonts fontconfig lists under the name.
std::vector<std::string> AllNamesOfFamily(const std::string& sUtf8Name);

}  // namespace gdi
