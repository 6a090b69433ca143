// What tests see of the platform's inner state: counts of live objects, injected failures, and
// the optional pen extension. Production code never calls these.
#pragma once

#include "platform/types.h"

// Every object the platform hands out is counted while it lives, so that a test can show that
// an operation gave back what it took.
enum class ObjectKind {
  DeviceContext,
  Palette,
  Brush,
  Font,
  Timer,
  GlobalBlock,
  ProcInstance,
  Window,
  Hook,
  Count
};
void CountObjectCreated(ObjectKind kind);
void CountObjectReleased(ObjectKind kind);
int LiveObjects(ObjectKind kind);

// Calls that tests can make fail. InjectFault makes the calls after `skip` successful ones fail,
// `count` times (a count below 0: for good). ConsumeFault is asked by the call itself.
enum class Fault {
  GlobalAlloc,
  SetTimer,
  MakeProcInstance,
  RegisterWindowMessage,
  RegisterClass,
  CreateWindow,
  CreateDialog,
  WinHelp,
  Count
};
void InjectFault(Fault fault, int skip = 0, int count = 1);
void ClearFaults();
bool ConsumeFault(Fault fault);

// The pen-input extension. Without one, SM_PENWINDOWS is 0. A test installs an entry; the
// metric then gives a module handle whose "RegisterPenApp" is that entry. Null removes it.
void InstallPenExtension(REGISTERPENAPPPROC entry);
HMODULE PenExtensionModule();
REGISTERPENAPPPROC PenExtensionEntry();  // for GetProcAddress
