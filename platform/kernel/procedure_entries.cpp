// Procedure instances and entry lookup. On this machine a procedure needs no instance thunk,
// so an instance is the procedure itself; instances are still counted, and making one can be
// made to fail, so that tests can show each is freed and each failure is survived.
#include "platform/diagnostics.h"
#include "platform/kernel.h"

namespace {

constexpr char kPenRegistrationEntry[] = "RegisterPenApp";

template <typename Procedure>
Procedure MakeInstance(Procedure proc) {
  if (proc == nullptr || ConsumeFault(Fault::MakeProcInstance)) return nullptr;
  CountObjectCreated(ObjectKind::ProcInstance);
  return proc;
}

template <typename Procedure>
void FreeInstance(Procedure proc) {
  if (proc != nullptr) CountObjectReleased(ObjectKind::ProcInstance);
}

}  // namespace

WNDPROC MakeProcInstance(WNDPROC proc, HINSTANCE) { return MakeInstance(proc); }
DLGPROC MakeProcInstance(DLGPROC proc, HINSTANCE) { return MakeInstance(proc); }
HOOKPROC MakeProcInstance(HOOKPROC proc, HINSTANCE) { return MakeInstance(proc); }
void FreeProcInstance(WNDPROC proc) { FreeInstance(proc); }
void FreeProcInstance(DLGPROC proc) { FreeInstance(proc); }
void FreeProcInstance(HOOKPROC proc) { FreeInstance(proc); }

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  if (module == 0 || module != PenExtensionModule() || name == nullptr || IS_INTRESOURCE(name)) {
    return nullptr;
  }
  if (lstrcmpi(name, kPenRegistrationEntry) != 0) return nullptr;
  return reinterpret_cast<FARPROC>(PenExtensionEntry());
}
