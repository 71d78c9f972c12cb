#pragma once
// A new, empty directory under the system's temporary directory, removed with all it holds
// when the object goes.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

class ScratchDirectory {
 public:
  // The name is the prefix and a random suffix; a directory is made only where none was, so
  // that two tests never share one.
  explicit ScratchDirectory(const char* prefix) {
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path() / prefix;
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
      const std::filesystem::path candidate = base.string() + "_" + std::to_string(random());
      std::error_code error;
      if (std::filesystem::create_directory(candidate, error)) path_ = candidate;
    }
  }
  // Removes what it can without throwing (a file still open cannot go on Windows).
  ~ScratchDirectory() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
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
