/*
 * Bundles the module definition with the string, dialog and icon tables, once, for all callers.
 */
#include "resources/resources.h"

const ModuleResources& ModuleResourceTable() {
  static const ModuleResources resources{
      .module = kModuleDefinition,
      .strings = kStringTable,
      .dialogs = kDialogTemplates,
      .icons = kIcons,
  };
  return resources;
}
