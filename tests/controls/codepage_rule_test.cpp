// The edit's text engine and the dialog keys follow KERNEL's one
// double-byte rule: they step over the characters of the table, and a lone
// lead byte, which holds no character, is dropped from an edit's text.
#include "support/codepage_cases.h"
#include "user/controls/textengine.h"
#include "user/wm.h"

#include <gtest/gtest.h>

namespace {

using codepage_cases::Case;

class ControlsCodePageRule : public ::testing::TestWithParam<Case> {};

TEST_P(ControlsCodePageRule, TheEditStepsOverTheCharactersAndDropsLoneLeads) {
    const Case& c = GetParam();
    std::string sKept;
    std::vector<int> aKept;
    size_t i = 0;
    for (int n : c.aLengths) {
        bool bLoneLead = n == 1 && ((unsigned char)c.sBytes[i] >= 0x81 && (unsigned char)c.sBytes[i] <= 0x9F);
        if (!bLoneLead) {
            sKept += c.sBytes.substr(i, (size_t)n);
            aKept.push_back(n);
        }
        i += (size_t)n;
    }
    user::TextEngine eng;
    eng.SetText(c.sBytes);
    EXPECT_EQ(eng.Text(), sKept);
    std::vector<int> aSteps;
    for (size_t p = 0; p < eng.Text().size(); p = eng.Next(p)) aSteps.push_back((int)(eng.Next(p) - p));
    EXPECT_EQ(aSteps, aKept);
}

TEST_P(ControlsCodePageRule, AMnemonicAfterTheBytesIsFoundOnlyOutsideAPair) {
    const Case& c = GetParam();
    // "&" is no trail byte: after a lone lead byte it still marks the key.
    std::string s = c.sBytes + "&k";
    int nExpected = 0;
    for (size_t i = 0, k = 0; i + 1 < s.size() && !nExpected; ++k) {
        size_t n = k < c.aLengths.size() ? (size_t)c.aLengths[k] : 1;
        if (n == 1 && s[i] == '&') nExpected = toupper((unsigned char)s[i + 1]);
        i += n;
    }
    EXPECT_EQ(user::MnemonicOf(s), nExpected);
}

INSTANTIATE_TEST_SUITE_P(Table, ControlsCodePageRule, ::testing::ValuesIn(codepage_cases::Cases()),
                         [](const auto& info) { return std::string(info.param.pszName); });

}  // namespace
