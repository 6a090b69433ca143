// The module's resources, in the files of this folder.
#pragma once

#include <span>

#include "platform/module.h"
#include "platform/resources.h"

extern const ModuleDefinition kModuleDefinition;          // module_definition.cpp
extern const std::span<const StringResource> kStringTable;     // string_table.cpp
extern const std::span<const DialogTemplate> kDialogTemplates; // dialogs.cpp
extern const std::span<const IconResource> kIcons;             // icons.cpp

// All of them together are the module's ModuleResourceTable (platform/module.h).
