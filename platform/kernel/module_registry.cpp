// The registry of modules and their resources, and LoadString over a module's string table.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/kernel.h"
#include "platform/resources.h"

namespace {

// Instance handles are kFirstInstance, kFirstInstance + 1, ... in order of registration.
constexpr HINSTANCE kFirstInstance = 0x0100;

// Holds addresses, not copies, so registered resources must outlive their use here. Entries are
// never removed, which keeps each handle's index valid.
std::vector<const ModuleResources*>& Modules() {
  static std::vector<const ModuleResources*> modules;
  return modules;
}

}  // namespace

// Modules are told apart by address: registering the same object again returns its first handle.
// The second distinct module gets 0x0101.
HINSTANCE RegisterModule(const ModuleResources& resources) {
  std::vector<const ModuleResources*>& modules = Modules();
  for (std::size_t i = 0; i < modules.size(); ++i) {
    if (modules[i] == &resources) return static_cast<HINSTANCE>(kFirstInstance + i);
  }
  modules.push_back(&resources);
  return static_cast<HINSTANCE>(kFirstInstance + modules.size() - 1);
}

const ModuleResources* FindModule(HINSTANCE instance) {
  if (instance < kFirstInstance) return nullptr;
  const std::size_t index = instance - kFirstInstance;
  return index < Modules().size() ? Modules()[index] : nullptr;
}

// Returns the length copied, without the NUL. The buffer is emptied first, so an unknown module or
// id leaves an empty text.
INT LoadString(HINSTANCE instance, UINT id, LPSTR buffer, INT size) {
  if (buffer == nullptr || size <= 0) return 0;
  buffer[0] = '\0';
  const ModuleResources* module = FindModule(instance);
  if (module == nullptr) return 0;
  for (const StringResource& string : module->strings) {
    // An entry without text is passed over, and a later one with the same id can still match.
    if (string.id != id || string.text == nullptr) continue;
    // One byte is kept for the NUL: a size of 5 cuts "Screen" to "Scre" and returns 4.
    const std::size_t length =
        std::min(std::strlen(string.text), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, string.text, length);
    buffer[length] = '\0';
    return static_cast<INT>(length);
  }
  return 0;
}
