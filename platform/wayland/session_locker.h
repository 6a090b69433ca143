// The session's own locker, reached through logind as `loginctl lock-session` reaches it: the
// saver's last resort on a desktop that lets no program hold the keyboard (no session lock, no
// input inhibitor), where another program may take the keyboard from it.
#pragma once

#include <string>

// Asks logind (on the system bus; DBUS_SYSTEM_BUS_ADDRESS names another) to lock the caller's
// session: Lock on /org/freedesktop/login1/session/auto. False, with the reason in one line,
// when it cannot be asked or refuses.
bool AskSessionToLock(std::string& error);
