// korvu [PATH]: runs the engine once on the names.dat in PATH.
//
// PATH is a folder holding names.dat or the path of a names.dat (default:
// the current folder). The runner makes that folder the working directory,
// calls IKORVU with the agreed handshake values and exits with its result
// code; the engine writes its console text to stdout and reads the answers
// to its prompts from stdin.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "korvu/korvu.h"

namespace {

namespace fs = std::filesystem;

// Exit code of the runner itself when it cannot start the engine.
constexpr int runner_failed = 3;

constexpr const char* usage =
    "usage: korvu [PATH]\n"
    "Runs one pile analysis on the names.dat in PATH, a folder holding names.dat\n"
    "or the path of a names.dat (default: the current folder). The paths in\n"
    "names.dat are taken from that folder. Console text goes to stdout; prompts\n"
    "read stdin. Exit code: 0 the run completed, 1 it stopped with a message,\n"
    "3 PATH is not usable.\n";

int fail(const std::string& message) {
  std::fprintf(stderr, "korvu: %s\n", message.c_str());
  return runner_failed;
}

// Makes the folder that `argument` names (a folder, or the folder of a
// names.dat) the working directory. Returns 0, or runner_failed after the
// message.
int enter_run_folder(const char* argument) {
  const fs::path path(argument);
  std::error_code error;
  fs::path folder = path;
  if (!fs::is_directory(path, error)) {
    if (path.filename() != "names.dat")
      return fail(argument + std::string(" is neither a folder nor a names.dat"));
    if (!fs::is_regular_file(path, error)) return fail(argument + std::string(" does not exist"));
    folder = path.parent_path();
  }
  if (folder.empty()) return 0;  // a bare names.dat: the current folder
  fs::current_path(folder, error);
  if (error) return fail("cannot change to " + folder.string() + ": " + error.message());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fputs(usage, stderr);
    return runner_failed;
  }
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(usage, stdout);
    return 0;
  }
  if (argc == 2) {
    const int failed = enter_run_folder(argv[1]);
    if (failed != 0) return failed;
  }
  const int result = IKORVU(korvu_handshake_first, korvu_handshake_second);
  std::fflush(stdout);
  return result;
}
