// libFuzzer target: one call of IKORVU per input, on files cut from it.
//
// An input is names.dat, then a line "%% input.dat" and the input data file,
// then a line "%% cpt.dat" and the CPT data file, then a line "%% console"
// and what the console answers to the prompts; a missing part is an empty
// file. The three files are written into a private scratch folder, which is
// the working directory during the call. Every '/' of names.dat and of the
// console answers becomes '_', so that each path they give is a plain name
// inside the scratch folder: the point is the readers and the analysis, not
// the file system.
//
// The call fails the fuzzer (abort, so libFuzzer keeps the input) when
//   - the result is neither 0 nor 1;
//   - the console shows the engine's INTERNAL ERROR message;
//   - the result is 0 and a file of the run holds "NaN" or "Infinity";
//   - anything outside the scratch folder changed: the private folder that
//     holds it, or a file of the folder the fuzzer was started in that has
//     the name of a line of names.dat or of the answers (the only names the
//     run can use; libFuzzer writes other files there meanwhile).
// A text that the input itself holds is not looked for in the outputs (a
// title is echoed into the report).
//
// With KORVU_FUZZ_SPLIT_TO=DIR in the environment the three files (and the
// console answers as `stdin`) are also written to DIR before each call, the
// start of an end-to-end case of a finding.
//
// The engine's records stay between calls, as in the front-end's process: a
// finding may need the inputs before it. Run the one input again to see
// whether it fails alone.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "korvu/korvu.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view input_marker = "%% input.dat\n";
constexpr std::string_view cpt_marker = "%% cpt.dat\n";
constexpr std::string_view console_marker = "%% console\n";

// Where the engine may write: `scratch`, the only entry of `root`.
struct places {
  fs::path start;    // the folder the fuzzer was started in
  fs::path root;     // private to this process
  fs::path scratch;  // root / "run"
  struct stat root_status;
  struct stat scratch_status;
  fs::path split_to;      // KORVU_FUZZ_SPLIT_TO, absolute
  int console = -1;       // memory file that takes the console during a call
  int answers = -1;       // memory file of the console answers, the process's stdin
  int saved_stdout = -1;  // the process's own stdout
};

places* the_places = nullptr;

void remove_private_folder() {
  if (the_places == nullptr) return;
  std::error_code ignored;
  fs::remove_all(the_places->root, ignored);
}

[[noreturn]] void harness_failure(const std::string& what) {
  std::fprintf(stderr, "korvu_fuzz: %s\n", what.c_str());
  remove_private_folder();
  std::abort();
}

[[noreturn]] void finding(const std::string& what, const std::string& console) {
  std::fprintf(stderr, "korvu_fuzz: FINDING: %s\n--- console ---\n%s\n--- end of console ---\n",
               what.c_str(), console.c_str());
  remove_private_folder();
  std::abort();
}

std::set<std::string> listing(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

bool same_times(const struct stat& a, const struct stat& b) {
  return a.st_ino == b.st_ino && a.st_dev == b.st_dev && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
         a.st_mtim.tv_nsec == b.st_mtim.tv_nsec && a.st_ctim.tv_sec == b.st_ctim.tv_sec &&
         a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

struct stat status_of(const fs::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0)
    harness_failure("cannot stat " + path.string() + ": " + std::strerror(errno));
  return st;
}

void write_bytes(int fd, std::string_view bytes, const std::string& what) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) harness_failure("cannot write " + what + ": " + std::strerror(errno));
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void write_whole_file(const fs::path& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) harness_failure("cannot create " + path.string() + ": " + std::strerror(errno));
  write_bytes(fd, bytes, path.string());
  ::close(fd);
}

std::string read_whole_fd(int fd) {
  std::string text;
  char buffer[65536];
  off_t at = 0;
  for (;;) {
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0)
      harness_failure(std::string("cannot read a file of the run: ") + std::strerror(errno));
    if (n == 0) return text;
    text.append(buffer, static_cast<std::size_t>(n));
    at += n;
  }
}

std::string read_whole_file(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) harness_failure("cannot open " + path.string() + ": " + std::strerror(errno));
  std::string text = read_whole_fd(fd);
  ::close(fd);
  return text;
}

// Where `word` starts in `text`, or npos. A plain loop: libFuzzer takes the
// operands of memcmp and its kin for mutations, and the words that the checks
// look for must not leak into the inputs that way (an input holding them is
// not checked for them).
std::size_t position_of(std::string_view text, std::string_view word) {
  if (word.size() > text.size()) return std::string_view::npos;
  for (std::size_t at = 0; at + word.size() <= text.size(); ++at) {
    std::size_t i = 0;
    while (i < word.size() && text[at + i] == word[i]) ++i;
    if (i == word.size()) return at;
  }
  return std::string_view::npos;
}

bool contains(std::string_view text, std::string_view word) {
  return position_of(text, word) != std::string_view::npos;
}

// The start of the line `marker` at or after `from`, or npos.
std::size_t find_marker_line(std::string_view data, std::size_t from, std::string_view marker) {
  for (std::size_t at = data.find(marker, from); at != std::string_view::npos;
       at = data.find(marker, at + 1)) {
    if (at == 0 || data[at - 1] == '\n') return at;
  }
  return std::string_view::npos;
}

struct run_files {
  std::string names;
  std::string input;
  std::string cpt;
  std::string answers;
};

// The part of `data` from `from` up to the line `marker` (or the end), and
// where the part after that line starts (npos when there is none).
std::pair<std::string_view, std::size_t> part_up_to(std::string_view data, std::size_t from,
                                                    std::string_view marker) {
  if (from == std::string_view::npos) return {{}, std::string_view::npos};
  const std::size_t at = find_marker_line(data, from, marker);
  if (at == std::string_view::npos) return {data.substr(from), std::string_view::npos};
  return {data.substr(from, at - from), at + marker.size()};
}

run_files split_input(std::string_view data) {
  run_files files;
  const auto [names, input_from] = part_up_to(data, 0, input_marker);
  const auto [input, cpt_from] = part_up_to(data, input_from, cpt_marker);
  const auto [cpt, answers_from] = part_up_to(data, cpt_from, console_marker);
  files.names = names;
  files.input = input;
  files.cpt = cpt;
  if (answers_from != std::string_view::npos) files.answers = data.substr(answers_from);
  // Every path names an entry of the scratch folder ("." and ".." are
  // folders, which no file of the run can replace).
  std::replace(files.names.begin(), files.names.end(), '/', '_');
  std::replace(files.answers.begin(), files.answers.end(), '/', '_');
  return files;
}

void write_files(const fs::path& folder, const run_files& files) {
  write_whole_file(folder / "names.dat", files.names);
  write_whole_file(folder / "input.dat", files.input);
  write_whole_file(folder / "cpt.dat", files.cpt);
}

void clear_folder(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
}

// Adds the names that the lines of `text` can give: each line, cut at CR
// too, without a byte-order mark and without trailing blanks and tabs.
void add_names_in(std::string_view text, std::set<std::string>& names) {
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    const std::string name(line.substr(0, line.find('\0')));
    if (!name.empty() && name != "." && name != "..") names.insert(name);
    start = end + 1;
  }
}

// Status of the entries of `folder` that have one of `names`.
std::vector<std::pair<std::string, struct stat>> entries_named(const fs::path& folder,
                                                               const std::set<std::string>& names) {
  std::vector<std::pair<std::string, struct stat>> found;
  for (const std::string& name : names) {
    struct stat st {};
    if (::lstat((folder / name).c_str(), &st) == 0) found.emplace_back(name, st);
  }
  return found;
}

bool same_entries(const std::vector<std::pair<std::string, struct stat>>& a,
                  const std::vector<std::pair<std::string, struct stat>>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
    return x.first == y.first && same_times(x.second, y.second) &&
           x.second.st_size == y.second.st_size;
  });
}

void check_outside(const places& p,
                   const std::vector<std::pair<std::string, struct stat>>& start_before,
                   const std::set<std::string>& names, const std::string& console) {
  if (listing(p.root) != std::set<std::string>{p.scratch.filename().string()})
    finding("the run changed the entries of " + p.root.string(), console);
  if (!same_times(status_of(p.root), p.root_status))
    finding("the run changed " + p.root.string(), console);
  const struct stat scratch = status_of(p.scratch);
  if (scratch.st_ino != p.scratch_status.st_ino || !S_ISDIR(scratch.st_mode))
    finding("the run replaced the scratch folder " + p.scratch.string(), console);
  if (!same_entries(entries_named(p.start, names), start_before))
    finding("the run changed a file of " + p.start.string(), console);
}

// Line-initial message of the engine for a failure of its own.
constexpr std::string_view internal_error_line = "\n     INTERNAL ERROR:";

void check_run(const places& p, std::int32_t result, const std::string& console,
               std::string_view data) {
  if (result != 0 && result != 1)
    finding("IKORVU returned " + std::to_string(result) + ", neither 0 nor 1", console);
  if (contains(console, internal_error_line) && !contains(data, "INTERNAL ERROR"))
    finding("the console shows an internal error", console);
  if (result == 0) {
    for (const std::string_view word : {"NaN", "Infinity"}) {
      if (contains(data, word)) continue;
      for (const auto& entry : fs::directory_iterator(p.scratch)) {
        if (!entry.is_regular_file()) continue;
        const std::string text = read_whole_file(entry.path());
        const std::size_t at = position_of(text, word);
        if (at == std::string::npos) continue;
        const std::size_t line_end = text.find('\n', at);
        const std::size_t line_start = text.find_last_of('\n', at) + 1;  // npos + 1 is 0
        finding("result 0, but " + entry.path().filename().string() + " holds " +
                    std::string(word) + ": " + text.substr(line_start, line_end - line_start),
                console);
      }
    }
  }
}

places* set_up() {
  auto* p = new places{};
  p->start = fs::current_path();
  const char* tmp = std::getenv("TMPDIR");
  std::string root_template =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/korvu-fuzz.XXXXXX";
  if (::mkdtemp(root_template.data()) == nullptr)
    harness_failure("cannot make a private folder: " + std::string(std::strerror(errno)));
  p->root = root_template;
  if (const char* split_to = std::getenv("KORVU_FUZZ_SPLIT_TO"); split_to != nullptr && *split_to)
    p->split_to = fs::absolute(split_to);
  p->scratch = p->root / "run";
  fs::create_directory(p->scratch);
  p->root_status = status_of(p->root);
  p->scratch_status = status_of(p->scratch);

  p->console = ::memfd_create("korvu-console", MFD_CLOEXEC);
  if (p->console < 0) harness_failure("memfd_create: " + std::string(std::strerror(errno)));
  p->saved_stdout = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  if (p->saved_stdout < 0)
    harness_failure("cannot keep stdout: " + std::string(std::strerror(errno)));

  p->answers = ::memfd_create("korvu-answers", MFD_CLOEXEC);
  if (p->answers < 0 || ::dup2(p->answers, STDIN_FILENO) < 0)
    harness_failure("cannot redirect stdin");

  // The same report date in every run.
  ::setenv("SOURCE_DATE_EPOCH", "1614935223", 1);
  ::setenv("TZ", "UTC", 1);
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  the_places = set_up();
  // A sanitizer's report ends the process without it: fuzz/run gives the
  // fuzzer a TMPDIR of its own and clears it.
  std::atexit(remove_private_folder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  places& p = *the_places;
  const std::string_view data(reinterpret_cast<const char*>(bytes), size);
  const run_files files = split_input(data);

  std::set<std::string> names;
  add_names_in(files.names, names);
  add_names_in(files.answers, names);
  const auto start_before = entries_named(p.start, names);

  clear_folder(p.scratch);
  write_files(p.scratch, files);
  if (!p.split_to.empty()) {
    write_files(p.split_to, files);
    if (!files.answers.empty()) write_whole_file(p.split_to / "stdin", files.answers);
  }

  // The console answers from their start, with nothing left of the last call.
  if (::ftruncate(p.answers, 0) != 0 || ::lseek(p.answers, 0, SEEK_SET) != 0)
    harness_failure("cannot reset the console answers");
  write_bytes(p.answers, files.answers, "the console answers");
  if (std::fseek(stdin, 0, SEEK_SET) != 0) harness_failure("cannot rewind stdin");

  if (::ftruncate(p.console, 0) != 0 || ::lseek(p.console, 0, SEEK_SET) != 0)
    harness_failure("cannot reset the console file");
  std::fflush(stdout);
  if (::dup2(p.console, STDOUT_FILENO) < 0) harness_failure("cannot redirect stdout");
  if (::chdir(p.scratch.c_str()) != 0) harness_failure("cannot enter " + p.scratch.string());

  const std::int32_t result = IKORVU(korvu_handshake_first, korvu_handshake_second);

  std::fflush(stdout);
  if (::chdir(p.start.c_str()) != 0) harness_failure("cannot go back to " + p.start.string());
  if (::dup2(p.saved_stdout, STDOUT_FILENO) < 0) harness_failure("cannot restore stdout");

  const std::string console = read_whole_fd(p.console);
  check_run(p, result, console, data);
  check_outside(p, start_before, names, console);
  return 0;
}
