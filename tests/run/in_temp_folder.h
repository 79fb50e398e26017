#pragma once
// A fresh, empty folder made the working directory for the life of the
// object, and small file helpers for tests that run on real files.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace korvu::testing_support {

class in_temp_folder {
 public:
  in_temp_folder() : previous_(std::filesystem::current_path()) {
    static std::atomic<int> serial{0};
    folder_ = std::filesystem::temp_directory_path() /
              ("korvu-run-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    std::filesystem::current_path(folder_);
  }
  ~in_temp_folder() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }
  in_temp_folder(const in_temp_folder&) = delete;
  in_temp_folder& operator=(const in_temp_folder&) = delete;

  const std::filesystem::path& path() const { return folder_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path folder_;
};

inline void write_file(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace korvu::testing_support
