// The built shared library, used the way the front-end program uses it:
// loaded at run time, IKORVU looked up by name and called.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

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
