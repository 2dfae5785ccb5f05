// Finding the font box's entry for a font name (font_names.h).
#include "batch/font_names.h"

#include "batch/text.h"

#include "host/headless/frontend.h"

namespace batch {

namespace {

constexpr const char kTrueTypeSuffix[] = " (TrueType)";

std::string WithoutSuffix(const std::string& s) {
    // sizeof counts the closing NUL, so n is 11. The strict comparison below keeps an entry that
    // is nothing but the suffix.
    const size_t n = sizeof(kTrueTypeSuffix) - 1;
    if (s.size() > n && s.compare(s.size() - n, n, kTrueTypeSuffix) == 0) return s.substr(0, s.size() - n);
    return s;
}

int FindByDisplayName(const std::vector<std::string>& aRows, const std::string& sCp932) {
    // An empty name is a prefix of every entry and would pick row 0.
    if (sCp932.empty()) return -1;
    // Equality is tried on all rows before any prefix, so "Arial" finds "Arial (TrueType)" even
    // when "Arial Black" stands above it.
    for (size_t i = 0; i < aRows.size(); ++i)
        if (EqualNoCase(aRows[i], sCp932) || EqualNoCase(WithoutSuffix(aRows[i]), sCp932)) return static_cast<int>(i);
    for (size_t i = 0; i < aRows.size(); ++i)
        if (StartsWithNoCase(aRows[i], sCp932)) return static_cast<int>(i);
    return -1;
}

}  // namespace

int FindFontRow(const std::vector<std::string>& aRows, const std::string& sUtf8Name) {
    std::string sCp932;
    // A name that code page 932 cannot hold matches no entry directly, but its other family names
    // still may.
    if (ToCp932(sUtf8Name, sCp932)) {
        int iRow = FindByDisplayName(aRows, sCp932);
        if (iRow >= 0) return iRow;
    }
    return FindFamilyRow(aRows, headless::FamilyNames(sUtf8Name));
}

int FindFamilyRow(const std::vector<std::string>& aRows, const std::vector<std::string>& aFamilies) {
    // The order of the families outranks the order of the rows, and prefixes do not count here.
    for (const std::string& sOther : aFamilies) {
        std::string sOtherCp932;
        if (!ToCp932(sOther, sOtherCp932)) continue;
        for (size_t i = 0; i < aRows.size(); ++i)
            if (EqualNoCase(WithoutSuffix(aRows[i]), sOtherCp932) || EqualNoCase(aRows[i], sOtherCp932))
                return static_cast<int>(i);
    }
    return -1;
}

}  // namespace batch
