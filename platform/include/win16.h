// win16.h: the Windows 3.x style API that the program is written against.
//
// The program includes this header and the C library only. Types keep the
// Win16 widths where records and messages depend on them: records use 16-bit
// integers, WPARAM is 16 bits, LPARAM 32 bits. Handles are ids into the
// platform's tables; a stale or foreign handle makes a call fail harmlessly.
//
// Sections: 1 basic types and records, 2 KERNEL, 3 GDI, 4 USER,
// 5 the DOS C library.
#pragma once

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// ---------------------------------------------------------------------------
// 1. Basic types and records
// ---------------------------------------------------------------------------

#define FAR
#define NEAR
#define PASCAL
#define WINAPI
#define CALLBACK
#define EXPORT

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef int16_t BOOL;
typedef uint16_t UINT;
typedef WORD WPARAM;
// LPARAM holds 32-bit values as Win16 does (LOWORD/HIWORD, MAKELPARAM), and
// it is pointer-wide so that messages can carry the addresses of strings and
// records (CB_ADDSTRING, WM_SETTEXT, WM_GETTEXT) on a 64-bit host.
typedef intptr_t LPARAM;
typedef LONG LRESULT;
typedef DWORD COLORREF;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef BYTE* LPBYTE;
typedef void* LPVOID;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

#define LOWORD(l) ((WORD)((DWORD)(l)&0xFFFF))
#define HIWORD(l) ((WORD)(((DWORD)(l) >> 16) & 0xFFFF))
#define LOBYTE(w) ((BYTE)((w)&0xFF))
#define HIBYTE(w) ((BYTE)(((WORD)(w) >> 8) & 0xFF))
#define MAKELONG(lo, hi) ((LONG)(((DWORD)(WORD)(lo)) | (((DWORD)(WORD)(hi)) << 16)))
#define MAKELPARAM(lo, hi) MAKELONG(lo, hi)
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r)) | ((WORD)((BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(c) ((BYTE)(c))
#define GetGValue(c) ((BYTE)((c) >> 8))
#define GetBValue(c) ((BYTE)((c) >> 16))

#define DECLARE_HANDLE(name) \
    struct name##__ {        \
        int unused;          \
    };                       \
    typedef struct name##__* name
DECLARE_HANDLE(HWND);
DECLARE_HANDLE(HDC);
DECLARE_HANDLE(HFONT);
DECLARE_HANDLE(HBITMAP);
DECLARE_HANDLE(HPEN);
DECLARE_HANDLE(HBRUSH);
DECLARE_HANDLE(HICON);
DECLARE_HANDLE(HCURSOR);
DECLARE_HANDLE(HINSTANCE);
DECLARE_HANDLE(HMENU);
DECLARE_HANDLE(HGLOBAL);
typedef void* HGDIOBJ;
typedef HINSTANCE HMODULE;

typedef struct tagRECT {
    short left, top, right, bottom;
} RECT;
typedef RECT* LPRECT;
typedef struct tagPOINT {
    short x, y;
} POINT;
typedef POINT* LPPOINT;

#define LF_FACESIZE 32
typedef struct tagLOGFONT {
    short lfHeight;
    short lfWidth;
    short lfEscapement;
    short lfOrientation;
    short lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
} LOGFONT;
typedef LOGFONT* LPLOGFONT;

typedef struct tagTEXTMETRIC {
    short tmHeight;
    short tmAscent;
    short tmDescent;
    short tmInternalLeading;
    short tmExternalLeading;
    short tmAveCharWidth;
    short tmMaxCharWidth;
    short tmWeight;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
    short tmOverhang;
    short tmDigitizedAspectX;
    short tmDigitizedAspectY;
} TEXTMETRIC;
typedef TEXTMETRIC* LPTEXTMETRIC;

// Reported by EnumFontFamilies for TrueType families: TEXTMETRIC first.
typedef struct tagNEWTEXTMETRIC {
    TEXTMETRIC tm;
    DWORD ntmFlags;
    UINT ntmSizeEM;
    UINT ntmCellHeight;
    UINT ntmAvgWidth;
} NEWTEXTMETRIC;

typedef struct tagBITMAP {
    short bmType;
    short bmWidth;
    short bmHeight;
    short bmWidthBytes;
    BYTE bmPlanes;
    BYTE bmBitsPixel;
    void* bmBits;
} BITMAP;

typedef struct tagMSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
} MSG;
typedef MSG* LPMSG;

typedef struct tagPAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[16];
} PAINTSTRUCT;

// Callbacks. MakeProcInstance takes and gives FARPROC; callers cast.
typedef void (*FARPROC)();
typedef BOOL(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);
typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void(CALLBACK* TIMERPROC)(HWND, UINT, UINT, DWORD);
typedef int(CALLBACK* FONTENUMPROC)(const LOGFONT*, const TEXTMETRIC*, int, LPARAM);

#define MAKEINTRESOURCE(i) ((LPCSTR)(uintptr_t)(WORD)(i))
#define IS_INTRESOURCE(p) (((uintptr_t)(p) >> 16) == 0)

// The program's entry point, called by the host once the platform is up.
int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow);

// ---------------------------------------------------------------------------
// 2. KERNEL
// ---------------------------------------------------------------------------

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

// A block of dwBytes, or null when it cannot be had (also for 0 bytes).
HGLOBAL GlobalAlloc(UINT fuFlags, DWORD dwBytes);
// The block's address; null for a stale handle.
void* GlobalLock(HGLOBAL hglb);
// The handle of a block from its locked address; null when unknown.
HGLOBAL GlobalHandle(const void* pvMem);
BOOL GlobalUnlock(HGLOBAL hglb);
// Null on success, the handle itself when it was not freed.
HGLOBAL GlobalFree(HGLOBAL hglb);

// A null source reads as ""; a null destination does nothing (result null).
LPSTR lstrcpy(LPSTR lpszDest, LPCSTR lpszSrc);
LPSTR lstrcat(LPSTR lpszDest, LPCSTR lpszSrc);
// -1, 0 or 1: exact comparison of the bytes as unsigned values.
int lstrcmp(LPCSTR lpsz1, LPCSTR lpsz2);
// As lstrcmp with ASCII letters folded (Shift-JIS trail bytes kept).
int lstrcmpi(LPCSTR lpsz1, LPCSTR lpsz2);
int lstrlen(LPCSTR lpsz);
// Code page 932 text: the character after the one at lpsz, two bytes on for
// a lead byte (0x81-0x9F, 0xE0-0xFC) with a valid trail byte (0x40-0x7E,
// 0x80-0xFC), else one; lpsz itself at the terminating NUL (and for null).
LPSTR AnsiNext(LPCSTR lpsz);
// The Shift-JIS pair (lead byte high, trail byte low) of a JIS X 0208 code
// (row high, column low, each 0x21 to 0x7E); 0 outside that square. The
// platform's one rule between the two, which its code page uses too.
WORD JisToShiftJis(WORD wJis);

// The DOS form of the executable's path, copied up to cbFileName - 1 bytes.
// Never cut inside the directory: when the path would not fit (or its
// directory would not fit an 80-byte settings path), the directory gets a
// drive letter of its own and the result is "y:\<name>".
int GetModuleFileName(HINSTANCE hInst, LPSTR lpszFileName, int cbFileName);

// Settings files: sections in brackets, key=value lines, CR LF; names are
// DOS paths. A missing file, section or key gives the default. The integer
// is an optional sign and decimal digits, kept to 16 bits: "-5" reads as
// 0xFFFB ((int)(short) gives -5), text without digits as 0.
UINT GetPrivateProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault, LPCSTR lpszFileName);
int GetPrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault, LPSTR lpszReturnBuffer,
                            int cbReturnBuffer, LPCSTR lpszFileName);
// Creates the file, section or key as needed and keeps all other lines; a
// null string removes the key, a null entry the section. The file is
// replaced whole (temporary file and rename); FALSE when it cannot be written.
BOOL WritePrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszString, LPCSTR lpszFileName);

FARPROC MakeProcInstance(FARPROC lpProc, HINSTANCE hinst);
void FreeProcInstance(FARPROC lpProc);

// ---------------------------------------------------------------------------
// 3. GDI
// ---------------------------------------------------------------------------

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define SHIFTJIS_CHARSET 128
#define OEM_CHARSET 255

#define OUT_DEFAULT_PRECIS 0
#define OUT_STRING_PRECIS 1
#define OUT_CHARACTER_PRECIS 2
#define OUT_STROKE_PRECIS 3
#define OUT_TT_PRECIS 4
#define OUT_DEVICE_PRECIS 5
#define OUT_RASTER_PRECIS 6
#define OUT_TT_ONLY_PRECIS 7
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2

#define DEFAULT_PITCH 0x00
#define FIXED_PITCH 0x01
#define VARIABLE_PITCH 0x02
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50

#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_HEAVY 900

// tmPitchAndFamily bits: note that bit 0 set means VARIABLE pitch.
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04
#define TMPF_DEVICE 0x08

// Font types of EnumFontFamilies.
#define RASTER_FONTTYPE 0x0001
#define DEVICE_FONTTYPE 0x0002
#define TRUETYPE_FONTTYPE 0x0004

#define BLACKNESS 0x00000042L
#define WHITENESS 0x00FF0062L
#define PATCOPY 0x00F00021L
#define DSTINVERT 0x00550009L
#define SRCCOPY 0x00CC0020L
#define NOTSRCCOPY 0x00330008L

#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_NULL 5

#define TRANSPARENT 1
#define OPAQUE 2

#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define SYSTEM_FONT 13

#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define HORZRES 8
#define VERTRES 10

#define CLR_INVALID 0xFFFFFFFFu

int EnumFontFamilies(HDC hdc, LPCSTR lpszFamily, FONTENUMPROC lpEnumProc, LPARAM lParam);
HFONT CreateFontIndirect(const LOGFONT* lplf);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ hgdiobj);
BOOL DeleteObject(HGDIOBJ hgdiobj);
HGDIOBJ GetStockObject(int fnObject);
int GetObject(HGDIOBJ hgdiobj, int cbBuffer, void* lpvObject);
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* lptm);
int GetTextFace(HDC hdc, int cbBuffer, LPSTR lpszFace);
// The bytes of a TrueType table of the DC's font (dwTable: its tag as the
// bytes lie in memory, e.g. 'name' is 0x656D616E; 0: the whole file) from
// dwOffset: the count copied into lpvBuffer (cbData at most), or the size
// from dwOffset with no buffer; GDI_ERROR for a font without the table.
#define GDI_ERROR 0xFFFFFFFFul
DWORD GetFontData(HDC hdc, DWORD dwTable, DWORD dwOffset, void* lpvBuffer, DWORD cbData);
int GetDeviceCaps(HDC hdc, int iCapability);

HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
HBITMAP CreateBitmap(int nWidth, int nHeight, UINT cbPlanes, UINT cbBits, const void* lpvBits);
LONG GetBitmapBits(HBITMAP hbm, LONG cbBuffer, void* lpvBits);

COLORREF SetBkColor(HDC hdc, COLORREF clrref);
COLORREF SetTextColor(HDC hdc, COLORREF clrref);
int SetBkMode(HDC hdc, int fnBkMode);
BOOL PatBlt(HDC hdc, int nLeft, int nTop, int nWidth, int nHeight, DWORD fdwRop);
BOOL BitBlt(HDC hdcDest, int nXDest, int nYDest, int nWidth, int nHeight, HDC hdcSrc, int nXSrc, int nYSrc,
            DWORD fdwRop);
int SetTextJustification(HDC hdc, int nExtraSpace, int cBreakChars);
DWORD GetTextExtent(HDC hdc, LPCSTR lpszString, int cbString);
BOOL TextOut(HDC hdc, int nXStart, int nYStart, LPCSTR lpszString, int cbString);
// Unicode beside the code pages: the code points the DC's font maps, as
// ascending ranges (the count of ranges; at most cRanges copied, none
// without a buffer; 0 for a font whose cmap is not Unicode), and one code
// point measured (as GetTextExtent; 0 when the font does not map it) and
// drawn (as TextOut; FALSE, nothing drawn, when it does not map it).
typedef struct tagUNICODERANGE {
    DWORD dwFirst;
    DWORD dwLast;
} UNICODERANGE;
int GetFontUnicodeRanges(HDC hdc, UNICODERANGE* lpRanges, int cRanges);
// The code points the DC's font maps will be asked for in order later on:
// they are rendered ahead meanwhile, behind any drawing in code-page order.
// FALSE when nothing is rendered ahead (one processor, no Unicode cmap).
BOOL PrepareCodePoints(HDC hdc);
DWORD GetCodePointExtent(HDC hdc, DWORD dwCodePoint);
// The box of a code point's ink as CodePointOut draws it at (0, 0): from
// the pen's left and the cell's top, right and bottom exclusive; FALSE for
// a code point the font does not map or a glyph without ink.
BOOL GetCodePointInkBox(HDC hdc, DWORD dwCodePoint, RECT* lprcInk);
BOOL CodePointOut(HDC hdc, int nXStart, int nYStart, DWORD dwCodePoint);
COLORREF GetPixel(HDC hdc, int nXPos, int nYPos);
COLORREF SetPixel(HDC hdc, int nXPos, int nYPos, COLORREF clrref);

HPEN CreatePen(int fnPenStyle, int nWidth, COLORREF clrref);
HBRUSH CreateSolidBrush(COLORREF clrref);
DWORD MoveTo(HDC hdc, int nXPos, int nYPos);
BOOL LineTo(HDC hdc, int nXEnd, int nYEnd);
BOOL Rectangle(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect);
int IntersectClipRect(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect);

// ---------------------------------------------------------------------------
// 4. USER
// ---------------------------------------------------------------------------

#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SHOWWINDOW 0x0018
#define WM_SETCURSOR 0x0020
#define WM_NEXTDLGCTL 0x0028
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_GETDLGCODE 0x0087
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_MOUSEWHEEL 0x020A
#define WM_CUT 0x0300
#define WM_COPY 0x0301
#define WM_PASTE 0x0302
#define WM_CLEAR 0x0303
#define WM_USER 0x0400

// Notification codes in the high word of WM_COMMAND's lParam.
#define BN_CLICKED 0
#define CBN_SELCHANGE 1
#define CBN_DBLCLK 2
#define CBN_SETFOCUS 3
#define CBN_KILLFOCUS 4
#define CBN_EDITCHANGE 5
#define CBN_EDITUPDATE 6
#define CBN_DROPDOWN 7
#define CBN_CLOSEUP 8
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EN_MAXTEXT 0x0501

// Window styles.
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L

#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L

#define SS_LEFT 0x00L
#define SS_CENTER 0x01L
#define SS_RIGHT 0x02L
#define SS_ICON 0x03L
#define SS_NOPREFIX 0x80L

#define BS_PUSHBUTTON 0x00L
#define BS_DEFPUSHBUTTON 0x01L
#define BS_CHECKBOX 0x02L
#define BS_AUTOCHECKBOX 0x03L
#define BS_RADIOBUTTON 0x04L
#define BS_GROUPBOX 0x07L
#define BS_AUTORADIOBUTTON 0x09L

#define ES_LEFT 0x0000L
#define ES_CENTER 0x0001L
#define ES_RIGHT 0x0002L
#define ES_MULTILINE 0x0004L
#define ES_UPPERCASE 0x0008L
#define ES_LOWERCASE 0x0010L
#define ES_PASSWORD 0x0020L
#define ES_AUTOVSCROLL 0x0040L
#define ES_AUTOHSCROLL 0x0080L
#define ES_NOHIDESEL 0x0100L
#define ES_OEMCONVERT 0x0400L
#define ES_READONLY 0x0800L

#define CBS_SIMPLE 0x0001L
#define CBS_DROPDOWN 0x0002L
#define CBS_DROPDOWNLIST 0x0003L
#define CBS_AUTOHSCROLL 0x0040L
#define CBS_OEMCONVERT 0x0080L
#define CBS_SORT 0x0100L
#define CBS_HASSTRINGS 0x0200L
#define CBS_NOINTEGRALHEIGHT 0x0400L

// Button messages.
#define BM_GETCHECK (WM_USER + 0)
#define BM_SETCHECK (WM_USER + 1)
#define BM_GETSTATE (WM_USER + 2)
#define BM_SETSTATE (WM_USER + 3)
#define BM_SETSTYLE (WM_USER + 4)
#define BST_UNCHECKED 0
#define BST_CHECKED 1

// Edit messages.
#define EM_GETSEL (WM_USER + 0)
#define EM_SETSEL (WM_USER + 1)
#define EM_GETRECT (WM_USER + 2)
#define EM_LINESCROLL (WM_USER + 6)
#define EM_GETMODIFY (WM_USER + 8)
#define EM_SETMODIFY (WM_USER + 9)
#define EM_GETLINECOUNT (WM_USER + 10)
#define EM_LINEINDEX (WM_USER + 11)
#define EM_LINELENGTH (WM_USER + 17)
#define EM_REPLACESEL (WM_USER + 18)
#define EM_GETLINE (WM_USER + 20)
#define EM_LIMITTEXT (WM_USER + 21)
#define EM_CANUNDO (WM_USER + 22)
#define EM_GETFIRSTVISIBLELINE (WM_USER + 30)
#define EM_SETREADONLY (WM_USER + 31)

// Combo box messages.
#define CB_GETEDITSEL (WM_USER + 0)
#define CB_LIMITTEXT (WM_USER + 1)
#define CB_SETEDITSEL (WM_USER + 2)
#define CB_ADDSTRING (WM_USER + 3)
#define CB_DELETESTRING (WM_USER + 4)
#define CB_GETCOUNT (WM_USER + 6)
#define CB_GETCURSEL (WM_USER + 7)
#define CB_GETLBTEXT (WM_USER + 8)
#define CB_GETLBTEXTLEN (WM_USER + 9)
#define CB_INSERTSTRING (WM_USER + 10)
#define CB_RESETCONTENT (WM_USER + 11)
#define CB_FINDSTRING (WM_USER + 12)
#define CB_SELECTSTRING (WM_USER + 13)
#define CB_SETCURSEL (WM_USER + 14)
#define CB_SHOWDROPDOWN (WM_USER + 15)
#define CB_GETITEMDATA (WM_USER + 16)
#define CB_SETITEMDATA (WM_USER + 17)
#define CB_GETDROPPEDCONTROLRECT (WM_USER + 18)
#define CB_GETDROPPEDSTATE (WM_USER + 23)
#define CB_OKAY 0
#define CB_ERR (-1)
#define CB_ERRSPACE (-2)
// The drop-down list of a combo box answers as a list box does.
#define LB_GETITEMRECT (WM_USER + 25)
#define LB_ERR (-1)

// Message boxes.
#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_YESNOCANCEL 0x0003
#define MB_YESNO 0x0004
#define MB_ICONHAND 0x0010
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONQUESTION 0x0020
#define MB_ICONEXCLAMATION 0x0030
#define MB_ICONINFORMATION 0x0040
#define MB_TYPEMASK 0x000F
#define MB_ICONMASK 0x00F0

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWNA 8
#define SW_RESTORE 9

#define MF_STRING 0x0000
#define MF_GRAYED 0x0001
#define MF_SEPARATOR 0x0800
#define MF_UNCHECKED 0x0000
#define MF_CHECKED 0x0008
#define MF_BYCOMMAND 0x0000

#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_CLOSE 0xF060
#define SC_RESTORE 0xF120

#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001

#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDI_APPLICATION MAKEINTRESOURCE(32512)

// Dialog codes of WM_GETDLGCODE.
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// Virtual keys.
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_F4 0x73

// Windows, messages, painting.
HWND CreateDialog(HINSTANCE hinst, LPCSTR lpszDlgTemp, HWND hwndOwner, DLGPROC dlgprc);
int DialogBox(HINSTANCE hinst, LPCSTR lpszDlgTemp, HWND hwndOwner, DLGPROC dlgprc);
void EndDialog(HWND hwndDlg, int nResult);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL PeekMessage(MSG* lpmsg, HWND hwnd, UINT uFilterFirst, UINT uFilterLast, UINT fuRemove);
BOOL GetMessage(MSG* lpmsg, HWND hwnd, UINT uFilterFirst, UINT uFilterLast);
// Sleeps until input, a due timer or a posted message arrives; never spins.
void WaitMessage(void);
BOOL IsDialogMessage(HWND hwndDlg, MSG* lpmsg);
BOOL TranslateMessage(const MSG* lpmsg);
LONG DispatchMessage(const MSG* lpmsg);
BOOL PostMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int nExitCode);
LRESULT DefWindowProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

LRESULT SendDlgItemMessage(HWND hwndDlg, int idDlgItem, UINT uMsg, WPARAM wParam, LPARAM lParam);
HWND GetDlgItem(HWND hwndDlg, int idControl);
int GetDlgCtrlID(HWND hwnd);
UINT GetDlgItemInt(HWND hwndDlg, int idControl, BOOL* lpfTranslated, BOOL fSigned);
void SetDlgItemInt(HWND hwndDlg, int idControl, UINT uValue, BOOL fSigned);
int GetDlgItemText(HWND hwndDlg, int idControl, LPSTR lpsz, int cbMax);
void SetDlgItemText(HWND hwndDlg, int idControl, LPCSTR lpsz);
void CheckDlgButton(HWND hwndDlg, int idButton, UINT uCheck);
UINT IsDlgButtonChecked(HWND hwndDlg, int idButton);

void SetWindowText(HWND hwnd, LPCSTR lpsz);
int GetWindowText(HWND hwnd, LPSTR lpsz, int cbMax);
int GetWindowTextLength(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL fEnable);
BOOL IsWindowEnabled(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
#define GWL_STYLE (-16)
// The window's style for GWL_STYLE; 0 for another index or a stale window.
LONG GetWindowLong(HWND hwnd, int nIndex);
HWND SetFocus(HWND hwnd);
HWND GetFocus(void);
HWND GetParent(HWND hwnd);

UINT SetTimer(HWND hwnd, UINT idTimer, UINT uTimeout, TIMERPROC tmprc);
BOOL KillTimer(HWND hwnd, UINT idTimer);

int MessageBox(HWND hwndParent, LPCSTR lpszText, LPCSTR lpszTitle, UINT fuStyle);

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* lpps);
void EndPaint(HWND hwnd, const PAINTSTRUCT* lpps);
void InvalidateRect(HWND hwnd, const RECT* lprc, BOOL fErase);
void UpdateWindow(HWND hwnd);
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
int FillRect(HDC hdc, const RECT* lprc, HBRUSH hbr);

BOOL IsIconic(HWND hwnd);
BOOL DrawIcon(HDC hdc, int x, int y, HICON hicon);
HICON LoadIcon(HINSTANCE hinst, LPCSTR pszIcon);
HCURSOR LoadCursor(HINSTANCE hinst, LPCSTR pszCursor);
HCURSOR SetCursor(HCURSOR hcur);

// Screen coordinates. A top-level window's surface is its client area; its
// window rectangle adds a nominal frame of 3 pixels and, with WS_CAPTION, a
// caption of 18 pixels, and MoveWindow takes such a rectangle.
void GetWindowRect(HWND hwnd, RECT* lprc);
void GetClientRect(HWND hwnd, RECT* lprc);
void ScreenToClient(HWND hwnd, POINT* lppt);
void ClientToScreen(HWND hwnd, POINT* lppt);
void MoveWindow(HWND hwnd, int nLeft, int nTop, int nWidth, int nHeight, BOOL fRepaint);
BOOL ShowWindow(HWND hwnd, int nCmdShow);

// The platform draws a dialog's system menu itself: Alt+Space or a right
// click on the dialog's background opens it; its entries (Restore, Move,
// Minimize, Close and those appended) arrive as WM_SYSCOMMAND.
HMENU GetSystemMenu(HWND hwnd, BOOL fRevert);
BOOL AppendMenu(HMENU hmenu, UINT fuFlags, UINT idNewItem, LPCSTR lpszNewItem);
// Sets (MF_CHECKED) or clears (MF_UNCHECKED) the check mark of the entry
// with command idItem; returns its previous state, or (DWORD)-1 when the
// menu has no such entry. A checked entry is drawn with a tick.
DWORD CheckMenuItem(HMENU hmenu, UINT idItem, UINT fuCheck);

// Mouse message key flags (wParam of WM_MOUSEMOVE and the button messages).
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

#define MB_ICONASTERISK MB_ICONINFORMATION
#define SC_MAXIMIZE 0xF030

// The top bit set when the key was down at the input message last
// retrieved (VK_SHIFT, VK_CONTROL, VK_MENU); 0 for other keys.
short GetKeyState(int nVirtKey);
void MessageBeep(UINT uType);

// The next (or previous) WS_TABSTOP control of a dialog, wrapping; hwndCtrl
// null starts at the first. Null when the dialog has none.
HWND GetNextDlgTabItem(HWND hwndDlg, HWND hwndCtrl, BOOL fPrevious);
// The next (or previous) control of hwndCtrl's WS_GROUP group, wrapping.
HWND GetNextDlgGroupItem(HWND hwndDlg, HWND hwndCtrl, BOOL fPrevious);
BOOL IsChild(HWND hwndParent, HWND hwnd);
// The top-level window holding the focus, or null.
HWND GetActiveWindow(void);

// Rectangle helpers. Each returns FALSE for a null rectangle.
BOOL SetRect(RECT* lprc, int nLeft, int nTop, int nRight, int nBottom);
BOOL SetRectEmpty(RECT* lprc);
BOOL CopyRect(RECT* lprcDst, const RECT* lprcSrc);
BOOL IsRectEmpty(const RECT* lprc);
// TRUE when the point lies inside: left and top included, right and bottom not.
BOOL PtInRect(const RECT* lprc, POINT pt);
BOOL OffsetRect(RECT* lprc, int dx, int dy);
BOOL InflateRect(RECT* lprc, int dx, int dy);
// The overlap (TRUE) or an empty rectangle (FALSE).
BOOL IntersectRect(RECT* lprcDst, const RECT* lprc1, const RECT* lprc2);

// ---------------------------------------------------------------------------
// 5. The DOS C library
// ---------------------------------------------------------------------------

#define _MAX_PATH 260
#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256

// Splits a DOS path into drive ("c:"), directory (with its closing
// back-slash), name and extension (with its full stop). Each output may be
// null; each is cut to its _MAX_ size less one.
void _splitpath(const char* pszPath, char* pszDrive, char* pszDir, char* pszFname, char* pszExt);

// fopen on a DOS path (drive letters, back-slashes, case-insensitive
// components). Without 'b' in the mode the stream is in text mode and every
// "\n" written reaches the file as CR LF. The result is an ordinary stream
// for fprintf, fputs, fclose and the rest of stdio; write errors (a full
// disk) surface as stdio reports them, and fclose of a stream whose write
// failed returns EOF. Null for a bad mode, drive or path.
// Mode "w" never truncates the file in place: the name keeps its earlier
// file until fclose has written, synced and closed the new one without
// error, and then gets it as a new entry (a link of that name is replaced,
// not followed). A stream that fails, that is dropped with DosFdiscard, or
// whose process is ended by a signal leaves the earlier file as it was.
// A name that is a directory, a FIFO or a device cannot be opened with "w".
FILE* DosFopen(const char* pszDosPath, const char* pszMode);
// The program's own files (their targets define TOBAXIL_DOS_FOPEN) call it
// as fopen, as a DOS program's C library would have it; the platform, the
// front ends and the tests keep the host's fopen.
#ifdef TOBAXIL_DOS_FOPEN
#define fopen DosFopen
#endif
// Closes a stream without keeping what it wrote: for mode "w" the name keeps
// its earlier file (or stays absent); other streams are simply closed.
int DosFdiscard(FILE* fp);

// The native path of a DOS path, for handing to programs of the host (the
// field's font tools): UTF-8, slashes. FALSE (pszNative empty) for a bad
// drive or path, or when the result needs cbNative bytes or more.
BOOL DosNativePath(const char* pszDosPath, char* pszNative, int cbNative);
