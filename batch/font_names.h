// Finding the font box's entry for a font name given on the command line.
#pragma once
#include <string>
#include <vector>

namespace batch {

// The row of aRows (the font box's entries, code page 932) that sUtf8Name
// names, ASCII case ignored: an entry equal to it (with or without
// " (TrueType)", control characters written as --list-fonts shows them),
// else the entry of a family that has that name in full in any language
// ("IPA Gothic" for "IPAゴシック (TrueType)", a long name for its entry cut
// to 31 bytes), else the one entry that begins with it. -1 with a message
// in sError when none does (naming the nearest names) or when several
// entries begin with it (naming them), the message beginning with
// pszOption ("--font").
int FindFontRow(const std::vector<std::string>& aRows, const std::string& sUtf8Name, const char* pszOption,
                std::string& sError);
// The row of the first of the family names (UTF-8) that has one; -1 when none.
int FindFamilyRow(const std::vector<std::string>& aRows, const std::vector<std::string>& aFamilies);
// An entry as --list-fonts prints it: UTF-8, control characters escaped.
std::string ListedName(const std::string& sRow);

}  // namespace batch
