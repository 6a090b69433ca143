/*
 * Runs a message loop against a scripted screen and clock. The input methods dispatch nothing
 * themselves: they turn a delay into an absolute time and script events on screen_, which reach
 * the windows once run_until pumps messages.
 */
#include "tests/support/headless_session.h"

#include "platform/diagnostics.h"
#include "platform/user.h"
#include "platform/user/user_extras.h"

namespace {

void ThrowStarved() { throw HeadlessSession::Starved(); }

void ResetPlatform() {
  ResetWindowSystem();
  ClearFaults();
  InstallPenExtension(nullptr);
}

}  // namespace

HeadlessSession::HeadlessSession(int width, int height) : screen_(width, height) {
  ResetPlatform();
  InstallScreen(&screen_);
  SetStarvationHandler(ThrowStarved);
}

// The screen is uninstalled here because screen_, whose address was installed, dies right after
// this body.
HeadlessSession::~HeadlessSession() {
  ResetPlatform();
  InstallScreen(nullptr);
}

void HeadlessSession::key_press(WORD vk, BYTE character, bool alt, std::uint64_t delay_ms) {
  std::uint64_t at = now_ms() + delay_ms;
  screen_.script(input_events::KeyDown(vk, character, alt, at));
  screen_.script(input_events::KeyUp(vk, alt, at));
}

void HeadlessSession::click(POINT at, int button, std::uint64_t delay_ms) {
  std::uint64_t time = now_ms() + delay_ms;
  screen_.script(input_events::Button(true, at, button, time));
  screen_.script(input_events::Button(false, at, button, time));
}

void HeadlessSession::move_to(POINT to, std::uint64_t delay_ms) {
  screen_.script(input_events::MouseMove(to, now_ms() + delay_ms));
}

void HeadlessSession::focus_lost(std::uint64_t delay_ms) {
  screen_.script(input_events::Plain(InputEvent::Kind::FocusLost, now_ms() + delay_ms));
}

void HeadlessSession::type_text(std::string_view text, std::uint64_t delay_ms) {
  // Fixed once for the whole text; key_press adds now_ms() again, hence at - now_ms() below. At
  // clock 1000 with delay 500, at is 1500 and key_press gets 500.
  std::uint64_t at = now_ms() + delay_ms;
  for (char c : text) {
    auto character = static_cast<BYTE>(c);
    if (character >= 'a' && character <= 'z') {
      key_press(static_cast<WORD>(character - 'a' + 'A'), character, false, at - now_ms());
    } else if ((character >= 'A' && character <= 'Z') || (character >= '0' && character <= '9') ||
               character == ' ') {
      key_press(character, character, false, at - now_ms());
    } else {
      InputEvent e = input_events::Plain(InputEvent::Kind::Character, at);
      e.character = character;
      screen_.script(e);
    }
  }
}

bool HeadlessSession::run_until(const std::function<bool()>& done, std::uint64_t limit_ms) {
  for (;;) {
    if (done && done()) return true;
    // Tested after done, so a condition met by the quit still counts. The flag is never cleared:
    // later runs return here at once unless done already holds.
    if (quit_received_) return false;
    MSG msg;
    if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        quit_received_ = true;
        quit_code_ = msg.wParam;
        continue;
      }
      TranslateMessage(&msg);
      DispatchMessage(&msg);
      continue;
    }
    // Reached only with no message to take; done gets a last look, and an empty one gives false.
    if (!WaitForMessage(limit_ms)) return done && done();
  }
}

// With no condition, only the time limit, WM_QUIT or a lack of further events ends the loop.
void HeadlessSession::run_until_time(std::uint64_t until_ms) { run_until(nullptr, until_ms); }
