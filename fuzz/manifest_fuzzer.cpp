// Any bytes as the import manifest (.cbmtool-import), which anyone who can write the picture
// directory can change: read, written again, and read back. What is read once must come back
// the same after a write, or a re-import would reuse or remove the wrong pictures.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tools/cbmtool/import_manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string written = ManifestText(ParseManifest(bytes));
  if (ManifestText(ParseManifest(written)) != written) std::abort();
  return 0;
}
