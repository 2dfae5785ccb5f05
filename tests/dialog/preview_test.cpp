// The preview: its layout, the real-size and enlarged sample against golden
// images, the font information text, and the default XLFD names shown.
#include "harness.h"

using dlgtest::ItemText;

namespace {

// IPA Gothic at X(dots) 8, Y(dots) 16, refreshed once.
void OpenOnIpaGothic() {
    dlgtest::WriteSettings("[FONT]\nFontName=IPAゴシック (TrueType)\nX(dots)=8\nY(dots)=16\n");
    ASSERT_NE(nullptr, dlgtest::OpenDialog());
    dlgtest::Advance(600);
    ASSERT_EQ(dlgtest::kIpaGothic, dlgtest::SelectedText(IDC_FONT));
    ASSERT_EQ(1, dlgwork.bValid);
}

// Chooses the preset sample "漢字表示" and lets the refresh come.
void ChooseKanjiSample() {
    ASSERT_TRUE(headless::SelectComboRow(dlgwork.hDlg, IDC_SAMPLE, 8));
    dlgtest::Advance(500);
    ASSERT_STREQ("\x8A\xBF\x8E\x9A\x95\x5C\x8E\xA6", dlgwork.szSample);
}

// The preview part of the dialog's surface: from just above the real-size
// sample to the bottom of the client area.
gdi::Surface PreviewImage() {
    const gdi::Surface* pSurface = headless::Surface(hWndRoot);
    EXPECT_NE(nullptr, pSurface);
    if (!pSurface) return gdi::Surface{};
    RECT rcClient;
    GetClientRect(hWndRoot, &rcClient);
    int nTop = dlgwork.rcSample.top - 2;
    return dlgtest::Crop(*pSurface, 0, nTop, rcClient.right, rcClient.bottom - nTop);
}

// Sets the client area's size by moving the window (its frame is kept).
void SetClientSize(int nWidth, int nHeight) {
    RECT rcWindow, rcClient;
    GetWindowRect(hWndRoot, &rcWindow);
    GetClientRect(hWndRoot, &rcClient);
    int nFrameX = (rcWindow.right - rcWindow.left) - rcClient.right;
    int nFrameY = (rcWindow.bottom - rcWindow.top) - rcClient.bottom;
    MoveWindow(hWndRoot, rcWindow.left, rcWindow.top, nWidth + nFrameX, nHeight + nFrameY, FALSE);
    GetClientRect(hWndRoot, &rcClient);
    ASSERT_EQ(nWidth, rcClient.right);
    ASSERT_EQ(nHeight, rcClient.bottom);
}

}  // namespace

DIALOG_TEST(Preview, GoldenIpaGothicFontHeight) {
    OpenOnIpaGothic();
    ChooseKanjiSample();
    ASSERT_TRUE(headless::Click(dlgwork.hDlg, IDC_MYHEIGHT));
    dlgtest::Advance(500);
    ASSERT_EQ(0, dlgwork.bMyHeight);
    EXPECT_EQ(16, dlgwork.fcwork.tm.tmHeight);
    EXPECT_EQ(dlgwork.fcwork.tm.tmHeight, dlgwork.nSampleHeight);
    EXPECT_EQ(0, dlgwork.nSampleShift);
    EXPECT_EQ(8 * dlgwork.fcwork.tm.tmAveCharWidth, dlgwork.nSampleWidth);
    dlgtest::ExpectGolden(PreviewImage(), "preview-ipagothic-fontheight");
}

DIALOG_TEST(Preview, GoldenIpaGothicMyHeight) {
    OpenOnIpaGothic();
    ChooseKanjiSample();
    ASSERT_EQ(1, dlgwork.bMyHeight);
    ASSERT_TRUE(dlgtest::Retype(IDC_MYTOP, "-3"));
    ASSERT_TRUE(dlgtest::Retype(IDC_MYASCENT, "14"));
    ASSERT_TRUE(dlgtest::Retype(IDC_MYDESCENT, "4"));
    dlgtest::Advance(1000);
    ASSERT_EQ(1, dlgwork.bValid);
    ASSERT_EQ(16, dlgwork.fcwork.tm.tmHeight);
    EXPECT_EQ(18, dlgwork.nSampleHeight);
    EXPECT_EQ(3, dlgwork.nSampleShift);
    EXPECT_EQ(dlgwork.rcSample.top + 18, dlgwork.rcSample.bottom);
    EXPECT_EQ(dlgwork.rcSample.bottom + 4, dlgwork.rcMesh.top);
    EXPECT_EQ(dlgwork.rcMesh.top + 18 * dlgwork.nZoom, dlgwork.rcMesh.bottom);
    dlgtest::ExpectGolden(PreviewImage(), "preview-ipagothic-myheight");
}

DIALOG_TEST(Preview, GoldenFontInformationForIpaGothic) {
    OpenOnIpaGothic();
    std::string sInfo = ItemText(IDC_FONTINFO);
    std::vector<std::string> aLines;
    size_t iStart = 0;
    for (size_t i = sInfo.find("\r\n"); i != std::string::npos; i = sInfo.find("\r\n", iStart)) {
        aLines.push_back(sInfo.substr(iStart, i - iStart));
        iStart = i + 2;
    }
    EXPECT_EQ(sInfo.size(), iStart) << "every line, the last included, ends in CR LF";
    ASSERT_EQ(22u, aLines.size());
    EXPECT_EQ("FaceName        : IPAゴシック", aLines[0]);
    EXPECT_EQ("Height          : 16", aLines[1]);
    const char* apszLabels[] = {"FaceName",        "Height",       "Ascent",          "Descent",   "InternalLeading",
                                "ExternalLeading", "AveCharWidth", "MaxCharWidth",    "Weight",    "Italic",
                                "Underlined",      "StruckOut",    "PitchAndFamily",  "  (Pitch)", "  (Family)",
                                "CharSet",         "Overhang",     "DigitizedAspect", "FirstChar", "LastChar",
                                "DefaultChar",     "BreakChar"};
    for (size_t i = 0; i < aLines.size(); i++) {
        std::string sLabel = apszLabels[i];
        sLabel.resize(16, ' ');
        EXPECT_EQ(sLabel + ": ", aLines[i].substr(0, 18)) << "line " << i + 1;
    }
    EXPECT_EQ("Weight          : 400 NORMAL(400)", aLines[8]);
    dlgtest::ExpectGoldenText(sInfo, "fontinfo-ipagothic.txt");

    // Invalid parameters empty the field at the next paint.
    ASSERT_TRUE(dlgtest::Retype(IDC_YDOTS, "0"));
    dlgtest::Advance(1000);
    EXPECT_EQ("", ItemText(IDC_FONTINFO));
}

DIALOG_TEST(Preview, XlfdDefaultsOfTheWorkedExample) {
    OpenOnIpaGothic();
    // X(dots) 8 and Y(dots) 16 from the settings file give, through the
    // defaults, the fixed width 8 and the height 16.
    EXPECT_EQ(8, dlgwork.nFixedPitch);
    EXPECT_EQ(16, dlgwork.nMyHeight);
    EXPECT_EQ("-ms-gothic-medium-r-normal--16-160-75-75-c-80-iso8859-1", ItemText(IDC_XLFD_ALPHA));
    EXPECT_EQ("-ms-gothic-medium-r-normal--16-160-75-75-c-80-jisx0201.1976-0", ItemText(IDC_XLFD_HANKAKU));
    EXPECT_EQ("-ms-gothic-medium-r-normal--16-160-75-75-c-160-jisx0208.1983-0", ItemText(IDC_XLFD_ZENKAKU));
    // A Shift-JIS face: the per-file charsets after the start-up defaults.
    EXPECT_EQ("SHIFTJIS", dlgtest::SelectedText(IDC_HANKAKU_CHARSET));
    EXPECT_EQ("SHIFTJIS", dlgtest::SelectedText(IDC_ZENKAKU_CHARSET));

    // A vertical resolution of 0 divides nothing: the point size is 0.
    ASSERT_TRUE(dlgtest::Retype(IDC_RESY, "0"));
    dlgtest::Advance(1000);
    EXPECT_EQ("-ms-gothic-medium-r-normal--16-0-75-0-c-80-iso8859-1", ItemText(IDC_XLFD_ALPHA));
    ASSERT_TRUE(dlgtest::Retype(IDC_RESY, "100"));
    dlgtest::Advance(1000);
    EXPECT_EQ("-ms-gothic-medium-r-normal--16-130-75-100-c-80-iso8859-1", ItemText(IDC_XLFD_ALPHA));
}

DIALOG_TEST(Preview, LayoutOfTheZoomExample) {
    ASSERT_NE(nullptr, dlgtest::OpenDialog());
    dlgtest::Advance(600);
    // The metrics of the example, set by hand: average width 8, height 16,
    // a sample of 10 bytes, My Height off.
    dlgwork.fcwork.tm.tmAveCharWidth = 8;
    dlgwork.fcwork.tm.tmHeight = 16;
    strcpy(dlgwork.szSample, "0123456789");
    dlgwork.bMyHeight = 0;
    PreviewLayout(&dlgwork);
    EXPECT_EQ(80, dlgwork.nSampleWidth);
    EXPECT_EQ(16, dlgwork.nSampleHeight);
    EXPECT_EQ(0, dlgwork.nSampleShift);

    RECT rcEdit;
    GetWindowRect(GetDlgItem(dlgwork.hDlg, IDC_XLFD_ZENKAKU), &rcEdit);
    POINT pt = {rcEdit.left, rcEdit.bottom};
    ScreenToClient(dlgwork.hDlg, &pt);
    EXPECT_EQ(4, dlgwork.rcSample.left);
    EXPECT_EQ(pt.y + 4, dlgwork.rcSample.top);
    EXPECT_EQ(84, dlgwork.rcSample.right);
    EXPECT_EQ(dlgwork.rcSample.top + 16, dlgwork.rcSample.bottom);
    EXPECT_EQ(4, dlgwork.rcMesh.left);
    EXPECT_EQ(dlgwork.rcSample.bottom + 4, dlgwork.rcMesh.top);

    // A client area 600 pixels wide with 150 pixels below the mesh's top:
    // the smaller of 596 / 80 = 7 and 150 / 16 = 9.
    SetClientSize(600, dlgwork.rcMesh.top + 150);
    PreviewLayout(&dlgwork);
    EXPECT_EQ(7, dlgwork.nZoom);
    EXPECT_EQ(4 + 80 * 7, dlgwork.rcMesh.right);
    EXPECT_EQ(dlgwork.rcMesh.top + 16 * 7, dlgwork.rcMesh.bottom);
    EXPECT_EQ(4, dlgwork.rcInvalid.left);
    EXPECT_EQ(dlgwork.rcSample.top, dlgwork.rcInvalid.top);
    EXPECT_EQ(600, dlgwork.rcInvalid.right);
    EXPECT_EQ(dlgwork.rcMesh.top + 150, dlgwork.rcInvalid.bottom);

    // Too small for one screen pixel per bitmap pixel: zoom 1, reaching
    // beyond the client area.
    SetClientSize(50, dlgwork.rcMesh.top + 150);
    PreviewLayout(&dlgwork);
    EXPECT_EQ(1, dlgwork.nZoom);
    EXPECT_EQ(84, dlgwork.rcMesh.right);

    // A sample shorter than 4 bytes is laid out 4 characters wide.
    strcpy(dlgwork.szSample, "ab");
    PreviewLayout(&dlgwork);
    EXPECT_EQ(32, dlgwork.nSampleWidth);

    // My Height with top 2, ascent 12, descent 3 and a font 20 high.
    dlgwork.bMyHeight = 1;
    dlgwork.nMyTop = 2;
    dlgwork.nMyAscent = 12;
    dlgwork.nMyDescent = 3;
    dlgwork.fcwork.tm.tmHeight = 20;
    PreviewLayout(&dlgwork);
    EXPECT_EQ(20, dlgwork.nSampleHeight);
    EXPECT_EQ(0, dlgwork.nSampleShift);
    dlgwork.nMyTop = -32768;
    PreviewLayout(&dlgwork);
    EXPECT_EQ(32767, dlgwork.nSampleShift) << "kept within 16 bits";
}

DIALOG_TEST(Preview, DegenerateMetricsAndPitchEndThePaint) {
    ASSERT_NE(nullptr, dlgtest::OpenDialog());
    dlgtest::Advance(600);
    ASSERT_EQ(1, dlgwork.bValid);

    // A font with no average width or no height: zoom 1, nothing divides
    // by zero, and the paint ends.
    dlgwork.fcwork.tm.tmAveCharWidth = 0;
    PreviewLayout(&dlgwork);
    EXPECT_EQ(0, dlgwork.nSampleWidth);
    EXPECT_EQ(1, dlgwork.nZoom);
    dlgwork.fcwork.tm.tmAveCharWidth = 8;
    dlgwork.fcwork.tm.tmHeight = 0;
    dlgwork.bMyHeight = 0;
    PreviewLayout(&dlgwork);
    EXPECT_EQ(0, dlgwork.nSampleHeight);
    EXPECT_EQ(1, dlgwork.nZoom);
    InvalidateRect(hWndRoot, nullptr, TRUE);
    dlgtest::Pump();

    // A fixed pitch below 1 (a font chosen after an invalid pitch): no cell
    // lines, and the paint ends.
    dlgwork.FromDlgBoxToDlgWork();
    dlgwork.nFixedPitch = 0;
    InvalidateRect(hWndRoot, nullptr, TRUE);
    dlgtest::Pump();
    dlgwork.nFixedPitch = -5;
    InvalidateRect(hWndRoot, nullptr, TRUE);
    dlgtest::Pump();

    // A sample of 256 wide characters at width 255 stays within 16 bits.
    std::string sLong(256, 'W');
    dlgtest::SetItemText(IDC_XDOTS, "255");
    SendDlgItemMessage(dlgwork.hDlg, IDC_SAMPLE, WM_SETTEXT, 0, (LPARAM)sLong.c_str());
    ASSERT_EQ(1, dlgwork.FromDlgBoxToDlgWork());
    EXPECT_EQ(256, (int)strlen(dlgwork.szSample));
    EXPECT_GT(dlgwork.nSampleWidth, 0);
    EXPECT_GT(dlgwork.rcMesh.right, dlgwork.rcMesh.left);
    InvalidateRect(hWndRoot, nullptr, TRUE);
    dlgtest::Pump();
}

DIALOG_TEST(Preview, LowestTopStartsTheBandsOnTheMeshsFirstRow) {
    // Top -32768: the blank rows above the bitmap are more than the 16-bit
    // shift holds, yet the first band still starts on preview row 0, so no
    // grid line lies above the enlarged view.
    OpenOnIpaGothic();
    ASSERT_TRUE(dlgtest::Retype(IDC_MYTOP, "-32768"));
    ASSERT_TRUE(dlgtest::Retype(IDC_MYASCENT, "14"));
    ASSERT_TRUE(dlgtest::Retype(IDC_MYDESCENT, "4"));
    dlgtest::Advance(1000);
    ASSERT_EQ(1, dlgwork.bValid);
    ASSERT_EQ(-32768, dlgwork.nMyTop);
    ASSERT_GE(dlgwork.nZoom, 2);
    const gdi::Surface* pSurface = headless::Surface(hWndRoot);
    ASSERT_NE(nullptr, pSurface);
    int nGreenAbove = 0;
    for (int y = dlgwork.rcSample.top; y < dlgwork.rcMesh.top; y++)
        for (int x = dlgwork.rcMesh.left; x < dlgwork.rcMesh.right && x < pSurface->nWidth; x++)
            if ((pSurface->aPixels[(size_t)y * pSurface->nWidth + x] & 0xFFFFFF) == 0x008000) nGreenAbove++;
    EXPECT_EQ(0, nGreenAbove) << "a green grid line above the enlarged view";
    // The ascent band does start on the mesh's first row.
    EXPECT_EQ(0x008000u,
              pSurface->aPixels[(size_t)dlgwork.rcMesh.top * pSurface->nWidth + dlgwork.rcMesh.left + 1] & 0xFFFFFF);
}
