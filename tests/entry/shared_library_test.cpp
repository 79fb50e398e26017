// The built shared library, used the way the front-end program uses it:
// loaded at run time, IKORVU looked up by name and called.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "korvu/korvu.h"

namespace {

namespace fs = std::filesystem;

using entry_point = std::int32_t (*)(std::int32_t, std::int32_t);

// A fresh, empty folder made the working directory for one test.
class in_empty_folder {
 public:
  in_empty_folder() : previous_(fs::current_path()) {
    folder_ = fs::temp_directory_path() / ("korvu-entry-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    fs::current_path(folder_);
  }
  ~in_empty_folder() {
    fs::current_path(previous_);
    fs::remove_all(folder_);
  }
  std::set<std::string> files() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) names.insert(entry.path().filename());
    return names;
  }

 private:
  fs::path previous_;
  fs::path folder_;
};

struct library_closer {
  void operator()(void* handle) const { dlclose(handle); }
};

class SharedLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    handle_.reset(dlopen(KORVU_SHARED_LIBRARY, RTLD_NOW | RTLD_LOCAL));
    ASSERT_NE(handle_, nullptr) << dlerror();
    ikorvu_ = reinterpret_cast<entry_point>(dlsym(handle_.get(), "IKORVU"));
    ASSERT_NE(ikorvu_, nullptr) << dlerror();
  }

  std::unique_ptr<void, library_closer> handle_;
  entry_point ikorvu_ = nullptr;
};

TEST_F(SharedLibrary, HandshakeMismatchTouchesNoFile) {
  struct row {
    std::int32_t first;
    std::int32_t second;
    std::int32_t result;
  };
  for (const row r : {row{(korvu_handshake_first ^ 1), korvu_handshake_second, 2},
                      row{(korvu_handshake_first ^ 1), (korvu_handshake_second ^ 1), 2},
                      row{0, 0, 2}, row{korvu_handshake_first, (korvu_handshake_second ^ 4), 1},
                      row{korvu_handshake_first, 0, 1}}) {
    SCOPED_TRACE(std::to_string(r.first) + ", " + std::to_string(r.second));
    in_empty_folder folder;
    EXPECT_EQ(ikorvu_(r.first, r.second), r.result);
    EXPECT_TRUE(folder.files().empty());
  }
}

TEST_F(SharedLibrary, MatchingHandshakeRunsTheAnalysis) {
  {
    // With no names.dat the run stops with its message, creating nothing.
    in_empty_folder folder;
    EXPECT_EQ(ikorvu_(korvu_handshake_first, korvu_handshake_second), 1);
    EXPECT_TRUE(folder.files().empty());
  }
  in_empty_folder folder;
  for (const auto& entry :
       fs::directory_iterator(fs::path(KORVU_SOURCE_DIR) / "examples/sand-over-clay"))
    fs::copy_file(entry.path(), entry.path().filename());
  EXPECT_EQ(ikorvu_(korvu_handshake_first, korvu_handshake_second), 0);
  EXPECT_GT(fs::file_size("pile.rpt"), 0u);
  EXPECT_GT(fs::file_size("pile.plt"), 0u);
}

std::string file_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The records live as long as the library and are not cleared between
// calls; a second call with the same files must still write the same report
// and plot data file.
TEST_F(SharedLibrary, ASecondCallWithTheSameFilesWritesTheSameFiles) {
  in_empty_folder folder;
  for (const auto& entry :
       fs::directory_iterator(fs::path(KORVU_SOURCE_DIR) / "examples/sand-over-clay"))
    fs::copy_file(entry.path(), entry.path().filename());
  ::setenv("SOURCE_DATE_EPOCH", "1614935223", 1);
  std::string reports[2], plots[2];
  for (int call = 0; call < 2; ++call) {
    SCOPED_TRACE(call + 1);
    EXPECT_EQ(ikorvu_(korvu_handshake_first, korvu_handshake_second), 0);
    reports[call] = file_text("pile.rpt");
    plots[call] = file_text("pile.plt");
  }
  ::unsetenv("SOURCE_DATE_EPOCH");
  EXPECT_FALSE(reports[0].empty());
  EXPECT_TRUE(reports[0] == reports[1]) << "the reports of the two calls differ";
  EXPECT_TRUE(plots[0] == plots[1]) << "the plot data files of the two calls differ";
}

// The run files of a case folder (names.dat and what it names), without the
// case's own files (about, expected results).
void copy_run_files(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  for (const auto& entry : fs::directory_iterator(from)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || name == "about" || name.rfind("expected", 0) == 0) continue;
    fs::copy_file(entry.path(), to / name);
  }
}

// The number of calls: KORVU_REPEAT_CALLS when set (a long soak), else 200.
int repeat_calls() {
  const char* text = std::getenv("KORVU_REPEAT_CALLS");
  if (text == nullptr || *text == '\0') return 200;
  return std::max(2, std::atoi(text));
}

// Standard output of the process, sent to a file while it lives (the
// engine's console text of every call would fill the test log).
class stdout_to_file {
 public:
  explicit stdout_to_file(const fs::path& path) {
    std::fflush(stdout);
    saved_ = ::dup(STDOUT_FILENO);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file != nullptr) {
      ::dup2(::fileno(file), STDOUT_FILENO);
      std::fclose(file);
    }
  }
  ~stdout_to_file() {
    std::fflush(stdout);
    if (saved_ >= 0) {
      ::dup2(saved_, STDOUT_FILENO);
      ::close(saved_);
    }
  }
  stdout_to_file(const stdout_to_file&) = delete;
  stdout_to_file& operator=(const stdout_to_file&) = delete;

 private:
  int saved_ = -1;
};

// Many calls in one loaded library, alternating an English and an SI run
// with different methods, must each write the report and the plot data file
// of the first call of their kind: nothing one call leaves in the records
// may change the next. KORVU_REPEAT_CALLS=10000 makes it a soak test.
TEST_F(SharedLibrary, AlternatingCallsWriteTheFilesOfTheFirstCallOfTheirKind) {
  in_empty_folder folder;
  const fs::path here = fs::current_path();
  struct run_kind {
    fs::path folder;
    const char* report_name;
    const char* plot_name;
    std::string report, plot;  // of the first call
  };
  run_kind kinds[2] = {{here / "english", "pile.rpt", "pile.plt", "", ""},
                       {here / "si", "report.out", "plot.dat", "", ""}};
  copy_run_files(fs::path(KORVU_SOURCE_DIR) / "examples/sand-over-clay", kinds[0].folder);
  copy_run_files(fs::path(KORVU_SOURCE_DIR) / "tests/cases/cpt_si_all_methods", kinds[1].folder);

  const int calls = repeat_calls();
  ::setenv("SOURCE_DATE_EPOCH", "1614935223", 1);
  int failures = 0;
  {
    stdout_to_file console(here / "console.txt");
    for (int call = 0; call < calls && failures < 5; ++call) {
      run_kind& kind = kinds[call % 2];
      fs::current_path(kind.folder);
      const std::int32_t result = ikorvu_(korvu_handshake_first, korvu_handshake_second);
      const std::string report = file_text(kind.report_name);
      const std::string plot = file_text(kind.plot_name);
      if (call < 2) {
        kind.report = report;
        kind.plot = plot;
      }
      if (result != 0 || report != kind.report || plot != kind.plot) {
        ++failures;
        ADD_FAILURE() << "call " << call + 1 << " in " << kind.folder.filename() << ": result "
                      << result
                      << (report != kind.report ? ", the report differs from the first" : "")
                      << (plot != kind.plot ? ", the plot data file differs from the first" : "");
      }
    }
  }
  fs::current_path(here);
  ::unsetenv("SOURCE_DATE_EPOCH");
  for (const run_kind& kind : kinds) {
    EXPECT_NE(kind.report.find("* COMPUTATION RESULT *"), std::string::npos) << kind.folder;
    EXPECT_FALSE(kind.plot.empty()) << kind.folder;
  }
}

TEST(SharedLibraryExports, OnlyIkorvu) {
  const std::string command =
      std::string(KORVU_NM) + " -D --defined-only --format=posix '" + KORVU_SHARED_LIBRARY + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  ASSERT_NE(pipe, nullptr);
  std::string listing;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) listing += buffer;
  ASSERT_EQ(pclose(pipe.release()), 0) << command;

  // posix format: NAME TYPE VALUE SIZE; the version-script node names its
  // version tag as an absolute symbol when the library has one.
  std::set<std::string> names;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string name, type;
    fields >> name >> type;
    if (!name.empty() && type != "A") names.insert(name);
  }
  EXPECT_EQ(names, std::set<std::string>{"IKORVU"}) << listing;
}

}  // namespace
