/*
 * Sets up the surroundings a dialog test runs in and gives tests a way to prepare and read the
 * values in control.ini. SetUp makes the Windows directory first, then the screen, then the user
 * whose input goes to that screen, and TearDown undoes this in reverse. StorePassword and
 * Scrambled share one path through ScramblePassword, so a test can compare StoredPassword with
 * Scrambled of the same typed text.
 */
#include "tests/support/dialog_fixture.h"

#include <cstdlib>
#include <vector>

#include "common/saver_strings.h"
#include "common/shared_values.h"
#include "password/scramble.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "settings/saver_settings.h"
#include "tests/support/saver_module.h"

void DialogTest::SetUp() {
  TempWindowsDirectory::SetUp();
  session_.emplace(640, 480);
  user_.emplace(*session_);
  StartSaverModule();
  LoadSaverStrings();
  SaverSettings = {};
  SaverWindow = 0;
}

void DialogTest::TearDown() {
  // The user refers to the session and kills its timer on destruction, so it has to go first.
  user_.reset();
  session_.reset();
  TempWindowsDirectory::TearDown();
}

std::string DialogTest::Profile(const std::string& file, const std::string& section,
                                const std::string& key) const {
  char value[256];
  GetPrivateProfileString(section.c_str(), key.c_str(), "(missing)", value, sizeof value,
                          file.c_str());
  return value;
}

std::string DialogTest::StoredPassword() const {
  return Profile("control.ini", "ScreenSaver", "Password");
}

std::string DialogTest::Scrambled(const std::string& typed) {
  // Scrambling happens in place, so it gets a writable, zero-terminated copy and leaves the
  // caller's string alone.
  std::vector<char> text(typed.begin(), typed.end());
  text.push_back('\0');
  ScramblePassword(text.data());
  return text.data();
}

void DialogTest::StorePassword(const std::string& typed) {
  WritePrivateProfileString("ScreenSaver", "Password", Scrambled(typed).c_str(), "control.ini");
}

void DialogTest::SetProtection(bool on) {
  WritePrivateProfileString(SaverAppName, "PWProtected", on ? "1" : "0", "control.ini");
}

void DialogTest::ExpectMessageBox(const std::string& text, const std::string& caption) {
  const HWND box = ActiveDialog();
  EXPECT_EQ(WindowTextOf(box), caption);
  EXPECT_EQ(WindowTextOf(GetDlgItem(box, -1)), text);
}

void DialogTest::Snapshot(const std::string& name) {
  const char* dir = std::getenv("KOVASHOW_TEST_SHOTS");
  if (!dir || !*dir) return;
  std::string error;
  const std::string path = std::string(dir) + "/" + name + ".png";
  EXPECT_TRUE(session_->screen().save_png(path, error)) << error;
}
