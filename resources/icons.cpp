#include "resources/resources.h"

// Interim, until icon 100 lands.
const std::span<const IconResource> kIcons{};
