// Finding the font box's entry for a font name given on the command line.
#pragma once
#include <string>
#include <vector>

namespace batch {

// The row of aRows (the font box's entries, code page 932) that sUtf8Name
// names: an entry equal to it (with or without " (TrueType)"), else the
// first entry that begins with it, as the font box finds a typed name, else
// the entry of a family that fontconfig knows under that name in any
// language ("IPA Gothic" for the entry "IPAゴシック (TrueType)").
// -1 when none does.
int FindFontRow(const std::vector<std::string>& aRows, const std::string& sUtf8Name);
// The row of the first of the family names (UTF-8) that has one; -1 when none.
int FindFamilyRow(const std::vector<std::string>& aRows, const std::vector<std::string>& aFamilies);

}  // namespace batch
