#include "resources/resources.h"

// Interim, until the dialog templates land.
const std::span<const DialogTemplate> kDialogTemplates{};
