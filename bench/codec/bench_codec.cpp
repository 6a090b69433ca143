// Pack and unpack throughput of the codec, in memory, in bytes of unpacked data per second.
// The pictures come from the directory named by KOVASHOW_BENCH_PICTURES (bench/run.sh fills it
// with photographs and flat-colour graphics); each file gets a pack and an unpack benchmark.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "codec/codec_state.h"
#include "codec/picture_file.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs one codec operation from `input` into a buffer of `capacity` bytes; returns the bytes
// written. Both sides are memory streams, so the figures leave the disk out.
template <typename Operation>
std::size_t RunInMemory(Operation operation, Bytes& input, Bytes& output) {
  std::FILE* in = fmemopen(input.data(), input.size(), "rb");
  std::FILE* out = fmemopen(output.data(), output.size(), "wb");
  if (in == nullptr || out == nullptr) std::abort();
  // A full buffer of our own keeps the stream from flushing in small pieces.
  std::setvbuf(out, nullptr, _IOFBF, 1 << 16);
  operation(in, out);
  const long written = std::ftell(out);
  std::fclose(out);
  std::fclose(in);
  return static_cast<std::size_t>(written);
}

Bytes Pack(Bytes& input) {
  Bytes packed(input.size() * 2 + 4096);
  packed.resize(RunInMemory(PackStream, input, packed));
  return packed;
}

void BenchPack(benchmark::State& state, Bytes input) {
  Bytes packed(input.size() * 2 + 4096);
  std::size_t packed_size = 0;
  for (auto _ : state) {
    packed_size = RunInMemory(PackStream, input, packed);
    benchmark::DoNotOptimize(packed.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
  state.counters["packed_percent"] = 100.0 * static_cast<double>(packed_size) / static_cast<double>(input.size());
}

void BenchUnpack(benchmark::State& state, Bytes input) {
  Bytes packed = Pack(input);
  Bytes unpacked(input.size() + 1);
  for (auto _ : state) {
    const std::size_t size = RunInMemory(UnpackStream, packed, unpacked);
    if (size != input.size()) state.SkipWithError("unpack gave a different size");
    benchmark::DoNotOptimize(unpacked.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const char* directory = std::getenv("KOVASHOW_BENCH_PICTURES");
  if (directory == nullptr) {
    std::fprintf(stderr, "bench_codec: set KOVASHOW_BENCH_PICTURES to a directory of pictures "
                         "(bench/run.sh does)\n");
    return 2;
  }
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    Bytes bytes = ReadWholeFile(file);
    if (bytes.empty()) continue;
    const std::string name = file.filename().string();
    benchmark::RegisterBenchmark(("pack/" + name).c_str(), BenchPack, bytes)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("unpack/" + name).c_str(), BenchUnpack, bytes)->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
