// korvu [PATH]: runs the engine once on the names.dat in PATH.
//
// PATH is a folder holding names.dat or the path of a names.dat (default:
// the current folder). The runner makes that folder the working directory,
// calls IKORVU with the agreed handshake values and exits with its result
// code; the engine writes its console text to stdout and reads the answers
// to its prompts from stdin. The runner's own lines (where the report and
// the plot data file are, the result) go to stderr.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "cli/output_paths.h"
#include "korvu/korvu.h"

namespace {

namespace fs = std::filesystem;

// Exit code of the runner itself when it cannot start the engine.
constexpr int runner_failed = 3;

constexpr const char* usage =
    "usage: korvu [PATH]\n"
    "       korvu --help | --version\n"
    "Runs one pile analysis on the names.dat in PATH, a folder holding names.dat\n"
    "or the path of a names.dat (default: the current folder). The paths in\n"
    "names.dat are taken from that folder. Console text goes to stdout; prompts\n"
    "read stdin; where the report and the plot data file are, and the result,\n"
    "go to stderr. Exit code: 0 the run completed, 1 it stopped with a message,\n"
    "3 PATH is not usable.\n"
    "The file formats (names.dat, the input data file, the CPT data file, the\n"
    "plot data file) are described in the docs/ folder of the korvu sources.\n";

int fail(const std::string& message) {
  std::fprintf(stderr, "korvu: %s\n", message.c_str());
  return runner_failed;
}

// The run folder as the user named it: `folder` is empty for the current
// folder.
struct run_folder {
  fs::path folder;
  std::string shown;  // in messages
};

// The folder that `argument` names (a folder, or the folder of a names.dat),
// or nothing after the message.
bool find_run_folder(const std::string& argument, run_folder& run) {
  const fs::path path(argument);
  std::error_code error;
  if (fs::is_directory(path, error)) {
    run = {path, argument};
    return true;
  }
  if (path.filename() != "names.dat") {
    fail(argument + " is neither a folder nor a names.dat");
    return false;
  }
  if (!fs::exists(path, error)) {
    fail(argument + " does not exist");
    return false;
  }
  run.folder = path.parent_path();
  if (!run.folder.empty()) run.shown = run.folder.string();
  return true;
}

// Enters the run folder and checks that it holds a names.dat the engine can
// read; false after the message.
bool enter_run_folder(const run_folder& run) {
  std::error_code error;
  if (!run.folder.empty()) {
    fs::current_path(run.folder, error);
    if (error) {
      fail("cannot change to " + run.shown + ": " + error.message());
      return false;
    }
  }
  const fs::file_status names = fs::status("names.dat", error);
  if (!fs::exists(names)) {
    fail("no names.dat in " + run.shown);
    return false;
  }
  if (!fs::is_regular_file(names)) {
    fail("names.dat in " + run.shown + " is not a file");
    return false;
  }
  return true;
}

// A path of names.dat as the user finds it from where the runner started.
std::string shown_path(const run_folder& run, const std::string& path) {
  const fs::path file(path);
  if (run.folder.empty() || file.is_absolute()) return path;
  return (run.folder / file).string();
}

void tell_output(const run_folder& run, const char* label, const std::string& path) {
  std::error_code error;
  const bool written = fs::exists(path, error);
  std::fprintf(stderr, "korvu: %s%s%s\n", label, shown_path(run, path).c_str(),
               written ? "" : " (not written)");
}

// What the run left and its result, on stderr after the engine's console text.
void tell_outcome(const run_folder& run, const korvu::cli::output_paths& outputs, int result) {
  using origin = korvu::cli::output_paths::origin;
  switch (outputs.from) {
    case origin::names_dat:
      tell_output(run, "report:         ", outputs.report);
      tell_output(run, "plot data file: ", outputs.plot);
      break;
    case origin::console_prompts:
      std::fputs("korvu: report and plot data file: as named at the console prompts\n", stderr);
      break;
    case origin::not_named:
      std::fputs(
          "korvu: report and plot data file: not named (names.dat is incomplete or malformed)\n",
          stderr);
      break;
  }
  if (result == 0)
    std::fputs("korvu: result 0: the run completed\n", stderr);
  else
    std::fprintf(stderr,
                 "korvu: result %d: the run stopped with a message (on the console or in the "
                 "report)\n",
                 result);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string argument = argc >= 2 ? argv[1] : "";
  if (argc == 2 && (argument == "--help" || argument == "-h")) {
    std::fputs(usage, stdout);
    return 0;
  }
  if (argc == 2 && argument == "--version") {
    std::printf("korvu %s\n", KORVU_VERSION);
    return 0;
  }
  if (argc > 2 || (argument.size() > 1 && argument[0] == '-')) {
    if (argc > 2)
      std::fputs("korvu: one PATH at most\n", stderr);
    else
      std::fprintf(stderr, "korvu: unknown option %s\n", argument.c_str());
    std::fputs(usage, stderr);
    return runner_failed;
  }

  std::error_code error;
  run_folder run{{}, "the current folder (" + fs::current_path(error).string() + ")"};
  if (argc == 2 && !find_run_folder(argument, run)) return runner_failed;
  if (!enter_run_folder(run)) return runner_failed;

  const korvu::cli::output_paths outputs = korvu::cli::read_output_paths(fs::path("names.dat"));
  const int result = IKORVU(korvu_handshake_first, korvu_handshake_second);
  std::fflush(stdout);
  tell_outcome(run, outputs, result);
  return result;
}
