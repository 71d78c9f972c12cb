#pragma once
// Reading a writer's input and writing its table file.
#include <cstdint>
#include <string>
#include <vector>

namespace tvu::writer_common {

// The whole file as bytes; false with a reason when it cannot be read.
bool read_file(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);
bool read_file(const std::string& path, std::string& text, std::string& error);

// Writes `bytes` to `path` through a temporary file renamed over it, so that a failed
// write never leaves a cut-off table.
bool write_file_atomically(const std::string& path, const std::vector<uint8_t>& bytes,
                           std::string& error);

}  // namespace tvu::writer_common
