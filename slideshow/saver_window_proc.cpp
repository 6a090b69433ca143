#include "slideshow/saver_window_proc.h"

#include "common/saver_strings.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "shell/default_handling/saver_default_proc.h"
#include "settings/saver_settings.h"
#include "slideshow/bitmap_file.h"
#include "slideshow/first_picture_refresh.h"
#include "slideshow/empty_show_notice.h"
#include "slideshow/picture_catalogue.h"
#include "slideshow/picture_preparation.h"
#include "slideshow/slide_renderer.h"

UINT SlideTimer = 0;

DWORD SlideIntervalMs(WORD speed_seconds) { return DWORD{speed_seconds} * 1000u; }

namespace {

void StartSlideShow(HWND window) {
  // The strings first: the settings are read through the file and key names they supply.
  LoadSaverStrings();
  ReadSettings();
  ReadPictureNames();
  SayWhenTheShowIsEmpty();
  SlideTimer = SetTimer(window, kSlideTimerId, SlideIntervalMs(SaverSettings.Speed), nullptr);
  // The first picture comes as soon as the loop runs, not one interval later.
  PostMessage(window, WM_TIMER, SlideTimer, 0);
}

void EndSlideShow(HWND window) {
  DropPreparedPicture();
  if (CurrentPicture) {
    FreePackedDib(CurrentPicture);
    CurrentPicture = nullptr;
  }
  if (SlideTimer != 0) KillTimer(window, kSlideTimerId);
  // The next saver's first picture, ready in the cache when it starts.
  RefreshFirstPictureCache();
}

void EraseToBlack(HWND window, HDC dc) {
  RECT client{};
  GetClientRect(window, &client);
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

}  // namespace

LRESULT SCREENSAVERPROC(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE:
      StartSlideShow(window);
      break;
    case WM_DESTROY:
      EndSlideShow(window);
      break;
    case WM_ERASEBKGND:
      EraseToBlack(window, static_cast<HDC>(wparam));
      // Not passed on. The window system offers a declined erase once only, so the answer 0
      // does not make the paint after the window's first showing wipe the first picture.
      return 0;
    case WM_TIMER:
      ShowNextPicture(window);
      // The next picture unpacks while this one shows.
      PrepareNextPicture();
      break;
    default:
      break;
  }
  return SaverDefaultProc(window, message, wparam, lparam);
}
