// The data types and numeric constants of the 16-bit platform that the saver's code is written
// against. Widths follow that platform: word-sized values are 16 bits, long values 32 bits, and
// every handle is a 16-bit number (0 means none), so a handle fits a message's word parameter.
// The values are the platform's documented numbers; where the saver stores or compares one, it
// must match exactly.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint16_t;   // the platform's unsigned int is 16 bits
using INT = std::int16_t;     // the platform's int is 16 bits
using LONG = std::int32_t;
using BOOL = std::int16_t;
using ATOM = WORD;
using WPARAM = WORD;
using LPARAM = LONG;
using LRESULT = LONG;
using LPSTR = char*;
using LPCSTR = const char*;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

// Handles. All are 16-bit numbers; 0 is "none".
using HANDLE = WORD;
using HWND = HANDLE;
using HINSTANCE = HANDLE;
using HMODULE = HANDLE;
using HGLOBAL = HANDLE;
using HLOCAL = HANDLE;
using HDC = HANDLE;
using HGDIOBJ = HANDLE;
using HBRUSH = HANDLE;
using HPALETTE = HANDLE;
using HFONT = HANDLE;
using HICON = HANDLE;
using HCURSOR = HANDLE;
using HMENU = HANDLE;
using HFILE = INT;

inline constexpr HFILE HFILE_ERROR = -1;

struct POINT {
  INT x;
  INT y;
};

struct RECT {
  INT left;
  INT top;
  INT right;
  INT bottom;
};

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};

// Procedures the platform calls.
//
// LPARAM keeps the platform's 32 bits, too few for a pointer here, so no message carries one:
// where the 16-bit platform put a pointer in lParam, the message carries 0 and the data travel
// beside it. SetWindowText stores the text before it sends WM_SETTEXT, and GetWindowText reads
// it back instead of sending WM_GETTEXT; WM_NCCREATE, WM_CREATE and WM_INITDIALOG carry no
// creation data. Hook procedures, whose lParam was a far pointer to a MSG, take a typed MSG*.
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);
using HOOKPROC = LRESULT (*)(INT code, WPARAM, MSG*);
using TIMERPROC = void (*)(HWND, UINT, UINT, DWORD);
using FARPROC = void (*)();
// The pen extension's registration entry, "RegisterPenApp".
using REGISTERPENAPPPROC = void (*)(WORD flags, BOOL do_register);

struct WNDCLASS {
  UINT style;
  WNDPROC lpfnWndProc;
  INT cbClsExtra;
  INT cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
};

// A resource named by number travels in a name pointer whose value is below 0x10000.
inline LPCSTR MAKEINTRESOURCE(WORD id) {
  return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(id));
}
inline bool IS_INTRESOURCE(LPCSTR name) {
  return reinterpret_cast<std::uintptr_t>(name) < 0x10000u;
}
inline WORD RESOURCE_ID(LPCSTR name) {
  return static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
}

inline constexpr WORD LOWORD(DWORD v) { return static_cast<WORD>(v & 0xFFFFu); }
inline constexpr WORD HIWORD(DWORD v) { return static_cast<WORD>(v >> 16); }
inline constexpr LONG MAKELONG(WORD low, WORD high) {
  return static_cast<LONG>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
inline constexpr LPARAM MAKELPARAM(WORD low, WORD high) { return MAKELONG(low, high); }

// ---- Bitmaps and palettes -------------------------------------------------------------------
// Laid out as in the BMP file format (little-endian, packed); code that reads them from a byte
// block copies the bytes rather than casting, since the block need not be aligned.
#pragma pack(push, 1)
struct RGBTRIPLE {
  BYTE rgbtBlue, rgbtGreen, rgbtRed;
};
struct RGBQUAD {
  BYTE rgbBlue, rgbGreen, rgbRed, rgbReserved;
};
struct BITMAPFILEHEADER {
  WORD bfType;
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  DWORD bfOffBits;
};
struct BITMAPCOREHEADER {
  DWORD bcSize;
  WORD bcWidth;
  WORD bcHeight;
  WORD bcPlanes;
  WORD bcBitCount;
};
struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
struct PALETTEENTRY {
  BYTE peRed, peGreen, peBlue, peFlags;
};
struct LOGPALETTE {
  WORD palVersion;
  WORD palNumEntries;
  PALETTEENTRY palPalEntry[1];  // palNumEntries entries follow in the same block
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14);
static_assert(sizeof(BITMAPCOREHEADER) == 12);
static_assert(sizeof(BITMAPINFOHEADER) == 40);

// A structure copied out of a byte block (which need not be aligned) that holds `size` bytes of
// it: the fields past them read 0, so a short info header (16 bytes and up) gives BI_RGB and no
// colour count of its own, as such a header means.
template <typename T>
T ReadPacked(const void* block, std::size_t size) {
  T value{};
  std::memcpy(&value, block, std::min(size, sizeof value));
  return value;
}

// A device-independent bitmap's description: a header (core or info) followed by its colour
// table. Handed to the drawing calls as an address; never dereferenced as this type.
struct BITMAPINFO;

inline constexpr DWORD BI_RGB = 0;
inline constexpr DWORD BI_RLE8 = 1;
inline constexpr DWORD BI_RLE4 = 2;
// 16 and 32 bits per pixel with the red, green and blue masks given: in the header from 52
// bytes up, else in three 32-bit values right behind it.
inline constexpr DWORD BI_BITFIELDS = 3;
// The smallest info header that holds the three masks itself, at bytes 40 to 51.
inline constexpr DWORD kHeaderWithBitFieldMasks = 52;

// ---- Window messages ------------------------------------------------------------------------
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_WININICHANGE = 0x001A;
inline constexpr UINT WM_ACTIVATEAPP = 0x001C;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_MOUSEACTIVATE = 0x0021;
inline constexpr UINT WM_GETMINMAXINFO = 0x0024;
inline constexpr UINT WM_NEXTDLGCTL = 0x0028;
inline constexpr UINT WM_DRAWITEM = 0x002B;
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_GETFONT = 0x0031;
inline constexpr UINT WM_NCCREATE = 0x0081;
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_NCCALCSIZE = 0x0083;
inline constexpr UINT WM_NCHITTEST = 0x0084;
inline constexpr UINT WM_NCPAINT = 0x0085;
inline constexpr UINT WM_NCACTIVATE = 0x0086;
inline constexpr UINT WM_GETDLGCODE = 0x0087;
inline constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
inline constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr UINT WM_NCLBUTTONUP = 0x00A2;
inline constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_SYSCHAR = 0x0106;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_INITMENU = 0x0116;
inline constexpr UINT WM_INITMENUPOPUP = 0x0117;
inline constexpr UINT WM_MENUSELECT = 0x011F;
inline constexpr UINT WM_ENTERIDLE = 0x0121;
inline constexpr UINT WM_CTLCOLOR = 0x0019;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
inline constexpr UINT WM_USER = 0x0400;

// Mouse-message key state (word parameter).
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;

// WM_ACTIVATE word parameter.
inline constexpr WPARAM WA_INACTIVE = 0;
inline constexpr WPARAM WA_ACTIVE = 1;
inline constexpr WPARAM WA_CLICKACTIVE = 2;

// ---- Control messages and notifications -----------------------------------------------------
inline constexpr UINT EM_GETSEL = WM_USER + 0;
inline constexpr UINT EM_SETSEL = WM_USER + 1;
inline constexpr UINT EM_LIMITTEXT = WM_USER + 21;  // 0x0415
inline constexpr UINT BM_GETCHECK = WM_USER + 0;
inline constexpr UINT BM_SETCHECK = WM_USER + 1;    // 0x0401
inline constexpr UINT BM_GETSTATE = WM_USER + 2;
inline constexpr UINT BM_SETSTATE = WM_USER + 3;
inline constexpr UINT BM_SETSTYLE = WM_USER + 4;
inline constexpr UINT STM_SETICON = WM_USER + 0;    // 0x0400
inline constexpr UINT STM_GETICON = WM_USER + 1;
inline constexpr UINT DM_GETDEFID = WM_USER + 0;
inline constexpr UINT DM_SETDEFID = WM_USER + 1;    // 0x0401
inline constexpr WORD DC_HASDEFID = 0x534B;

inline constexpr WORD BN_CLICKED = 0;
inline constexpr WORD EN_SETFOCUS = 0x0100;
inline constexpr WORD EN_KILLFOCUS = 0x0200;
inline constexpr WORD EN_CHANGE = 0x0300;
inline constexpr WORD EN_UPDATE = 0x0400;
inline constexpr WORD EN_MAXTEXT = 0x0501;

// WM_GETDLGCODE answers.
inline constexpr LRESULT DLGC_WANTARROWS = 0x0001;
inline constexpr LRESULT DLGC_WANTTAB = 0x0002;
inline constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
inline constexpr LRESULT DLGC_HASSETSEL = 0x0008;
inline constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
inline constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
inline constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
inline constexpr LRESULT DLGC_WANTCHARS = 0x0080;
inline constexpr LRESULT DLGC_STATIC = 0x0100;
inline constexpr LRESULT DLGC_BUTTON = 0x2000;

// ---- Window styles --------------------------------------------------------------------------
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
inline constexpr DWORD WS_MAXIMIZE = 0x01000000;
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_DLGFRAME = 0x00400000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;

inline constexpr DWORD DS_ABSALIGN = 0x01;
inline constexpr DWORD DS_SYSMODAL = 0x02;
inline constexpr DWORD DS_LOCALEDIT = 0x20;
inline constexpr DWORD DS_SETFONT = 0x40;
inline constexpr DWORD DS_MODALFRAME = 0x80;
inline constexpr DWORD DS_NOIDLEMSG = 0x100;

inline constexpr DWORD ES_LEFT = 0x0000;
inline constexpr DWORD ES_CENTER = 0x0001;
inline constexpr DWORD ES_RIGHT = 0x0002;
inline constexpr DWORD ES_MULTILINE = 0x0004;
inline constexpr DWORD ES_UPPERCASE = 0x0008;
inline constexpr DWORD ES_LOWERCASE = 0x0010;
inline constexpr DWORD ES_PASSWORD = 0x0020;
inline constexpr DWORD ES_AUTOVSCROLL = 0x0040;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;

inline constexpr DWORD BS_PUSHBUTTON = 0x00;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x01;
inline constexpr DWORD BS_CHECKBOX = 0x02;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x03;
inline constexpr DWORD BS_RADIOBUTTON = 0x04;
inline constexpr DWORD BS_3STATE = 0x05;
inline constexpr DWORD BS_AUTO3STATE = 0x06;
inline constexpr DWORD BS_GROUPBOX = 0x07;
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x09;
inline constexpr DWORD BS_LEFTTEXT = 0x20;
inline constexpr DWORD BS_TYPEMASK = 0x0F;  // the part of a button's style that is its type
// BM_GETSTATE: the check state (BM_GETCHECK) in the low bits, with these.
inline constexpr UINT BST_PUSHED = 0x0004;  // drawn pushed in
inline constexpr UINT BST_FOCUS = 0x0008;

inline constexpr DWORD SS_LEFT = 0x00;
inline constexpr DWORD SS_CENTER = 0x01;
inline constexpr DWORD SS_RIGHT = 0x02;
inline constexpr DWORD SS_ICON = 0x03;
inline constexpr DWORD SS_NOPREFIX = 0x80;

// Class styles.
inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;
inline constexpr UINT CS_DBLCLKS = 0x0008;
inline constexpr UINT CS_OWNDC = 0x0020;
inline constexpr UINT CS_SAVEBITS = 0x0800;

// GetWindowWord / GetWindowLong indices.
inline constexpr INT GWL_WNDPROC = -4;
inline constexpr INT GWW_HINSTANCE = -6;
inline constexpr INT GWW_HWNDPARENT = -8;
inline constexpr INT GWW_ID = -12;
inline constexpr INT GWL_STYLE = -16;
inline constexpr INT GWL_EXSTYLE = -20;

// ShowWindow commands.
inline constexpr INT SW_HIDE = 0;
inline constexpr INT SW_SHOWNORMAL = 1;
inline constexpr INT SW_SHOW = 5;
inline constexpr INT SW_SHOWNA = 8;

// ---- System commands and menus --------------------------------------------------------------
inline constexpr WPARAM SC_SIZE = 0xF000;
inline constexpr WPARAM SC_MOVE = 0xF010;
inline constexpr WPARAM SC_MINIMIZE = 0xF020;
inline constexpr WPARAM SC_MAXIMIZE = 0xF030;
inline constexpr WPARAM SC_NEXTWINDOW = 0xF040;
inline constexpr WPARAM SC_PREVWINDOW = 0xF050;
inline constexpr WPARAM SC_CLOSE = 0xF060;
inline constexpr WPARAM SC_KEYMENU = 0xF100;
inline constexpr WPARAM SC_RESTORE = 0xF120;
inline constexpr WPARAM SC_TASKLIST = 0xF130;
inline constexpr WPARAM SC_SCREENSAVE = 0xF140;
inline constexpr WPARAM SC_HOTKEY = 0xF150;

inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;

// ---- Message boxes and dialog results -------------------------------------------------------
inline constexpr UINT MB_OK = 0x0000;
inline constexpr UINT MB_OKCANCEL = 0x0001;
inline constexpr UINT MB_ICONHAND = 0x0010;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONQUESTION = 0x0020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x0030;
inline constexpr UINT MB_ICONASTERISK = 0x0040;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;

inline constexpr INT IDOK = 1;
inline constexpr INT IDCANCEL = 2;

// System icons, for LoadIcon with no instance.
inline constexpr WORD IDI_APPLICATION_ID = 32512;
inline constexpr WORD IDI_HAND_ID = 32513;
inline constexpr WORD IDI_QUESTION_ID = 32514;
inline constexpr WORD IDI_EXCLAMATION_ID = 32515;
inline constexpr WORD IDI_ASTERISK_ID = 32516;
#define IDI_APPLICATION MAKEINTRESOURCE(IDI_APPLICATION_ID)
#define IDI_HAND MAKEINTRESOURCE(IDI_HAND_ID)
#define IDI_QUESTION MAKEINTRESOURCE(IDI_QUESTION_ID)
#define IDI_EXCLAMATION MAKEINTRESOURCE(IDI_EXCLAMATION_ID)
#define IDI_ASTERISK MAKEINTRESOURCE(IDI_ASTERISK_ID)

// ---- Virtual keys ---------------------------------------------------------------------------
inline constexpr WPARAM VK_LBUTTON = 0x01;
inline constexpr WPARAM VK_RBUTTON = 0x02;
inline constexpr WPARAM VK_CANCEL = 0x03;
inline constexpr WPARAM VK_MBUTTON = 0x04;
inline constexpr WPARAM VK_BACK = 0x08;
inline constexpr WPARAM VK_TAB = 0x09;
inline constexpr WPARAM VK_CLEAR = 0x0C;
inline constexpr WPARAM VK_RETURN = 0x0D;
inline constexpr WPARAM VK_SHIFT = 0x10;
inline constexpr WPARAM VK_CONTROL = 0x11;
inline constexpr WPARAM VK_MENU = 0x12;
inline constexpr WPARAM VK_PAUSE = 0x13;
inline constexpr WPARAM VK_CAPITAL = 0x14;
inline constexpr WPARAM VK_ESCAPE = 0x1B;
inline constexpr WPARAM VK_SPACE = 0x20;
inline constexpr WPARAM VK_PRIOR = 0x21;
inline constexpr WPARAM VK_NEXT = 0x22;
inline constexpr WPARAM VK_END = 0x23;
inline constexpr WPARAM VK_HOME = 0x24;
inline constexpr WPARAM VK_LEFT = 0x25;
inline constexpr WPARAM VK_UP = 0x26;
inline constexpr WPARAM VK_RIGHT = 0x27;
inline constexpr WPARAM VK_DOWN = 0x28;
inline constexpr WPARAM VK_SELECT = 0x29;
inline constexpr WPARAM VK_PRINT = 0x2A;
inline constexpr WPARAM VK_SNAPSHOT = 0x2C;
inline constexpr WPARAM VK_INSERT = 0x2D;
inline constexpr WPARAM VK_DELETE = 0x2E;
inline constexpr WPARAM VK_HELP = 0x2F;
// '0'..'9' are 0x30..0x39 and 'A'..'Z' are 0x41..0x5A.
inline constexpr WPARAM VK_NUMPAD0 = 0x60;
inline constexpr WPARAM VK_MULTIPLY = 0x6A;
inline constexpr WPARAM VK_ADD = 0x6B;
inline constexpr WPARAM VK_SEPARATOR = 0x6C;
inline constexpr WPARAM VK_SUBTRACT = 0x6D;
inline constexpr WPARAM VK_DECIMAL = 0x6E;
inline constexpr WPARAM VK_DIVIDE = 0x6F;
inline constexpr WPARAM VK_F1 = 0x70;
inline constexpr WPARAM VK_F2 = 0x71;
inline constexpr WPARAM VK_F3 = 0x72;
inline constexpr WPARAM VK_F4 = 0x73;
inline constexpr WPARAM VK_F5 = 0x74;
inline constexpr WPARAM VK_F6 = 0x75;
inline constexpr WPARAM VK_F7 = 0x76;
inline constexpr WPARAM VK_F8 = 0x77;
inline constexpr WPARAM VK_F9 = 0x78;
inline constexpr WPARAM VK_F10 = 0x79;
inline constexpr WPARAM VK_F11 = 0x7A;
inline constexpr WPARAM VK_F12 = 0x7B;
inline constexpr WPARAM VK_NUMLOCK = 0x90;
inline constexpr WPARAM VK_SCROLL = 0x91;

// ---- Hooks ----------------------------------------------------------------------------------
inline constexpr INT WH_MSGFILTER = -1;
inline constexpr INT MSGF_DIALOGBOX = 0;
inline constexpr INT MSGF_MESSAGEBOX = 1;
inline constexpr INT MSGF_MENU = 2;

// ---- System metrics and parameters ----------------------------------------------------------
inline constexpr INT SM_CXSCREEN = 0;
inline constexpr INT SM_CYSCREEN = 1;
inline constexpr INT SM_CXICON = 11;
inline constexpr INT SM_CYICON = 12;
inline constexpr INT SM_CYCAPTION = 4;
inline constexpr INT SM_CXDLGFRAME = 7;
inline constexpr INT SM_CYDLGFRAME = 8;
inline constexpr INT SM_CXBORDER = 5;
inline constexpr INT SM_CYBORDER = 6;
inline constexpr INT SM_PENWINDOWS = 41;

inline constexpr UINT SPI_SETSCREENSAVETIMEOUT = 15;
inline constexpr UINT SPI_GETSCREENSAVEACTIVE = 16;
inline constexpr UINT SPI_SETSCREENSAVEACTIVE = 17;
inline constexpr UINT SPIF_UPDATEINIFILE = 0x0001;
inline constexpr UINT SPIF_SENDWININICHANGE = 0x0002;

inline constexpr UINT HELP_CONTEXT = 0x0001;
inline constexpr UINT HELP_QUIT = 0x0002;

// ---- Memory and files -----------------------------------------------------------------------
inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

inline constexpr INT OF_READ = 0x0000;
inline constexpr INT OF_WRITE = 0x0001;
inline constexpr INT OF_READWRITE = 0x0002;
inline constexpr INT OF_SHARE_EXCLUSIVE = 0x0010;
inline constexpr INT OF_SHARE_DENY_WRITE = 0x0020;
inline constexpr INT OF_SHARE_DENY_READ = 0x0030;
inline constexpr INT OF_SHARE_DENY_NONE = 0x0040;

// ---- Drawing --------------------------------------------------------------------------------
inline constexpr INT WHITE_BRUSH = 0;
inline constexpr INT LTGRAY_BRUSH = 1;
inline constexpr INT GRAY_BRUSH = 2;
inline constexpr INT DKGRAY_BRUSH = 3;
inline constexpr INT BLACK_BRUSH = 4;
inline constexpr INT NULL_BRUSH = 5;
inline constexpr INT WHITE_PEN = 6;
inline constexpr INT BLACK_PEN = 7;
inline constexpr INT NULL_PEN = 8;
inline constexpr INT SYSTEM_FONT = 13;

inline constexpr INT BLACKONWHITE = 1;
inline constexpr INT WHITEONBLACK = 2;
inline constexpr INT COLORONCOLOR = 3;

inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr UINT DIB_RGB_COLORS = 0;
inline constexpr UINT DIB_PAL_COLORS = 1;

inline constexpr INT TRANSPARENT = 1;
inline constexpr INT OPAQUE = 2;

using COLORREF = DWORD;
inline constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
         (static_cast<COLORREF>(b) << 16);
}

inline constexpr UINT DT_TOP = 0x0000;
inline constexpr UINT DT_LEFT = 0x0000;
inline constexpr UINT DT_CENTER = 0x0001;
inline constexpr UINT DT_RIGHT = 0x0002;
inline constexpr UINT DT_VCENTER = 0x0004;
inline constexpr UINT DT_BOTTOM = 0x0008;
inline constexpr UINT DT_WORDBREAK = 0x0010;
inline constexpr UINT DT_SINGLELINE = 0x0020;
inline constexpr UINT DT_EXPANDTABS = 0x0040;
inline constexpr UINT DT_NOCLIP = 0x0100;
inline constexpr UINT DT_CALCRECT = 0x0400;
inline constexpr UINT DT_NOPREFIX = 0x0800;
