// A new working directory for as long as the object lives.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/inputs.h"

namespace vorlix::test {

namespace fs = std::filesystem;

// The working directory belongs to the whole process, so objects whose lifetimes overlap must be
// nested to restore it properly.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    // mkdtemp replaces the X's inside path_ itself, so path_ then names the real directory.
    if (mkdtemp(path_.data()) == nullptr) std::abort();
    fs::current_path(path_);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  ~ScratchDirectory() {
    // Leaves first, so that the process does not stand in a removed directory.
    fs::current_path(previous_);
    fs::remove_all(path_);
  }

 private:
  fs::path previous_ = fs::current_path();
  std::string path_ = fs::temp_directory_path() / "vorlix-XXXXXX";
};

inline void write_file(const fs::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary) << std::string(bytes.begin(), bytes.end());
}

// A file that cannot be opened reads as empty.
inline Bytes read_file(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

}  // namespace vorlix::test
