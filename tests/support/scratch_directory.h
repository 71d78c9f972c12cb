#pragma once
// A new, empty directory under the system's temporary directory, removed with all it holds
// when the object goes.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class ScratchDirectory {
 public:
  explicit ScratchDirectory(const char* prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "_XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchDirectory() {
    if (!path_.empty()) std::filesystem::remove_all(path_);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  // False when the directory could not be made.
  bool made() const { return !path_.empty(); }
  const std::filesystem::path& path() const { return path_; }
  // Writes `bytes` into the file `name` of the directory and returns its path.
  std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const std::string file = (path_ / name).string();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file;
  }

 private:
  std::filesystem::path path_;
};
