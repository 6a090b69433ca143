// The module registry, LoadString, entry lookup and procedure instances.
#include <array>
#include <cstring>

#include "platform/diagnostics.h"
#include "platform/kernel.h"
#include "platform/resources.h"
#include <gtest/gtest.h>

namespace {

// Registers a constant module and reads its strings back by number, looks up the pen extension's
// entry point, and counts procedure instances. The registry hands back the address of the module
// it was given, so that object has static storage. The installed extension and injected failures
// outlast a single call, so the tests that set them also take them back.
constexpr std::array kStrings = {StringResource{7, "seven"}, StringResource{1000, "PWProtected"}};
constexpr std::array<LPCSTR, 1> kExports = {"PROC"};
const ModuleResources kModule{
    .module = {.name = "TEST", .description = "test", .exports = kExports, .heap_size = 0,
               .stack_size = 0},
    .strings = kStrings,
    .dialogs = {},
    .icons = {},
};

TEST(kernel_module, LoadStringCopiesCutAndTerminated) {
  const HINSTANCE instance = RegisterModule(kModule);
  ASSERT_NE(instance, 0);
  EXPECT_EQ(RegisterModule(kModule), instance) << "registered once";
  EXPECT_EQ(FindModule(instance), &kModule);
  EXPECT_EQ(FindModule(0), nullptr);

  char buffer[12];
  std::memset(buffer, '#', sizeof buffer);
  // The text has 11 characters, so with its NUL it fills the 12 bytes exactly; the result does not
  // count the NUL.
  EXPECT_EQ(LoadString(instance, 1000, buffer, 12), 11);
  EXPECT_STREQ(buffer, "PWProtected");
  EXPECT_EQ(LoadString(instance, 1000, buffer, 6), 5);
  EXPECT_STREQ(buffer, "PWPro");
  // A size of 6 leaves five characters and a NUL at index 5. Index 6 still holds the 'e' of the
  // full copy made before.
  EXPECT_EQ(buffer[6], 'e') << "nothing written past the given size";
  EXPECT_EQ(LoadString(instance, 8, buffer, 12), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(LoadString(static_cast<HINSTANCE>(instance + 50), 7, buffer, 12), 0);
}

int pen_calls = 0;
void PenEntry(WORD, BOOL) { ++pen_calls; }

TEST(kernel_module, GetProcAddressFindsOnlyThePenRegistration) {
  InstallPenExtension(nullptr);
  EXPECT_EQ(GetProcAddress(PenExtensionModule(), "RegisterPenApp"), nullptr);
  InstallPenExtension(&PenEntry);
  const HMODULE pen = PenExtensionModule();
  ASSERT_NE(pen, 0);
  const FARPROC entry = GetProcAddress(pen, "RegisterPenApp");
  ASSERT_NE(entry, nullptr);
  // The lookup gives a generic procedure pointer, which has to be cast back to the entry's own
  // signature before it is called.
  reinterpret_cast<REGISTERPENAPPPROC>(entry)(1, TRUE);
  EXPECT_EQ(pen_calls, 1);
  EXPECT_EQ(GetProcAddress(pen, "Other"), nullptr);
  EXPECT_EQ(GetProcAddress(static_cast<HMODULE>(pen + 1), "RegisterPenApp"), nullptr);
  InstallPenExtension(nullptr);
}

BOOL DialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

TEST(kernel_module, ProcInstancesAreCountedAndCanFail) {
  const int live = LiveObjects(ObjectKind::ProcInstance);
  const DLGPROC made = MakeProcInstance(&DialogProc, 1);
  EXPECT_EQ(made, &DialogProc);
  EXPECT_EQ(LiveObjects(ObjectKind::ProcInstance), live + 1);
  FreeProcInstance(made);
  EXPECT_EQ(LiveObjects(ObjectKind::ProcInstance), live);

  InjectFault(Fault::MakeProcInstance);
  // Without counts the injected failure hits the very next call. A refused instance must not be
  // counted as live.
  EXPECT_EQ(MakeProcInstance(&DialogProc, 1), nullptr);
  EXPECT_EQ(LiveObjects(ObjectKind::ProcInstance), live);
  // There is no fixture here to clear failures, so the test does it itself.
  ClearFaults();
}

}  // namespace
