// Finding the font box's entry for a font name (font_names.h).
#include "batch/font_names.h"

#include "batch/text.h"

#include "host/headless/frontend.h"

namespace batch {

namespace {

// Turns a font name into a row index of the font box by trying ever looser matches, the first
// success ending the search: the row's listed text, the names in the family catalogue,
// fontconfig's matching, and last a beginning that only one row has. Rows are in code page 932 and
// typed names in UTF-8, so one side is converted before they are compared, or the catalogue links
// them, as each family carries both its names and its box entry.
constexpr const char kTrueTypeSuffix[] = " (TrueType)";
constexpr size_t kMostCandidates = 8;  // of a name that begins several entries

std::string WithoutSuffix(const std::string& s) {
    // sizeof counts the terminating zero, so n is 11. The strict comparison below leaves a row
    // that is nothing but the suffix as it is.
    const size_t n = sizeof(kTrueTypeSuffix) - 1;
    if (s.size() > n && s.compare(s.size() - n, n, kTrueTypeSuffix) == 0) return s.substr(0, s.size() - n);
    return s;
}

bool SameName(const std::string& a, const std::string& b) { return AsciiLower(a) == AsciiLower(b); }

// The first row whose entry is one of the families' entries.
int RowOfEntries(const std::vector<std::string>& aRows, const std::vector<std::string>& aEntries) {
    for (size_t i = 0; i < aRows.size(); ++i)
        for (const std::string& sEntry : aEntries)
            if (WithoutSuffix(aRows[i]) == sEntry) return static_cast<int>(i);
    return -1;
}

// The entries of the installed families one of whose names is one of aNames.
std::vector<std::string> EntriesNamed(const std::vector<headless::FONT_BOX_FAMILY>& aFamilies,
                                      const std::vector<std::string>& aNames) {
    std::vector<std::string> aEntries;
    for (const std::string& sName : aNames)
        for (const headless::FONT_BOX_FAMILY& fam : aFamilies)
            for (const std::string& sFamilyName : fam.aNames)
                if (SameName(sFamilyName, sName)) aEntries.push_back(fam.sEntry);
    return aEntries;
}

}  // namespace

std::string ListedName(const std::string& sRow) { return Escaped(ToUtf8(sRow)); }

int FindFontRow(const std::vector<std::string>& aRows, const std::string& sUtf8Name, const char* pszOption,
                std::string& sError) {
    std::vector<std::string> aListed;
    for (const std::string& sRow : aRows) aListed.push_back(ListedName(sRow));
    for (size_t i = 0; i < aListed.size(); ++i)
        if (SameName(aListed[i], sUtf8Name) || SameName(WithoutSuffix(aListed[i]), sUtf8Name))
            return static_cast<int>(i);
    const std::vector<headless::FONT_BOX_FAMILY> aFamilies = headless::FontBoxFamilies();
    int iRow = RowOfEntries(aRows, EntriesNamed(aFamilies, {sUtf8Name}));
    // fontconfig's own matching, which also ignores blanks ("IPAGothic").
    if (iRow < 0) iRow = FindFamilyRow(aRows, headless::FamilyNames(sUtf8Name));
    if (iRow >= 0) return iRow;
    std::vector<std::string> aBeginning;
    for (size_t i = 0; i < aListed.size(); ++i) {
        // An empty name would begin every row, hence the first test. A row shorter than the name
        // compares unequal, as compare stops at the row's end.
        if (!sUtf8Name.empty() && AsciiLower(aListed[i]).compare(0, sUtf8Name.size(), AsciiLower(sUtf8Name)) == 0) {
            iRow = static_cast<int>(i);
            aBeginning.push_back(aListed[i]);
        }
    }
    // iRow holds the last match, which with one candidate is the only one.
    if (aBeginning.size() == 1) return iRow;
    if (aBeginning.size() > 1) {
        // With 11 candidates nMore is 3: the list is cut to 8 and the message ends it with "and 3
        // more".
        const size_t nMore = aBeginning.size() > kMostCandidates ? aBeginning.size() - kMostCandidates : 0;
        aBeginning.resize(aBeginning.size() - nMore);
        sError = std::string(pszOption) + ": '" + sUtf8Name + "' begins the names of several fonts: " + QuotedList(aBeginning, " and ") +
                 (nMore ? " and " + std::to_string(nMore) + " more" : std::string()) + "; give more of the name";
        return -1;
    }
    std::vector<std::string> aKnown;
    for (const std::string& sListed : aListed) aKnown.push_back(WithoutSuffix(sListed));
    // Catalogue names join the suggestions, so a near miss of a name the box does not display
    // still finds a neighbour.
    for (const headless::FONT_BOX_FAMILY& fam : aFamilies)
        for (const std::string& sName : fam.aNames) aKnown.push_back(Escaped(sName));
    const std::vector<std::string> aNear = NearestNames(sUtf8Name, aKnown);
    sError = std::string(pszOption) + ": no installed font matches '" + sUtf8Name + "'";
    sError += aNear.empty() ? " (see --list-fonts)" : "; did you mean " + QuotedList(aNear) + "?";
    return -1;
}

int FindFamilyRow(const std::vector<std::string>& aRows, const std::vector<std::string>& aFamilies) {
    int iRow = RowOfEntries(aRows, EntriesNamed(headless::FontBoxFamilies(), aFamilies));
    if (iRow >= 0) return iRow;
    // A family the catalogue does not hold under that name: its entry as typed.
    for (const std::string& sFamily : aFamilies) {
        std::string sCp932;
        // Rows are code page 932, so a name that cannot be converted to it can equal none of them.
        if (!ToCp932(sFamily, sCp932)) continue;
        for (size_t i = 0; i < aRows.size(); ++i)
            if (EqualNoCase(WithoutSuffix(aRows[i]), sCp932) || EqualNoCase(aRows[i], sCp932))
                return static_cast<int>(i);
    }
    return -1;
}

}  // namespace batch
