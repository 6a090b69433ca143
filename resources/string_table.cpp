// STRINGTABLE of the module.
#include <array>

#include "resources/resources.h"

namespace {

// Element type and count are deduced from the entries, so each row spells out StringResource and a
// new one needs no count changed. Adjacent literals join: 1004 is one text, its two sentences
// parted by a blank line.
constexpr std::array kStrings = {
    StringResource{1000, "PWProtected"},
    StringResource{1001, "control.ini"},
    StringResource{1002, "ScreenSaver"},
    StringResource{1003, "Password"},
    StringResource{1004,
                   "The values for New Password and Retype New Password do not match.\n\n"
                   "Try again."},
    StringResource{1005, "Change Password"},
    StringResource{1006,
                   "The value for Old Password is not correct.\n\n"
                   "Check your screen-saver password, and then try again."},
    StringResource{1007, "Zentor Screen Saver"},
    StringResource{1008,
                   "Not enough memory to start Help.\n\n"
                   "Quit one or more applications to increase available memory, and then "
                   "try again."},
    StringResource{1009, "control.hlp"},
};

}  // namespace

// A view, not a copy; kStrings has static storage, so it stays valid.
const std::span<const StringResource> kStringTable{kStrings};
