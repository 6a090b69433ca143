// import_stages FOLDER WIDTHxHEIGHT: converts every photo of FOLDER as cbmtool import does, on
// this thread only, and prints the time spent in each stage: decoding and scaling (libvips,
// shrink-on-load), writing the BMP (24-bit; and 8-bit with a palette), packing it; and the time
// the saver then takes to unpack it.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "codec/codec_state.h"
#include "codec/picture_file.h"
#include "tools/cbmtool/photo_conversion.h"

namespace {

using Clock = std::chrono::steady_clock;

// duration<double> keeps the fraction, so 250 ms comes back as 0.25 instead of being cut to whole
// seconds.
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// `bytes` run through `codec` (PackStream or UnpackStream), in memory.
std::string Through(void (*codec)(std::FILE*, std::FILE*), const std::string& bytes) {
  // fmemopen takes a non-const pointer, but mode "rb" only reads, so the caller's string stays
  // unchanged.
  std::FILE* input = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
  char* out = nullptr;
  std::size_t size = 0;
  std::FILE* output = open_memstream(&out, &size);
  codec(input, output);
  std::fclose(input);
  // Closing comes before out and size are used: open_memstream sets both only on a flush or close.
  std::fclose(output);
  // The length is passed because the data is binary and may contain zero bytes. The buffer came
  // from malloc, so it is copied here and then freed.
  std::string result(out, size);
  std::free(out);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  PictureFormat format;
  // The count is tested first, so argv[2] is read only when it exists, and the photo library
  // starts only after the size has parsed.
  if (argc != 3 || std::sscanf(argv[2], "%dx%d", &format.width, &format.height) != 2 ||
      !StartPhotoLibrary(argv[0])) {
    std::fputs("usage: import_stages FOLDER WIDTHxHEIGHT\n", stderr);
    return 2;
  }
  std::vector<std::string> photos;
  // Entries are taken unfiltered, in whatever order the directory gives; the first one
  // ConvertPhoto cannot convert ends the run with 1.
  for (const auto& entry : std::filesystem::directory_iterator(argv[1]))
    photos.push_back(entry.path());
  Clock::duration decode{}, decode_palette{}, pack{}, pack_palette{}, unpack{}, unpack_palette{};
  std::size_t packed = 0, packed_palette = 0, bmp_bytes = 0, bmp_bytes_palette = 0;
  for (const std::string& photo : photos) {
    // Each photo is converted from its file twice, once per depth, so both decode sums hold a full
    // decode and scale.
    for (const bool palette : {false, true}) {
      format.palette = palette;
      PhotoFacts facts;
      std::string error;
      const Clock::time_point start = Clock::now();
      const std::optional<std::string> bmp = ConvertPhoto(photo, format, facts, error);
      const Clock::time_point converted = Clock::now();
      if (!bmp) {
        std::fprintf(stderr, "%s: %s\n", photo.c_str(), error.c_str());
        return 1;
      }
      const std::string picture = Through(PackStream, *bmp);
      // One clock reading ends the pack and begins the unpack; the unpack interval also covers the
      // comparison with the BMP below.
      const Clock::time_point done = Clock::now();
      if (Through(UnpackStream, picture) != *bmp) {
        std::fprintf(stderr, "%s: the picture does not unpack to its BMP\n", photo.c_str());
        return 1;
      }
      (palette ? unpack_palette : unpack) += Clock::now() - done;
      (palette ? decode_palette : decode) += converted - start;
      (palette ? pack_palette : pack) += done - converted;
      (palette ? packed_palette : packed) += picture.size();
      (palette ? bmp_bytes_palette : bmp_bytes) += bmp->size();
    }
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Photos, not conversions: each sum gains one pass per photo. Two photos with 3,145,728 BMP
  // bytes together print as 1536 KB.
  const double n = static_cast<double>(photos.size());
  std::printf("%zu photos to %dx%d, one core, seconds per photo:\n", photos.size(), format.width,
              format.height);
  std::printf(
      "  24-bit:  decode+scale+BMP %.3f  pack %.3f  (BMP %.0f KB -> %.0f KB)  unpack %.3f\n",
      Seconds(decode) / n, Seconds(pack) / n, static_cast<double>(bmp_bytes) / n / 1024,
      static_cast<double>(packed) / n / 1024, Seconds(unpack) / n);
  std::printf(
      "  256:     decode+scale+palette+BMP %.3f  pack %.3f  (BMP %.0f KB -> %.0f KB)  "
      "unpack %.3f\n",
      Seconds(decode_palette) / n, Seconds(pack_palette) / n,
      static_cast<double>(bmp_bytes_palette) / n / 1024,
      static_cast<double>(packed_palette) / n / 1024, Seconds(unpack_palette) / n);
  // Linux gives ru_maxrss in KiB, hence the division; the peak spans both depths and all photos.
  std::printf("  peak memory of this process: %ld MB\n", usage.ru_maxrss / 1024);
  return 0;
}
