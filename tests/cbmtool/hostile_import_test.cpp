// cbmtool import on folders and files that work against it: a folder it may not read, photos
// that declare far more pixels than they hold or are damaged, a photo that is no regular file
// by the time a worker takes it, and an import ended by a signal while workers convert.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vips/vips.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <thread>

#include "tests/cbmtool/photo_world.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;

// "pN.png".
std::string Numbered(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "p%d.png", number);
  return name;
}

struct MeasuredRun {
  int exit_code = -1;
  std::string err;
  long peak_kib = 0;  // the largest resident size of cbmtool and of each of its workers
};

// cbmtool with `arguments` (a shell text), run in the photos folder, measured by wait4, which
// counts each worker cbmtool waited for. A process forked from this one would count this
// process's pages as its own peak, so a shell starts cbmtool and leaves it at once to this
// process, its subreaper.
MeasuredRun RunMeasured(const PhotoWorld& world, const std::string& arguments) {
  const fs::path err = world.windows_directory() / "measured.err";
  const std::string command = "cd '" + world.photos().string() +
                              "' && DISPLAY= '" CBMTOOL_PATH "' " + arguments + " 2>'" +
                              err.string() + "' &";
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  const pid_t shell = fork();
  if (shell == 0) {
    execl("/bin/sh", "sh", "-c", command.c_str(), nullptr);
    _exit(127);
  }
  waitpid(shell, nullptr, 0);
  int status = 0;
  rusage usage{};
  const pid_t tool = wait4(-1, &status, 0, &usage);
  prctl(PR_SET_CHILD_SUBREAPER, 0);
  MeasuredRun run;
  run.exit_code = tool > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.err = world.ReadFile(err);
  run.peak_kib = usage.ru_maxrss;
  return run;
}

// A small photo written by libvips (started by a PhotoWorld) in the form `suffix` gives
// (".jpg[interlace]", say).
std::string PhotoBytes(const char* suffix) {
  VipsImage* image = nullptr;
  if (vips_black(&image, 64, 48, "bands", 3, nullptr) != 0) throw std::runtime_error("black");
  void* buffer = nullptr;
  std::size_t size = 0;
  const int failed = vips_image_write_to_buffer(image, suffix, &buffer, &size, nullptr);
  g_object_unref(image);
  if (failed != 0) throw std::runtime_error(std::string("cannot write ") + suffix);
  std::string bytes(static_cast<const char*>(buffer), size);
  g_free(buffer);
  return bytes;
}

void PutBigEndian(std::string& bytes, std::size_t at, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i)
    bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * (size - 1 - i)));
}

// The JPEG `jpeg` with its frame header declaring width x height.
std::string DeclaringJpeg(std::string jpeg, std::uint32_t width, std::uint32_t height) {
  for (std::size_t at = 2; at + 9 < jpeg.size();) {
    const auto marker = static_cast<unsigned char>(jpeg[at + 1]);
    if (marker >= 0xC0 && marker <= 0xC2) {
      PutBigEndian(jpeg, at + 5, height, 2);
      PutBigEndian(jpeg, at + 7, width, 2);
      return jpeg;
    }
    at += 2 + (static_cast<std::size_t>(static_cast<unsigned char>(jpeg[at + 2])) << 8) +
          static_cast<unsigned char>(jpeg[at + 3]);
  }
  throw std::runtime_error("no frame header");
}

std::uint32_t Crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char c : bytes) {
    crc ^= static_cast<unsigned char>(c);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// The PNG `png` with its header declaring width x height (its checksum made good).
std::string DeclaringPng(std::string png, std::uint32_t width, std::uint32_t height) {
  PutBigEndian(png, 16, width, 4);
  PutBigEndian(png, 20, height, 4);
  PutBigEndian(png, 29, Crc32(png.substr(12, 17)), 4);
  return png;
}

// The shell text that runs a command after `setup` as an ordinary user (root reads anything):
// the world's files given to uid 65534 first when this test runs as root.
std::string AsOrdinaryUser(const PhotoWorld& world, const std::string& setup) {
  if (geteuid() != 0) return setup + " &&";
  const std::string nobody = std::to_string(kNobody);
  return "chown -R " + nobody + ":" + nobody + " '" + world.windows_directory().string() + "' && " +
         setup + " && setpriv --reuid=" + nobody + " --regid=" + nobody + " --clear-groups";
}

TEST(cbmtool_import_hostile, AFolderOrACatalogueItMayNotReadIsNamedAndTheRestGoesOn) {
  PhotoWorld world;
  for (int i = 0; i < 30; ++i) world.WritePhoto(Numbered(i), PhotoSpec{});
  world.WritePhoto("locked/inside.png", PhotoSpec{});
  const ToolRun run =
      world.Cbmtool("import --size 8x8 .", AsOrdinaryUser(world, "chmod 000 locked"));
  fs::permissions(world.photos() / "locked", fs::perms::owner_all);
  EXPECT_EQ(run.exit_code, 1) << run.err;
  EXPECT_NE(run.err.find("cbmtool: ./locked: Permission denied\n"), std::string::npos) << run.err;
  EXPECT_EQ(world.CatalogueEntries().size(), 30u) << run.err;

  // cbmtool check on a catalogue it may not read says so, not that the show is empty.
  const ToolRun check = world.Cbmtool("check", AsOrdinaryUser(world, "chmod 000 ../kovashow.ini"));
  EXPECT_EQ(check.exit_code, 1);
  EXPECT_EQ(check.out, (world.windows_directory() / "kovashow.ini").string() +
                           ": cannot be read (Permission denied); the saver shows nothing\n");
}

TEST(cbmtool_import_hostile, PhotosTooLargeOrDamagedAreRefusedByNameWithoutTheMemory) {
  PhotoWorld world;
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  const std::string progressive = PhotoBytes(".jpg[interlace]");
  const std::string interlaced = PhotoBytes(".png[interlace]");
  // A photo of some detail, so that its first half holds whole headers and rows.
  PhotoSpec detailed;
  detailed.width = 400;
  detailed.height = 300;
  detailed.pixel = [](int x, int y) {
    return std::array<int, 4>{x % 256, y % 256, (x ^ y) % 256, 255};
  };
  world.WritePhoto("whole/detailed.jpg", detailed);
  const std::string baseline = world.ReadFile(world.photos() / "whole/detailed.jpg");
  fs::remove_all(world.photos() / "whole");
  const Case cases[] = {
      {"progressive.jpg", DeclaringJpeg(progressive, 20000, 20000),
       "20000x20000 pixels: more than the 250 megapixels this tool converts"},
      {"interlaced.png", DeclaringPng(interlaced, 40000, 40000),
       "40000x40000 pixels: more than the 250 megapixels this tool converts"},
      {"huge.png", DeclaringPng(PhotoBytes(".png"), 100000, 100000),
       "100000x100000 pixels: more than the 250 megapixels this tool converts"},
      // Within the pixel bound, but its decoder would hold 15000 x 15000 x 3 coefficients.
      {"whole.jpg", DeclaringJpeg(progressive, 15000, 15000),
       "15000x15000 pixels, progressive or interlaced: decoding it whole would take more than "
       "the 1024 MiB this tool gives a photo"},
      {"half.jpg", baseline.substr(0, baseline.size() / 2), "VipsJpeg: Premature end of"},
  };
  for (const Case& c : cases) world.WriteFile(world.photos() / c.name, c.bytes);
  world.WritePhoto("good.png", PhotoSpec{});

  const MeasuredRun run = RunMeasured(world, "import --size 64x64 -j 1 .");
  EXPECT_EQ(run.exit_code, 1) << run.err;
  for (const Case& c : cases) {
    EXPECT_NE(run.err.find(std::string("cbmtool: ./") + c.name + ": skipped: " + c.reason),
              std::string::npos)
        << c.name << ": " << run.err;
  }
  EXPECT_EQ(world.CatalogueEntries().size(), 1u) << run.err;
  EXPECT_LT(run.peak_kib, 256 * 1024) << "peak resident size in KiB";
}

TEST(cbmtool_import_hostile, PhotosThatChangeBeforeTheirTurnAreNamedAndNeverWaitedOn) {
  PhotoWorld world;
  for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) world.WritePhoto(name, PhotoSpec{});
  // FIFOs, each named in one line of equal length before any photo is converted: more lines
  // than the pipe of its standard error holds, so the import waits there until this test reads.
  const std::string long_name(180, 'f');
  for (int i = 10; i < 40; ++i) {
    const fs::path fifo = world.photos() / (std::to_string(i) + long_name);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  }
  const std::size_t line = ("cbmtool: ./10" + long_name + ": not a regular file\n").size();
  int err[2];
  ASSERT_EQ(pipe2(err, O_CLOEXEC), 0);
  fcntl(err[0], F_SETPIPE_SZ, 4096);
  const auto room = static_cast<std::size_t>(fcntl(err[0], F_GETPIPE_SZ));
  ASSERT_LT(room, 30 * line);
  const pid_t child = fork();
  if (child == 0) {
    dup2(err[1], STDERR_FILENO);
    if (chdir(world.photos().c_str()) != 0) _exit(127);
    setenv("DISPLAY", "", 1);
    execl(CBMTOOL_PATH, "cbmtool", "import", "--size", "8x8", "-j", "1", ".", nullptr);
    _exit(127);
  }
  close(err[1]);
  // Once the pipe has no room for another line, the photos have been found and none converted.
  int queued = 0;
  while (ioctl(err[0], FIONREAD, &queued) == 0 && static_cast<std::size_t>(queued) + line <= room &&
         waitpid(child, nullptr, WNOHANG) == 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_GT(static_cast<std::size_t>(queued) + line, room);
  // Now a photo turns into a FIFO nobody writes to, one is deleted, one becomes a folder.
  const fs::path fifo = world.photos() / ".fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::rename(fifo, world.photos() / "a.png");
  fs::remove(world.photos() / "b.png");
  fs::remove(world.photos() / "c.png");
  fs::create_directory(world.photos() / "c.png");

  std::string said;
  char buffer[4096];
  for (ssize_t got; (got = read(err[0], buffer, sizeof buffer)) > 0;)
    said.append(buffer, static_cast<std::size_t>(got));
  close(err[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1) << said;
  for (const char* expected : {"cbmtool: ./a.png: skipped: not a regular file\n",
                               "cbmtool: ./b.png: skipped: No such file or directory\n",
                               "cbmtool: ./c.png: skipped: not a regular file\n"}) {
    EXPECT_NE(said.find(expected), std::string::npos) << expected << said;
  }
  EXPECT_EQ(world.CatalogueEntries().size(), 1u);
}

// The processes whose parent is `parent`.
std::vector<pid_t> ChildrenOf(pid_t parent) {
  std::vector<pid_t> children;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    int ppid = 0;
    if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &ppid) == 2 && ppid == parent)
      children.push_back(std::stoi(name));
  }
  return children;
}

bool Alive(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const std::size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

TEST(cbmtool_import_hostile, ASignalEndsTheWorkersAndRemovesTheNewPictureFiles) {
  PhotoWorld world;
  for (int i = 0; i < 40; ++i) {
    PhotoSpec spec;
    spec.width = 400;
    spec.height = 300;
    spec.pixel = [i](int x, int y) {
      return std::array<int, 4>{(x * 7 + i) % 256, (y * 5 + x) % 256, (x * y) % 256, 255};
    };
    world.WritePhoto(Numbered(i), spec);
  }
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(world.photos().c_str()) != 0) _exit(127);
    setenv("DISPLAY", "", 1);
    execl(CBMTOOL_PATH, "cbmtool", "import", "--size", "400x300", "-j", "2", "-q", ".", nullptr);
    _exit(127);
  }
  // Once the first new picture file is there, the workers are at work.
  const auto temporaries = [&] {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(world.pictures(), error))
      if (entry.path().filename().string().starts_with(".cbmtool-new-"))
        names.push_back(entry.path().filename().string());
    return names;
  };
  while (temporaries().empty() && waitpid(child, nullptr, WNOHANG) == 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  const std::vector<pid_t> workers = ChildrenOf(child);
  kill(child, SIGTERM);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_FALSE(workers.empty());
  for (const pid_t worker : workers) EXPECT_FALSE(Alive(worker)) << "worker " << worker;
  EXPECT_EQ(temporaries(), std::vector<std::string>());
  EXPECT_FALSE(fs::exists(world.windows_directory() / "kovashow.ini"));
}

TEST(cbmtool_import_hostile, ItsOwnFilesNeverLeadItOutsideThePictureDirectory) {
  PhotoWorld world;
  world.WritePhoto("a.png", PhotoSpec{});
  fs::create_directories(world.pictures());
  const fs::path victim = world.windows_directory() / "victim.txt";
  world.WriteFile(victim, "precious");
  fs::create_symlink(victim, world.pictures() / ".cbmtool-import");
  const ToolRun run = world.Cbmtool("import --size 8x8 -q .");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(world.ReadFile(victim), "precious");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(world.pictures() / ".cbmtool-import")));

  // A manifest written by someone else names a picture outside the picture directory: the
  // import, dropping it from the show, must not remove it.
  const fs::path outside = world.windows_directory() / "outside.cbm";
  world.WriteFile(outside, "someone's picture");
  fs::remove(world.pictures() / ".cbmtool-import");
  world.WriteFile(world.pictures() / ".cbmtool-import",
                  "../outside\t17\t/x.png\t1\t1\t8x8 true\t\t\n");
  EXPECT_EQ(world.Cbmtool("import --size 8x8 -q .").exit_code, 0);
  EXPECT_TRUE(fs::exists(outside));

  const fs::path lock = world.pictures() / ".cbmtool-import.lock";
  const fs::path target = world.windows_directory() / "made-by-the-lock";
  fs::remove(lock);
  fs::create_symlink(target, lock);
  const ToolRun linked = world.Cbmtool("import --size 8x8 -q .");
  EXPECT_EQ(linked.exit_code, 3);
  EXPECT_EQ(linked.err,
            "cbmtool: " + lock.string() + ": a symbolic link, which cbmtool does not follow\n");
  EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
}

TEST(cbmtool_import_hostile, APictureDirectoryAnotherImportHoldsIsLeftAloneUntilItEnds) {
  PhotoWorld world;
  world.WritePhoto("a.png", PhotoSpec{});
  fs::create_directories(world.pictures());
  const fs::path lock = world.pictures() / ".cbmtool-import.lock";
  const int held = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  const ToolRun refused = world.Cbmtool("import --size 8x8 -q .");
  close(held);
  EXPECT_EQ(refused.exit_code, 3);
  EXPECT_EQ(refused.err, "cbmtool: " + world.pictures().string() +
                             ": another import is running on it\n");
  EXPECT_EQ(world.PictureFiles().size(), 1u);  // the lock's file alone
  EXPECT_TRUE(world.CatalogueEntries().empty());

  const ToolRun after = world.Cbmtool("import --size 8x8 -q .");
  EXPECT_EQ(after.exit_code, 0) << after.err;
  EXPECT_EQ(world.CatalogueEntries().size(), 1u);
}

TEST(cbmtool_import_hostile, ADestOnAReadOnlyFileSystemIsNamedSo) {
  if (geteuid() != 0) GTEST_SKIP() << "a read-only mount needs root";
  PhotoWorld world;
  world.WritePhoto("a.png", PhotoSpec{});
  const fs::path read_only = world.windows_directory() / "read-only";
  fs::create_directories(read_only);
  // The folder mounted read-only over itself, in a mount namespace of cbmtool's own.
  const std::string mounted =
      "unshare -m sh -c 'mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" && "
      "shift && exec \"$@\"' sh '" +
      read_only.string() + "'";
  const ToolRun run =
      world.Cbmtool("import --size 8x8 --dest '" + (read_only / "show").string() + "' .", mounted);
  EXPECT_EQ(run.exit_code, 3);
  EXPECT_EQ(run.err, "cbmtool: " + (read_only / "show").string() +
                         ": cannot create the picture directory: Read-only file system\n");
}

}  // namespace
