// The fixture of the dialog tests: a fresh Windows directory (so every file the dialogs write
// is the test's own), a headless 640 x 480 screen, the module's resources registered and its
// strings loaded, as start-up leaves them; and a person to drive the dialogs.
#pragma once

#include <optional>
#include <string>

#include "tests/support/headless_session.h"
#include "tests/support/scripted_user.h"
#include "tests/support/temp_windows_directory.h"

class DialogTest : public TempWindowsDirectory {
 protected:
  void SetUp() override;
  void TearDown() override;

  HeadlessSession& session() { return *session_; }
  ScriptedUser& user() { return *user_; }

  // A value of a profile file in the Windows directory, "(missing)" when the key is not there.
  std::string Profile(const std::string& file, const std::string& section,
                      const std::string& key) const;
  // The password as stored (scrambled) in "control.ini", and how to store one.
  std::string StoredPassword() const;
  void StorePassword(const std::string& typed);
  void SetProtection(bool on);
  // The scrambled form of a typed password.
  static std::string Scrambled(const std::string& typed);

  // The active window is a message box with this caption and text.
  static void ExpectMessageBox(const std::string& text, const std::string& caption);

  // Saves the screen as a PNG picture in $KOVASHOW_TEST_SHOTS (when set), to look at.
  void Snapshot(const std::string& name);

 private:
  std::optional<HeadlessSession> session_;
  std::optional<ScriptedUser> user_;
};
