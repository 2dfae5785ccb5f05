// The resource script reader: templates, controls, styles, defines, strings.
#include "user/rcscript.h"
#include "user_fixture.h"

using namespace user;
using namespace user_test;

namespace {

// UserTest::SetUp registers the embedded script before each test, so the Find functions have
// dialogs and icons to look up.
class RcScript : public UserTest {};

TEST_F(RcScript, ReadsDialogAndControls) {
    const DLG_TEMPLATE* t = FindDialogTemplate("testdlg");  // names ignore case
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->x, 10);
    EXPECT_EQ(t->w, 200);
    EXPECT_EQ(t->h, 120);
    EXPECT_EQ(t->sCaption, "Test \"dialog\"");
    EXPECT_EQ(t->nPointSize, 10);
    EXPECT_EQ(t->sFace, "DejaVu Sans");
    // The script's STYLE line has no DS_SETFONT; the FONT statement has to add it. Masking leaves
    // the other style bits unchecked.
    EXPECT_EQ(t->dwStyle & (WS_CAPTION | WS_VISIBLE | DS_SETFONT), (DWORD)(WS_CAPTION | WS_VISIBLE | DS_SETFONT));
    ASSERT_EQ(t->aControls.size(), 9u);
    const DLG_CONTROL& label = t->aControls[0];
    EXPECT_EQ(label.sClass, "STATIC");
    EXPECT_EQ(label.id, -1);
    EXPECT_EQ(label.dwStyle & (WS_CHILD | WS_VISIBLE | WS_GROUP), (DWORD)(WS_CHILD | WS_VISIBLE | WS_GROUP));
    EXPECT_EQ(t->aControls[1].id, IDC_NAME);
    // Only ES_AUTOHSCROLL is written in the script; the tab stop and border come with EDITTEXT.
    EXPECT_EQ(t->aControls[1].dwStyle & (ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER),
              (DWORD)(ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER));
    // The low four bits hold the button kind as a number, not as separate flags, so the whole
    // field is compared; BS_PUSHBUTTON is 0.
    EXPECT_EQ(t->aControls[3].dwStyle & 0x0F, (DWORD)BS_PUSHBUTTON);
    EXPECT_EQ(t->aControls[4].dwStyle & 0x0F, (DWORD)BS_DEFPUSHBUTTON);
    EXPECT_EQ(t->aControls[4].id, IDOK);
    const DLG_CONTROL& ctl = t->aControls[6];
    EXPECT_EQ(ctl.sClass, "STATIC");  // class names are normalised
    EXPECT_EQ(ctl.sText, "&Text");
    EXPECT_EQ(ctl.id, IDC_TEXT);
    EXPECT_EQ(t->aControls[7].id, IDC_LIST);  // "(303)" in the header
    EXPECT_EQ(t->aControls[7].dwStyle & 0x0F, (DWORD)CBS_DROPDOWNLIST);
    EXPECT_EQ(t->aControls[7].h, 80);
    // Control 1 shows that EDITTEXT sets WS_TABSTOP by default; here NOT must take it away again.
    EXPECT_EQ(t->aControls[8].dwStyle & WS_TABSTOP, 0u);  // NOT WS_TABSTOP
}

TEST_F(RcScript, BracesStringsAndIcons) {
    const DLG_TEMPLATE* t = FindDialogTemplate("Modal");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->aControls.size(), 2u);
    const DLG_TEMPLATE* m = FindDialogTemplate("Missing");
    ASSERT_NE(m, nullptr);
    // Two characters of three bytes each become two bytes each, so six bytes turn into four; the
    // face name shrinks from 18 to 12.
    EXPECT_EQ(m->sCaption, "\x95\x57\x8F\x80");  // UTF-8 became code page 932
    EXPECT_EQ(m->sFace, "\x95\x57\x8F\x80\x83\x53\x83\x56\x83\x62\x83\x4E");
    const RC_ICON* icon = FindIconResource("TestIcon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->sFile, "test.ico");
    EXPECT_EQ(FindDialogTemplate("NoSuchDialog"), nullptr);
    EXPECT_EQ(FindDialogTemplate(nullptr), nullptr);
}

TEST_F(RcScript, StyleExpressionsAndErrors) {
    RESOURCE_SCRIPT s;
    std::string sError;
    // The number 7 serves both as the dialog's name, read into nId, and as the value of ID, which
    // the control refers to.
    ASSERT_TRUE(
        ParseResourceScript("#define ID 7\n7 DIALOG 0,0,10,10\nSTYLE (WS_POPUP | WS_CAPTION) | NOT WS_BORDER\n"
                            "BEGIN\nCONTROL \"\", ID, BUTTON, BS_CHECKBOX | NOT WS_VISIBLE, 1, 2, 3, 4\nEND\n",
                            s, &sError))
        << sError;
    ASSERT_EQ(s.aDialogs.size(), 1u);
    EXPECT_EQ(s.aDialogs[0].nId, 7);
    // WS_CAPTION is WS_BORDER | WS_DLGFRAME, 0x00C00000; clearing 0x00800000 leaves 0x00400000.
    // The comparison has no mask, so a stray default bit fails it.
    EXPECT_EQ(s.aDialogs[0].dwStyle, (DWORD)(WS_POPUP | WS_DLGFRAME));  // WS_CAPTION less WS_BORDER
    ASSERT_EQ(s.aDialogs[0].aControls.size(), 1u);
    EXPECT_EQ(s.aDialogs[0].aControls[0].id, 7);
    EXPECT_EQ(s.aDialogs[0].aControls[0].dwStyle, (DWORD)(WS_CHILD | BS_CHECKBOX));
    RESOURCE_SCRIPT bad;
    EXPECT_FALSE(ParseResourceScript("X DIALOG 0,0,10\nBEGIN\nEND\n", bad, &sError));
    EXPECT_NE(sError.find("line 2"), std::string::npos);  // where BEGIN came too early
    EXPECT_FALSE(
        ParseResourceScript("X DIALOG 0,0,1,1\nBEGIN\nLTEXT \"a\", UNDEFINED_ID, 0,0,1,1\nEND\n", bad, &sError));
}

// Any input is read safely: numbers beyond 32 bits, sums and negations that
// would overflow, and nesting too deep for the stack are syntax errors that
// name the line and what was expected.
struct BadScript {
    // Becomes the end of the test's name, so it must be unique in the table and made of letters
    // and digits.
    const char* pszName;
    std::string sText;
    int nLine;
    const char* pszExpected;
};
// GoogleTest finds this by argument type and prints the case's name instead of the struct's raw
// bytes.
void PrintTo(const BadScript& b, std::ostream* os) { *os << b.pszName; }

class RcScriptRefuses : public ::testing::TestWithParam<BadScript> {};

TEST_P(RcScriptRefuses, WithASyntaxErrorThatSaysWhatWasExpected) {
    const BadScript& b = GetParam();
    RESOURCE_SCRIPT s;
    std::string sError;
    EXPECT_FALSE(ParseResourceScript(b.sText, s, &sError));
    EXPECT_EQ(sError.rfind("resource script: syntax error at line " + std::to_string(b.nLine) + ": expected ", 0), 0u)
        << sError;
    EXPECT_NE(sError.find(b.pszExpected), std::string::npos) << sError;
}

std::string Nested(const char* pszOpen, const char* pszClose, int nDepth) {
    std::string s = "X DIALOG 0,0,1,1\nSTYLE ";
    for (int i = 0; i < nDepth; ++i) s += pszOpen;
    s += "1";
    for (int i = 0; i < nDepth; ++i) s += pszClose;
    return s + "\nBEGIN\nEND\n";
}

// 9223372036854775808 is 2^63, one past the largest signed 64-bit value. Both terms of the sum fit
// in 32 bits, but 0x1FFFFFFFE does not. BIG is refused at its definition though no dialog uses it.
// UnclosedParenthesis is noticed only at BEGIN, and NoEnd expects the line of the last control
// although a newline follows it.
INSTANTIATE_TEST_SUITE_P(
    Table, RcScriptRefuses,
    ::testing::Values(
        BadScript{"NumberBeyond64Bits", "X DIALOG 99999999999999999999999,0,1,1\nBEGIN\nEND\n", 1, "32 bits"},
        BadScript{"NumberBeyond32Bits", "X DIALOG 0,0,1,1\nSTYLE 0x100000000\nBEGIN\nEND\n", 2, "32 bits"},
        BadScript{"NegatedLargest", "X DIALOG 0,0,1,1\nSTYLE -9223372036854775808\nBEGIN\nEND\n", 2, "32 bits"},
        BadScript{"SumBeyond32Bits", "X DIALOG 0,0,1,1\nSTYLE 0xFFFFFFFF + 0xFFFFFFFF\nBEGIN\nEND\n", 2, "32 bits"},
        BadScript{"DefineBeyond32Bits", "#define BIG 0x1FFFFFFFF\nX DIALOG 0,0,1,1\nBEGIN\nEND\n", 1, "32 bits"},
        BadScript{"DeepParentheses", Nested("(", ")", 200000), 2, "nested"},
        BadScript{"DeepNegations", Nested("-", "", 200000), 2, "nested"},
        BadScript{"DeepComplements", Nested("~", "", 200000), 2, "nested"},
        BadScript{"UnknownSymbol", "X DIALOG 0,0,1,1\nBEGIN\nLTEXT \"a\", NO_SUCH_ID, 0,0,1,1\nEND\n", 3, "NO_SUCH_ID"},
        BadScript{"MissingComma", "X DIALOG 0,0,10\nBEGIN\nEND\n", 2, "','"},
        BadScript{"UnclosedParenthesis", "X DIALOG 0,0,1,1\nSTYLE (1 | 2\nBEGIN\nEND\n", 3, "')'"},
        BadScript{"UnknownControl", "X DIALOG 0,0,1,1\nBEGIN\nSLIDER \"a\", 1, 0,0,1,1\nEND\n", 3, "SLIDER"},
        BadScript{"NoEnd", "X DIALOG 0,0,1,1\nBEGIN\nLTEXT \"a\", 1, 0,0,1,1\n", 3, "END"}),
    [](const auto& info) { return std::string(info.param.pszName); });

// Scripts made of random pieces of the grammar (and the numbers at its
// edges): every one is read or refused with the usual message, never with
// undefined behaviour (the sanitizer build checks that).
TEST_F(RcScript, RandomScriptsAreReadOrRefused) {
    const char* const kPieces[] = {"X DIALOG ",
                                   "0",
                                   "1",
                                   "0x7FFFFFFF",
                                   "0xFFFFFFFF",
                                   "4294967296",
                                   "-",
                                   "~",
                                   "(",
                                   ")",
                                   "|",
                                   "+",
                                   " NOT ",
                                   ",",
                                   "WS_POPUP",
                                   "\n",
                                   "BEGIN",
                                   "END",
                                   "{",
                                   "}",
                                   "LTEXT \"a\"",
                                   "CONTROL",
                                   "STYLE ",
                                   "CAPTION \"c\"",
                                   "FONT 9, \"f\"",
                                   "#define N -2147483648\n",
                                   "N",
                                   "\"",
                                   "/*",
                                   "ICON"};
    // The fixed seed gives the same 3000 scripts on every run, so a failure can be repeated.
    uint32_t nSeed = 2024;
    // Unsigned arithmetic wraps at 2^32, which the generator relies on. Its low bits repeat
    // quickly, so the upper 16 are used, giving 0 to 65535.
    auto Next = [&nSeed] { return (nSeed = nSeed * 1103515245u + 12345u) >> 16; };
    for (int nCase = 0; nCase < 3000; ++nCase) {
        std::string sText;
        for (size_t i = 0, n = Next() % 40; i < n; ++i) sText += kPieces[Next() % (sizeof kPieces / sizeof *kPieces)];
        RESOURCE_SCRIPT s;
        std::string sError;
        // Either outcome passes; only a refusal has its message checked, and the first wrong one
        // ends the test with its script shown.
        if (!ParseResourceScript(sText, s, &sError)) {
            ASSERT_EQ(sError.rfind("resource script: syntax error at line ", 0), 0u) << sText;
        }
    }
}

TEST_F(RcScript, NestingAndValuesWithinTheBoundsAreRead) {
    RESOURCE_SCRIPT s;
    std::string sError;
    // Twenty levels are accepted where 200000 are refused above. The dialogs share one text, and
    // NEG, defined between them, serves as a coordinate.
    ASSERT_TRUE(ParseResourceScript(Nested("(", ")", 20) + "Y DIALOG 0,0,1,1\nSTYLE 0xFFFFFFFF\nBEGIN\nEND\n"
                                                           "#define NEG -5\nZ DIALOG NEG,0,1,1\nBEGIN\nEND\n",
                                    s, &sError))
        << sError;
    ASSERT_EQ(s.aDialogs.size(), 3u);
    EXPECT_EQ(s.aDialogs[0].dwStyle, 1u);
    EXPECT_EQ(s.aDialogs[1].dwStyle, 0xFFFFFFFFu);
    EXPECT_EQ(s.aDialogs[2].x, -5);
}

}  // namespace
