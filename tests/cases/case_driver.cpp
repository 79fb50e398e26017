// Runs one end-to-end case and compares what it produces, byte for byte,
// with what the case expects.
//
// usage: korvu_case_driver RUNNER CASE_DIR WORK_DIR
//
// A case folder holds the files of a run (names.dat and its input files)
// and the expected results:
//   expected.console  what the run writes to stdout
//   expected.rc       the exit code, as a decimal number
//   expected/         every file the run creates or changes, by name
// and optionally
//   args              the runner's arguments, one a line ("{case}" stands for
//                     the run's folder); without it the runner gets the folder
//   stdin             what the run reads on its standard input (else nothing)
//   expected.stderr   what the runner writes to stderr (not compared without
//                     it; KORVU_UPDATE_GOLDEN=1 rewrites it only where it exists)
//   about             what the case shows (not used by the driver)
//   only-posix        one line saying why the case needs a POSIX system
//                     (paths such as /dev/full); the Windows check skips it
//
// The case is copied to WORK_DIR and run there with SOURCE_DATE_EPOCH and TZ
// fixed. Every occurrence of the absolute path of WORK_DIR in the outputs is
// replaced by "<case>" before the comparison, so the expected files do not
// depend on where the build lives. With KORVU_UPDATE_GOLDEN=1 in the
// environment the expected files are rewritten from this run instead (review
// them before committing).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr const char* fixed_date = "1614935223";  // 2021-03-05 09:07:03 UTC
constexpr const char* fixed_zone = "UTC";

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void write_file(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

bool is_control_file(const fs::path& relative) {
  const std::string first = relative.begin()->string();
  return first == "args" || first == "stdin" || first == "about" || first == "only-posix" ||
         first.rfind("expected", 0) == 0;
}

// Files below `root` by relative path, with their contents.
std::map<std::string, std::string> snapshot(const fs::path& root) {
  std::map<std::string, std::string> files;
  if (!fs::is_directory(root)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    files[fs::relative(entry.path(), root).generic_string()] = read_file(entry.path());
  }
  return files;
}

std::string replace_all(std::string text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::string visible(const std::string& line) {
  std::string shown;
  for (const char c : line) {
    if (c == '\r')
      shown += "\\r";
    else if (c == '\t')
      shown += "\\t";
    else
      shown += c;
  }
  return shown;
}

// Empty when equal, else the first differing line of both texts.
std::string first_difference(const std::string& expected, const std::string& actual) {
  if (expected == actual) return {};
  std::size_t at = 0;
  int line = 1;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) {
    if (expected[at] == '\n') ++line;
    ++at;
  }
  auto line_around = [](const std::string& text, std::size_t pos) {
    std::size_t start = text.rfind('\n', pos == 0 ? 0 : pos - 1);
    start = start == std::string::npos || pos == 0 ? 0 : start + 1;
    if (pos < text.size() && pos > 0 && text[pos - 1] == '\n') start = pos;
    const std::size_t end = text.find('\n', pos);
    if (start >= text.size()) return std::string("<end of file>");
    return text.substr(start, (end == std::string::npos ? text.size() : end) - start);
  };
  std::ostringstream out;
  out << "first difference in line " << line << "\n"
      << "    expected: " << visible(line_around(expected, at)) << "\n"
      << "    actual:   " << visible(line_around(actual, at)) << "\n";
  return out.str();
}

int run_runner(const std::vector<std::string>& args, const fs::path& work,
               const fs::path& stdin_file, const fs::path& stdout_file,
               const fs::path& stderr_file) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, stdin_file.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, stdout_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, stderr_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);

  std::vector<std::string> env_text;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry(*e);
    if (entry.rfind("SOURCE_DATE_EPOCH=", 0) == 0 || entry.rfind("TZ=", 0) == 0) continue;
    env_text.push_back(entry);
  }
  env_text.push_back(std::string("SOURCE_DATE_EPOCH=") + fixed_date);
  env_text.push_back(std::string("TZ=") + fixed_zone);
  std::vector<char*> env;
  for (std::string& e : env_text) env.push_back(e.data());
  env.push_back(nullptr);

  std::vector<std::string> argv_text = args;
  std::vector<char*> argv;
  for (std::string& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);

  // The runner starts in the case's parent folder, so a relative PATH is
  // resolved the way a user's would be.
  const fs::path here = fs::current_path();
  fs::current_path(work.parent_path());
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
  fs::current_path(here);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    std::cerr << "cannot start " << args[0] << ": " << std::strerror(spawned) << "\n";
    return -1;
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  std::cerr << "the runner ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0)
            << "\n";
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: korvu_case_driver RUNNER CASE_DIR WORK_DIR\n";
    return 2;
  }
  const fs::path runner = fs::absolute(argv[1]);
  const fs::path case_dir = fs::absolute(argv[2]).lexically_normal();
  const fs::path work = fs::absolute(argv[3]).lexically_normal();
  const char* update_env = std::getenv("KORVU_UPDATE_GOLDEN");
  const bool update = update_env != nullptr && std::string(update_env) == "1";

  // A fresh copy of the case's run files.
  fs::remove_all(work);
  fs::create_directories(work);
  for (const auto& entry : fs::recursive_directory_iterator(case_dir)) {
    const fs::path relative = fs::relative(entry.path(), case_dir);
    if (is_control_file(relative)) continue;
    if (entry.is_directory())
      fs::create_directories(work / relative);
    else if (entry.is_regular_file())
      fs::copy_file(entry.path(), work / relative);
  }
  const std::map<std::string, std::string> before = snapshot(work);

  std::vector<std::string> args{runner.string()};
  if (fs::exists(case_dir / "args")) {
    std::istringstream lines(read_file(case_dir / "args"));
    for (std::string line; std::getline(lines, line);)
      if (!line.empty()) args.push_back(replace_all(line, "{case}", work.string()));
  } else {
    args.push_back(work.string());
  }
  const fs::path stdin_file =
      fs::exists(case_dir / "stdin") ? case_dir / "stdin" : fs::path("/dev/null");
  const fs::path console_file = work.string() + ".console";
  const fs::path stderr_file = work.string() + ".stderr";
  const int rc = run_runner(args, work, stdin_file, console_file, stderr_file);
  if (rc < 0) return 1;

  // What the run produced, with the folder's path made neutral.
  const std::string place = work.string();
  auto neutral = [&](const std::string& text) { return replace_all(text, place, "<case>"); };
  const std::string console = neutral(read_file(console_file));
  const std::string errors = neutral(read_file(stderr_file));
  const bool compares_errors = fs::exists(case_dir / "expected.stderr");
  std::map<std::string, std::string> outputs;
  for (const auto& [name, text] : snapshot(work)) {
    const auto old = before.find(name);
    if (old == before.end() || old->second != text) outputs[name] = neutral(text);
  }

  if (update) {
    write_file(case_dir / "expected.console", console);
    write_file(case_dir / "expected.rc", std::to_string(rc) + "\n");
    if (compares_errors) write_file(case_dir / "expected.stderr", errors);
    fs::remove_all(case_dir / "expected");
    for (const auto& [name, text] : outputs) write_file(case_dir / "expected" / name, text);
    std::cout << "updated the expected files of " << case_dir.string() << " (" << outputs.size()
              << " output file(s)); review them before committing\n";
    return 0;
  }

  bool ok = true;
  auto report = [&](const std::string& what, const std::string& difference) {
    if (difference.empty()) return;
    ok = false;
    std::cout << what << ": " << difference;
  };
  const std::string expected_rc = read_file(case_dir / "expected.rc");
  report("exit code", first_difference(expected_rc, std::to_string(rc) + "\n"));
  report("console", first_difference(read_file(case_dir / "expected.console"), console));
  if (compares_errors)
    report("stderr", first_difference(read_file(case_dir / "expected.stderr"), errors));
  const std::map<std::string, std::string> expected = snapshot(case_dir / "expected");
  for (const auto& [name, text] : expected) {
    const auto actual = outputs.find(name);
    if (actual == outputs.end()) {
      ok = false;
      std::cout << name << ": expected, but the run did not write it\n";
    } else {
      report(name, first_difference(text, actual->second));
    }
  }
  for (const auto& [name, text] : outputs)
    if (expected.find(name) == expected.end()) {
      ok = false;
      std::cout << name << ": written by the run, but not expected\n";
    }
  if (!ok) {
    if (!errors.empty()) std::cout << "stderr of the run:\n" << errors;
    std::cout << "outputs kept in " << work.string()
              << "; KORVU_UPDATE_GOLDEN=1 rewrites the expected files\n";
    return 1;
  }
  return 0;
}
