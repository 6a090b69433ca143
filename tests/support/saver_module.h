// The module as the program's start leaves it before a mode runs: registered with its resources,
// SaverInstance naming it and the saver's name loaded into SaverAppName.
#pragma once

#include "common/saver_strings.h"
#include "common/shared_values.h"
#include "platform/kernel.h"
#include "platform/module.h"
#include "platform/resources.h"

inline HINSTANCE StartSaverModule() {
  SaverInstance = RegisterModule(ModuleResourceTable());
  LoadString(SaverInstance, kSaverAppNameId, SaverAppName, kSaverAppNameSize);
  return SaverInstance;
}
