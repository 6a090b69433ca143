// The module definition: NAME, DESCRIPTION, HEAPSIZE, STACKSIZE and EXPORTS.
#include <array>

#include "resources/resources.h"

namespace {

// The count is fixed by hand: a seventh name would not compile, while removing one without
// lowering it leaves a null entry at the end.
constexpr std::array<LPCSTR, 6> kExports = {
    "SCREENSAVERPROC",
    "SCREENSAVERCONFIGUREDIALOG",
    "DLGGETPASSWORD",
    "DLGINVALIDPASSWORD",
    "DLGCHANGEPASSWORD",
    "HELPMESSAGEFILTERHOOKFUNCTION",
};

}  // namespace

const ModuleDefinition kModuleDefinition{
    .name = "KOVASHOW",
    .description = "SCRNSAVE :Zentor Screen Saver Sampler",
    .exports = kExports,
    .heap_size = 4000,
    .stack_size = 5000,
};
