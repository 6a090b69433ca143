/*
 * Runs one child process per input, with at most the requested number alive at once: the loop
 * fills the free places, then waits for one child to end before it starts more. Arguments and
 * output names are checked before the first fork, so a refused batch starts nothing. Exit codes
 * are kept by input index, which makes the batch's result independent of the order in which the
 * children end.
 */
#include "tools/cbmtool/parallel_batch.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/cbmtool/number_text.h"
#include "tools/cbmtool/tool_message.h"

namespace {

constexpr const char* kBatchUsage =
    "usage: cbmtool [-f] pack -j JOBS IN... -d OUTDIR\n"
    "       cbmtool [-f] unpack -j JOBS IN... -d OUTDIR\n";

int UsageError(const char* reason) {
  std::fprintf(stderr, "cbmtool: %s\n%s", reason, kBatchUsage);
  return 1;
}

// Folders are dropped, so inputs from different folders can give the same name; RunParallelBatch
// checks for that. When unpacking, "a/x.cbm" gives "x" and "x" gives "x.out", while a bare ".cbm"
// gives ".cbm.out", since cutting the ending would leave no name.
std::string OutputName(bool pack, const std::string& input) {
  const std::string name = std::filesystem::path(input).filename().string();
  if (pack) return name + ".cbm";
  const std::string ending = ".cbm";
  if (name.size() > ending.size() &&
      name.compare(name.size() - ending.size(), ending.size(), ending) == 0) {
    return name.substr(0, name.size() - ending.size());
  }
  return name + ".out";
}

// Starts `cbmtool [-f] VERB -- IN OUT` as a process of its own; its id, or -1.
pid_t Start(const char* verb, bool force, const std::string& in, const std::string& out) {
  const pid_t child = fork();
  if (child == 0) {
    std::vector<const char*> arguments{"cbmtool"};
    if (force) arguments.push_back("-f");
    // The "--" keeps an input whose name begins with a dash from being taken for an option; execv
    // needs the null pointer at the end.
    arguments.insert(arguments.end(), {verb, "--", in.c_str(), out.c_str(), nullptr});
    // Runs the program now executing, whatever PATH or argv[0] say. execv returns only on failure.
    execv("/proc/self/exe", const_cast<char* const*>(arguments.data()));
    std::perror("cbmtool: cannot start a job");
    // _exit, not exit: the child must not flush stdio buffers or run exit handlers copied from the
    // parent. The 127 becomes this input's result.
    _exit(127);
  }
  return child;
}

// Whether argv[1] is -f or --force.
bool Forced(int argc, char** argv) {
  return argc >= 2 && (std::strcmp(argv[1], "-f") == 0 || std::strcmp(argv[1], "--force") == 0);
}

}  // namespace

bool IsParallelBatch(int argc, char** argv) {
  // The index of the verb: in "cbmtool -f pack -j 4" it is 2, so "-j" is looked for at argv[3].
  const int verb = Forced(argc, argv) ? 2 : 1;
  return argc >= verb + 2 && std::strcmp(argv[verb + 1], "-j") == 0;
}

int RunParallelBatch(int argc, char** argv) {
  const bool force = Forced(argc, argv);
  if (force) {
    // From here the verb is argv[1] and the job count argv[3], with or without the force option.
    --argc;
    ++argv;
  }
  const bool pack = std::strcmp(argv[1], "pack") == 0;
  if (!pack && std::strcmp(argv[1], "unpack") != 0) {
    return UsageError("-j goes with pack or unpack");
  }
  if (argc < 4) return UsageError("-j needs a number of jobs");
  char* end = nullptr;
  const long jobs = std::strtol(argv[3], &end, 10);
  if (end == argv[3] || *end != '\0' || jobs < 1 || jobs > kMostJobs) {
    return UsageError(("the number of jobs must be 1 to " + std::to_string(kMostJobs)).c_str());
  }
  std::vector<std::string> inputs;
  std::string directory;
  for (int i = 4; i < argc; ++i) {
    if (std::strcmp(argv[i], "-d") == 0) {
      // Exactly one word may follow -d, so an input after the folder is refused.
      if (i + 2 != argc) return UsageError("-d OUTDIR comes last");
      directory = argv[i + 1];
      break;
    }
    inputs.emplace_back(argv[i]);
  }
  if (directory.empty()) return UsageError("no output directory (-d OUTDIR)");
  if (inputs.empty()) return UsageError("no input files");
  if (!std::filesystem::is_directory(directory)) {
    return Fail(3, directory, "not a directory");
  }

  // Two inputs that would make the same output: refused before any job starts, as whichever
  // ended last would win.
  std::vector<std::string> outputs;
  std::map<std::string, std::size_t> first_input;  // output -> the input that makes it
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    outputs.push_back((std::filesystem::path(directory) / OutputName(pack, inputs[i])).string());
    // emplace leaves an existing entry alone, so `found` then names the earlier input: packing a/x
    // and b/x stops here, both making x.cbm.
    const auto [found, fresh] = first_input.emplace(outputs[i], i);
    if (!fresh) {
      return Fail(1, inputs[found->second] + " and " + inputs[i],
                  "both would make " + outputs[i] + "; nothing done");
    }
  }

  std::map<pid_t, std::size_t> running;  // process -> index of its input
  std::vector<int> results(inputs.size(), 0);
  std::size_t next = 0;
  while (next < inputs.size() || !running.empty()) {
    while (next < inputs.size() && running.size() < static_cast<std::size_t>(jobs)) {
      const pid_t child = Start(argv[1], force, inputs[next], outputs[next]);
      if (child < 0) {
        std::perror("cbmtool: cannot start a job");
        // A failed start takes no place among the running jobs, and the remaining inputs are still
        // tried.
        results[next] = 1;
      } else {
        running[child] = next;
      }
      ++next;
    }
    int status = 0;
    const pid_t done = wait(&status);
    if (done < 0) break;
    const auto found = running.find(done);
    if (found == running.end()) continue;
    // A child ended by a signal has no exit status and counts as 1.
    results[found->second] = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    running.erase(found);
  }
  // Results {0, 3, 1} return 3, even if the third input failed first.
  for (int result : results) {
    if (result != 0) return result;
  }
  return 0;
}
