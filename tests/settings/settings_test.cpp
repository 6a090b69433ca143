// The settings store: the string buffers, reading the settings with their defaults, the
// timeout's reading, and writing a setting.
#include <cstring>
#include <string>

#include "common/saver_strings.h"
#include "common/shared_values.h"
#include "platform/kernel.h"
#include "settings/saver_settings.h"
#include "tests/support/saver_module.h"
#include "tests/support/temp_windows_directory.h"

namespace {

// Checks the saver's settings against real files in a temporary Windows directory. Each test
// starts with the module started, the strings loaded and SaverSettings zeroed, so a nonzero field
// after ReadSettings was put there by that call. The strings must be loaded first, because they
// supply the section name and the PWProtected key used in control.ini. The tests then either write
// ini text and compare the fields, or call WriteSetting and compare the file.
class settings_store : public TempWindowsDirectory {
 protected:
  void SetUp() override {
    TempWindowsDirectory::SetUp();
    StartSaverModule();
    LoadSaverStrings();
    SaverSettings = {};
  }
};

TEST_F(settings_store, StringsFitTheirBuffersWhole) {
  struct Case {
    UINT id;
    const char* buffer;
  };
  const Case cases[] = {
      {kPasswordFlagKeyId, PasswordFlagKey},
      {kControlIniNameId, ControlIniName},
      {kPasswordSectionId, PasswordSection},
      {kPasswordKeyId, PasswordKey},
      {kPasswordMismatchTextId, PasswordMismatchText},
      {kChangePasswordCaptionId, ChangePasswordCaption},
      {kWrongOldPasswordTextId, WrongOldPasswordText},
      {kSaverAppNameId, SaverAppName},
      {kHelpMemoryTextId, HelpMemoryText},
      {kHelpFileNameId, HelpFileName},
  };
  for (const Case& c : cases) {
    // LoadString cuts a text to the room it is given, so a second load into ample space shows
    // whether the shared buffer holds all of it.
    char whole[1024];
    ASSERT_GT(LoadString(SaverInstance, c.id, whole, sizeof whole), 0) << c.id;
    EXPECT_STREQ(c.buffer, whole) << "string " << c.id << " was cut or not loaded";
  }
  // The names that stored files and other programs know.
  EXPECT_STREQ(PasswordFlagKey, "PWProtected");
  EXPECT_STREQ(ControlIniName, "control.ini");
  EXPECT_STREQ(PasswordSection, "ScreenSaver");
  EXPECT_STREQ(PasswordKey, "Password");
  EXPECT_STREQ(HelpFileName, "control.hlp");
  EXPECT_STREQ(SaverAppName, "Zentor Screen Saver");
  EXPECT_STREQ(SaverTitle, "Demo");
}

TEST_F(settings_store, DefaultsWithoutAnyFile) {
  ReadSettings();
  EXPECT_EQ(SaverSettings.Speed, 50);
  EXPECT_EQ(SaverSettings.FullScreen, 0);
  EXPECT_EQ(SaverSettings.ShowText, 1);
  EXPECT_EQ(SaverSettings.PasswordProtected, 0);
  EXPECT_EQ(SaverSettings.TimeoutMinutes, 5);
  EXPECT_EQ(EntryCount(), 0u) << "reading creates no file";
}

TEST_F(settings_store, StoredValuesAreRead) {
  // The section is in lower case here, while the loaded name is "Zentor Screen Saver": the lookup
  // must ignore case.
  WriteFile("CONTROL.INI",
            "[ScreenSaver]\nPassword=X\n"
            "[zentor screen saver]\nSpeed=10\nFull Screen=1\nShow Text=0\nPWProtected=1\n");
  WriteFile("WIN.INI", "[windows]\nScreenSaveTimeOut=600\n");
  ReadSettings();
  EXPECT_EQ(SaverSettings.Speed, 10);
  EXPECT_EQ(SaverSettings.FullScreen, 1);
  EXPECT_EQ(SaverSettings.ShowText, 0);
  EXPECT_EQ(SaverSettings.PasswordProtected, 1);
  EXPECT_EQ(SaverSettings.TimeoutMinutes, 10);
}

TEST_F(settings_store, TimeoutSecondsGiveMinutes) {
  struct Case {
    std::string stored;
    INT minutes;
  };
  // The leading number counts, and the division drops the fraction towards zero: 90 / 60 gives 1,
  // -59 / 60 gives 0, 32768 / 60 gives 546. Text without a leading number, or an empty entry,
  // gives 0 and not the default of 5.
  const Case cases[] = {
      {"90", 1},          {"59", 0},       {"  120", 2},  {"\t120", 2},
      {"120 seconds", 2}, {"abc", 0},      {"-120", -2},  {"+600", 10},
      {"-59", 0},         {"32767", 546},  {"32768", 546}, {"65535", 1092},
      {"", 0},
      // Only 19 characters are read: the digits that matter lie beyond them.
      {std::string(19, '0') + "600", 0},
  };
  for (const Case& c : cases) {
    WriteFile("win.ini", "[Windows]\nScreenSaveTimeOut=" + c.stored + "\n");
    ReadSettings();
    EXPECT_EQ(SaverSettings.TimeoutMinutes, c.minutes) << "\"" << c.stored << "\"";
  }
}

TEST_F(settings_store, WriteSettingStoresUnsignedDecimalText) {
  WriteSetting(SaverAppName, kSpeedKey, 0);
  // As a signed 16-bit number this would be stored as -1.
  WriteSetting(SaverAppName, kFullScreenKey, 65535);
  WriteSetting(SaverAppName, PasswordFlagKey, 1);
  EXPECT_EQ(ReadFile("control.ini"),
            "[Zentor Screen Saver]\nSpeed=0\nFull Screen=65535\nPWProtected=1\n");
  EXPECT_EQ(Permissions("control.ini"), 0600u) << "the file that will hold the password";
  ReadSettings();
  EXPECT_EQ(SaverSettings.Speed, 0);
  EXPECT_EQ(SaverSettings.FullScreen, 65535);
  EXPECT_EQ(SaverSettings.PasswordProtected, 1);
}

}  // namespace
