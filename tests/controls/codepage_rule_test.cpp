// The edit's text engine and the dialog keys follow KERNEL's one
// double-byte rule: they step over the characters of the table, and a lone
// lead byte, which holds no character, is dropped from an edit's text.
#include "controls_harness.h"
#include "support/codepage_cases.h"
#include "user/controls/textengine.h"
#include "user/wm.h"

#include <gtest/gtest.h>

namespace {

using codepage_cases::Case;

class ControlsCodePageRule : public ::testing::TestWithParam<Case> {};

// The characters of a case an edit keeps: all but the lone lead bytes.
std::string Kept(const Case& c, std::vector<int>* paKept = nullptr) {
    std::string sKept;
    size_t i = 0;
    for (int n : c.aLengths) {
        unsigned char b = (unsigned char)c.sBytes[i];
        bool bLoneLead = n == 1 && ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC));
        if (!bLoneLead) {
            sKept += c.sBytes.substr(i, (size_t)n);
            if (paKept) paKept->push_back(n);
        }
        i += (size_t)n;
    }
    return sKept;
}

TEST_P(ControlsCodePageRule, TheEditStepsOverTheCharactersAndDropsLoneLeads) {
    const Case& c = GetParam();
    std::vector<int> aKept;
    std::string sKept = Kept(c, &aKept);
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

// Typed byte by byte (WM_CHAR), a lead byte waits for its trail byte; a
// byte that cannot be one is typed on its own (a control character then
// does what it does alone: nothing, in a single-line edit, as DEL).
TEST_P(ControlsCodePageRule, TypedBytesMakeTheSameCharacters) {
    const Case& c = GetParam();
    std::string sExpected;
    for (char ch : Kept(c))
        if ((unsigned char)ch >= 0x20 && ch != 0x7F) sExpected += ch;
    HWND hDlg = controls_test::CreateTestDialog();
    ASSERT_NE(hDlg, nullptr);
    controls_test::TypeBytes(GetDlgItem(hDlg, controls_test::IDC_AUTOEDIT), c.sBytes);
    EXPECT_EQ(controls_test::TextOf(hDlg, controls_test::IDC_AUTOEDIT), sExpected);
}

INSTANTIATE_TEST_SUITE_P(Table, ControlsCodePageRule, ::testing::ValuesIn(codepage_cases::Cases()),
                         [](const auto& info) { return std::string(info.param.pszName); });

}  // namespace
