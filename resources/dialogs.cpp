// The module's dialog templates, one table per dialog in the order of its controls (which is
// also the order of the Tab key). Positions and sizes are in dialog units; every style is
// written out in full, WS_CHILD and WS_VISIBLE included.
#include "resources/resources.h"

#include "resources/control_ids.h"
#include "resources/dialog_ids.h"

namespace {

namespace cp = change_password_ids;
namespace pp = password_prompt_ids;
namespace ip = invalid_password_ids;
namespace cf = configure_ids;

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

constexpr DWORD kLeftText = kChild | SS_LEFT;
constexpr DWORD kIcon = kChild | SS_ICON;
constexpr DWORD kPushButton = kChild | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kDefPushButton = kChild | WS_TABSTOP | BS_DEFPUSHBUTTON;
constexpr DWORD kAutoCheckBox = kChild | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD kGroupBox = kChild | BS_GROUPBOX;
constexpr DWORD kEdit = kChild | WS_BORDER | WS_TABSTOP | ES_LEFT;
constexpr DWORD kPasswordEdit = kEdit | ES_PASSWORD;

constexpr DWORD kModalDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;

// 2000: change password.
constexpr DialogItemTemplate kChangePasswordItems[] = {
    // class   text                     id                  x   y   cx  cy  style
    {"STATIC", "&Old Password:",        cp::kOldLabel,      4,  3,  80, 14, kLeftText | WS_GROUP},
    {"EDIT",   "",                      cp::kOldField,     84,  3,  80, 14, kPasswordEdit},
    {"STATIC", "&New Password:",        cp::kNewLabel,      4, 21,  80, 14, kLeftText | WS_GROUP},
    {"EDIT",   "",                      cp::kNewField,     84, 21,  80, 14, kPasswordEdit},
    {"STATIC", "&Retype New Password:", cp::kRetypeLabel,   4, 39,  80, 14, kLeftText | WS_GROUP},
    {"EDIT",   "",                      cp::kRetypeField,  84, 39,  80, 14, kPasswordEdit},
    {"BUTTON", "OK",                    IDOK,               4, 59,  40, 14, kDefPushButton},
    {"BUTTON", "&Help",                 cp::kHelpButton,   64, 59,  40, 14, kPushButton},
    {"BUTTON", "Cancel",                IDCANCEL,         124, 59,  40, 14, kPushButton},
};

// 2001: the password prompt.
constexpr DialogItemTemplate kPasswordPromptItems[] = {
    {"STATIC",
     "The screen saver you are using is password protected.  You must type in the screen saver "
     "password to turn off the screen saver.",
     -1, 31, 3, 140, 40, kLeftText | WS_GROUP},
    {"STATIC", "Password:", pp::kPasswordLabel,  31, 45,  40, 14, kLeftText | WS_GROUP},
    {"EDIT",   "",          pp::kPasswordField,  71, 45,  80, 14, kPasswordEdit},
    {"BUTTON", "OK",        IDOK,                31, 66,  40, 14, kDefPushButton},
    {"BUTTON", "Cancel",    IDCANCEL,           111, 66,  40, 14, kPushButton},
    {"STATIC", "",          pp::kIcon,            3,  3,  32, 32, kIcon},
};

// 2002: the incorrect-password box. The icon control takes its icon's size.
constexpr DialogItemTemplate kInvalidPasswordItems[] = {
    {"STATIC", "",   ip::kIcon,   3,  3,   0,  0, kIcon},
    {"STATIC", "Incorrect password;\n\nCheck your screen saver password and try again.",
     -1, 40, 3, 130, 40, kLeftText | WS_GROUP},
    {"BUTTON", "OK", IDOK,       70, 50,  40, 14, kDefPushButton},
};

// 2003: the set-up dialog. The two labels of the edit fields come last.
constexpr DialogItemTemplate kConfigureItems[] = {
    // class   text                                       id
    //    x    y   cx  cy  style
    {"EDIT",   "",                                        cf::kMinutesField,
        157,   8,  20, 12, kEdit},
    {"EDIT",   "",                                        cf::kSecondsField,
        157,  25,  20, 12, kEdit},
    {"BUTTON", "&Expand images to fill the screen.",      cf::kStretchBox,
         14,  42, 142, 12, kAutoCheckBox},
    {"BUTTON", "Show image titles.",                      cf::kTitlesBox,
         14,  57, 142, 12, kAutoCheckBox},
    {"BUTTON", "OK",                                      IDOK,
         21,  77,  67, 16, kDefPushButton | WS_GROUP},
    {"BUTTON", "Cancel",                                  IDCANCEL,
        100,  77,  67, 16, kPushButton},
    {"BUTTON", "&Password Protected",                     cf::kPasswordSwitch,
          9, 113,  78, 10, kAutoCheckBox},
    {"BUTTON", "&Set Password...",                        cf::kSetPasswordButton,
        115, 109,  66, 16, kPushButton},
    {"STATIC", "&Seconds Between Pictures:",              0,
         14,  27, 138,  8, kLeftText},
    {"BUTTON", "Password Options",                        -1,
          5, 100, 179, 30, kGroupBox},
    {"STATIC", "&Minutes before screen saver activates:", cf::kMinutesLabel,
         14,  10, 138,  8, kLeftText},
};

constexpr DialogTemplate kDialogs[] = {
    // id                     style                      x    y   cx   cy
    //   caption, font size and face, controls
    {kChangePasswordDialogId,  kModalDialog,               8,  16, 174,  79,
     "Change Password", 8, "MS Sans Serif", kChangePasswordItems},
    {kPasswordPromptDialogId,  kModalDialog,             250, 175, 170,  96,
     "<name of screensaver>", 8, "MS Sans Serif", kPasswordPromptItems},
    {kInvalidPasswordDialogId, kModalDialog,               8,  16, 174,  79,
     "<name of screen saver>", 8, "MS Sans Serif", kInvalidPasswordItems},
    {kConfigureDialogId,       kModalDialog | WS_VISIBLE, 34,  32, 189, 136,
     "Screen Saver Sampler", 8, "Helv", kConfigureItems},
};

// The styles the templates are meant to have, as numbers.
static_assert(kDialogs[3].style == 0x90C800C0);
static_assert(kConfigureItems[0].style == 0x50810000);
static_assert(kConfigureItems[2].style == 0x50010003);
static_assert(kConfigureItems[4].style == 0x50030001);
static_assert(kConfigureItems[5].style == 0x50010000);
static_assert(kConfigureItems[8].style == 0x50000000);
static_assert(kConfigureItems[9].style == 0x50000007);

}  // namespace

const std::span<const DialogTemplate> kDialogTemplates{kDialogs};
