// The task's WH_MSGFILTER hook chain. Each hook installed keeps the one before it (SetWindowsHook
// returns it) and hands messages on with DefHookProc.
#include <algorithm>

#include "platform/diagnostics.h"
#include "platform/user.h"
#include "platform/user/window_state.h"

using namespace window_system;

HOOKPROC SetWindowsHook(INT kind, HOOKPROC proc) {
  if (kind != WH_MSGFILTER || proc == nullptr) return nullptr;
  auto& hooks = state().msg_filter_hooks;
  HOOKPROC previous = hooks.empty() ? nullptr : hooks.back();
  hooks.push_back(proc);
  CountObjectCreated(ObjectKind::Hook);
  return previous;
}

BOOL UnhookWindowsHook(INT kind, HOOKPROC proc) {
  if (kind != WH_MSGFILTER) return FALSE;
  auto& hooks = state().msg_filter_hooks;
  auto it = std::find(hooks.begin(), hooks.end(), proc);
  if (it == hooks.end()) return FALSE;
  hooks.erase(it);
  CountObjectReleased(ObjectKind::Hook);
  return TRUE;
}

LRESULT DefHookProc(INT code, WPARAM wparam, MSG* msg, HOOKPROC* previous) {
  if (previous == nullptr || *previous == nullptr) return 0;
  // A hook below that was removed meanwhile is skipped.
  auto& hooks = state().msg_filter_hooks;
  if (std::find(hooks.begin(), hooks.end(), *previous) == hooks.end()) return 0;
  return (*previous)(code, wparam, msg);
}

BOOL CallMsgFilter(MSG* msg, INT code) {
  auto& hooks = state().msg_filter_hooks;
  if (hooks.empty() || msg == nullptr) return FALSE;
  return hooks.back()(code, 0, msg) != 0 ? TRUE : FALSE;
}
