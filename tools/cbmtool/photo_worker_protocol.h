// What cbmtool and its photo workers (the program cbmtool-photo-worker) say to each other over
// the worker's standard input and output. Photos are decoded in a program of their own so that
// cbmtool itself does not load the image libraries, which would slow every start of it, and so
// that a photo that crashes a decoder takes only its worker down.
//
//   cbmtool-photo-worker --display-size
//       prints "WIDTHxHEIGHT" of the primary display, or nothing when there is none.
//   cbmtool-photo-worker --worker WIDTH HEIGHT PAD PALETTE
//       reads jobs from standard input until it ends: for each, the source path and the path
//       of the picture file to create (each as a 32-bit length, then the bytes); answers each
//       with one OutcomeRecord on standard output.
//   cbmtool-photo-worker --titles
//       reads texts (UTF-8 as a rule; each as a 32-bit length, then the bytes) until standard
//       input ends, and answers each with its form in the 8-bit set (title_text.h), the same way.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr char kPhotoWorkerProgram[] = "cbmtool-photo-worker";

struct OutcomeRecord {
  std::uint32_t made;           // 1: the picture file is complete and on the disk
  std::uint32_t output_failed;  // 1: the picture file could not be created or written
  char error[512];
  char date_taken[32];
  char description[2048];
};

// Reads or writes exactly `size` bytes, going on after signals; false when the pipe ends or
// fails first.
bool ReadFully(int fd, void* data, std::size_t size);
bool WriteFully(int fd, const void* data, std::size_t size);
