// cbmtool-photo-worker: converts photos into picture files for `cbmtool import` (the protocol
// is in photo_worker_protocol.h). Not meant to be run by hand.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "codec/codec_state.h"
#include "codec/picture_file.h"
#include "tools/cbmtool/display_size.h"
#include "tools/cbmtool/photo_conversion.h"
#include "tools/cbmtool/photo_intake.h"
#include "tools/cbmtool/photo_worker_protocol.h"
#include "tools/cbmtool/title_text.h"
#include "tools/cbmtool/worker_memory.h"

namespace {

// `size` must be at least 1, since one byte is kept for the terminator: a 32-byte field takes up
// to 31 bytes of text.
void CopyCut(char* to, std::size_t size, const std::string& text) {
  const std::size_t length = std::min(text.size(), size - 1);
  std::memcpy(to, text.data(), length);
  to[length] = '\0';
}

// Reads a length in this machine's byte order, then that many bytes. A length above 1 MiB (1u <<
// 20) is refused before memory is set aside for it, and the false result ends the job loop in
// Work.
bool ReadText(std::string& text) {
  std::uint32_t length = 0;
  if (!ReadFully(STDIN_FILENO, &length, sizeof length) || length > (1u << 20)) return false;
  text.resize(length);
  return ReadFully(STDIN_FILENO, text.data(), length);
}

// Packs `bmp` into a new file at `path`, flushed to the disk; false with `error` set otherwise
// (and `output_failed` when the file could not be created or written), and then no file is
// left.
bool PackInto(const std::string& bmp, const std::string& path, std::string& error,
              bool& output_failed) {
  output_failed = true;
  // O_EXCL makes an existing file an error, so the unlink at the end can only remove a file
  // created by this call.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = path + ": cannot create: " + std::strerror(errno);
    return false;
  }
  std::FILE* output = fdopen(fd, "wb");
  std::FILE* input = fmemopen(const_cast<char*>(bmp.data()), bmp.size(), "rb");
  bool good = output != nullptr && input != nullptr;
  // Set in advance for the failures that give no message of their own: a stream that could not be
  // opened, or a codec status other than CodecStatusNone.
  error = "out of memory";
  if (good) {
    CodecStatus = CodecStatusNone;
    PackStream(input, output);
    // fflush hands the stream's buffer to the kernel and fsync then puts it on the disk; the other
    // way round, the last bytes would miss the fsync.
    good = CodecStatus == CodecStatusNone && std::fflush(output) == 0 && fsync(fd) == 0;
    if (!good && CodecStatus == CodecStatusNone)
      error = path + ": cannot write: " + std::strerror(errno);
    output_failed = !good && CodecStatus == CodecStatusNone;
  } else {
    output_failed = false;
  }
  if (input != nullptr) std::fclose(input);
  if (output != nullptr) {
    // The stream is closed in any case, but a failing close is reported only if nothing failed
    // earlier, so the first error is the one kept.
    if (std::fclose(output) != 0 && good) {
      error = path + ": cannot write: " + std::strerror(errno);
      good = false;
      output_failed = true;
    }
  } else {
    // Without a stream from fdopen the descriptor is still owned here; otherwise fclose has
    // already closed it.
    close(fd);
  }
  if (!good) unlink(path.c_str());
  return good;
}

// The photo at `source` as a BMP file of `format`: opened safely, refused by its header when
// too large, else converted.
std::optional<std::string> ConvertedPhoto(const std::string& source, const PictureFormat& format,
                                          PhotoFacts& facts, std::string& error) {
  const int fd = OpenPhoto(source, error);
  if (fd < 0) return std::nullopt;
  const std::string path = DescriptorPath(fd);
  std::optional<std::string> bmp;
  if (PhotoWithinBounds(path, error)) bmp = ConvertPhoto(path, format, facts, error);
  close(fd);
  return bmp;
}

int Work(const PictureFormat& format) {
  if (!BoundWorkerMemory(WorkerMemoryBound(format))) return 1;
  if (!StartPhotoLibrary("cbmtool-photo-worker")) return 1;
  std::string source;
  std::string output;
  while (ReadText(source) && ReadText(output)) {
    OutcomeRecord record{};
    PhotoFacts facts;
    std::string error;
    const std::optional<std::string> bmp = ConvertedPhoto(source, format, facts, error);
    bool output_failed = false;
    record.made = bmp && PackInto(*bmp, output, error, output_failed) ? 1 : 0;
    record.output_failed = output_failed ? 1 : 0;
    CopyCut(record.error, sizeof record.error, record.made != 0 ? std::string() : error);
    CopyCut(record.date_taken, sizeof record.date_taken, facts.date_taken);
    CopyCut(record.description, sizeof record.description, facts.description);
    if (!WriteFully(STDOUT_FILENO, &record, sizeof record)) return 1;
  }
  return 0;
}

// Answers each text read with its 8-bit form (title_text.h), as a 32-bit length and the bytes.
int SpellTitles() {
  std::string text;
  while (ReadText(text)) {
    const std::string ansi = AnsiTitle(text);
    const auto length = static_cast<std::uint32_t>(ansi.size());
    if (!WriteFully(STDOUT_FILENO, &length, sizeof length) ||
        !WriteFully(STDOUT_FILENO, ansi.data(), ansi.size())) {
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--titles") == 0) return SpellTitles();
  if (argc == 2 && std::strcmp(argv[1], "--display-size") == 0) {
    if (const auto size = PrimaryDisplaySize()) std::printf("%dx%d\n", size->first, size->second);
    return 0;
  }
  if (argc == 6 && std::strcmp(argv[1], "--worker") == 0) {
    PictureFormat format;
    format.width = std::atoi(argv[2]);
    format.height = std::atoi(argv[3]);
    format.pad = std::strcmp(argv[4], "1") == 0;
    format.palette = std::strcmp(argv[5], "1") == 0;
    if (format.width > 0 && format.height > 0) return Work(format);
  }
  std::fputs("cbmtool-photo-worker converts photos for 'cbmtool import'; it is not run by hand.\n",
             stderr);
  return 2;
}
