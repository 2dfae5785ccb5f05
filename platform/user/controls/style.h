// The platform's one look (light grey faces, bevels, black text): every
// piece of a control's picture as a function of a rectangle and a few
// flags. The control procedures decide the state and call these.
#pragma once
#include "win16.h"

#include <string>

namespace user::style {

// Solid rectangle and one-pixel frame in a colour.
void FillSolid(HDC hdc, const RECT& rc, COLORREF clr);
void FrameSolid(HDC hdc, const RECT& rc, COLORREF clr);

// A push button: black frame with clipped corners (twice as thick for the
// default button), raised bevel, or sunken when pressed. Returns the face
// inside the bevel, where the caption goes (shifted by one when pressed).
RECT DrawPushButton(HDC hdc, const RECT& rc, bool bPressed, bool bDefault);

// The dotted focus rectangle.
void DrawFocusRect(HDC hdc, const RECT& rc);

// The square of a check box: white box, black frame, a cross when
// checked, grey when pressed or disabled.
void DrawCheckBox(HDC hdc, const RECT& rcBox, bool bChecked, bool bPressed, bool bDisabled);

// A menu entry's check mark (a tick) centred in the rectangle.
void DrawMenuCheck(HDC hdc, const RECT& rc, COLORREF clr);

enum class Arrow { Up, Down };
// A solid triangle centred in the rectangle; grey when disabled.
void DrawArrow(HDC hdc, const RECT& rc, Arrow arrow, bool bDisabled);
// A raised (or pressed) square button with an arrow: scroll bar ends.
void DrawArrowButton(HDC hdc, const RECT& rc, Arrow arrow, bool bPressed, bool bDisabled);
// The combo box's drop-down button: raised square, arrow over a bar (grey
// when disabled).
void DrawDropButton(HDC hdc, const RECT& rc, bool bPressed, bool bDisabled);

// A vertical scroll bar: arrow buttons at both ends, grey track, raised
// thumb at rcThumb (an empty rcThumb draws none).
void DrawVScrollBar(HDC hdc, const RECT& rc, const RECT& rcThumb, bool bUpPressed, bool bDownPressed, bool bDisabled);

// Text with "&" mnemonics: "&x" draws x underlined, "&&" one "&". With
// bPrefix false the text is drawn as it is. The DC's font and text colour
// are used; the background stays.
void DrawMnemonicText(HDC hdc, int x, int y, const std::string& sText, bool bPrefix);
// The text without its "&" marks (what DrawMnemonicText shows).
std::string StripMnemonic(const std::string& sText, bool bPrefix);

}  // namespace user::style
