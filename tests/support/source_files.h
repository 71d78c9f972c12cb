#pragma once
// The committed sources of one kind of table file, for the tests that check every table the
// build writes.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

// The files of `folder` (relative to the source tree) whose extension is `extension`, sorted.
inline std::vector<std::filesystem::path> source_files(const std::string& folder,
                                                       const std::string& extension) {
  namespace fs = std::filesystem;
  std::vector<fs::path> paths;
  for (const auto& item : fs::directory_iterator(fs::path(TVU_SOURCE_DIR) / folder))
    if (item.path().extension() == extension) paths.push_back(item.path());
  std::sort(paths.begin(), paths.end());
  return paths;
}
