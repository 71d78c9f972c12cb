/*
 * Moves whole files between disk and memory, in binary mode so that no byte is translated. Both
 * read overloads share one template, and failures come back as false with a message that starts
 * with the path concerned.
 */
#include "table_files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace tvu::writer_common {
namespace {

template <class Container>
bool read_into(const std::string& path, Container& contents, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return error = path + ": cannot open", false;
  contents.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (file.bad()) return error = path + ": cannot read", false;
  return true;
}

}  // namespace

bool read_file(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
  return read_into(path, bytes, error);
}

bool read_file(const std::string& path, std::string& text, std::string& error) {
  return read_into(path, text, error);
}

bool write_file_atomically(const std::string& path, const std::vector<uint8_t>& bytes,
                           std::string& error) {
  const std::string temporary = path + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) return error = temporary + ": cannot create", false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Closing flushes buffered bytes, so a full disk may show only here. It runs after a short write
  // too, to release the file.
  const bool closed = std::fclose(file) == 0;
  // std::filesystem replaces an existing file on Windows too, where std::rename refuses.
  std::error_code renamed;
  // The temporary file lies in the target's directory, so the rename need not copy across
  // directories. A skipped rename leaves `renamed` clear, hence the three tests below.
  if (written && closed) std::filesystem::rename(temporary, path, renamed);
  if (!written || !closed || renamed) {
    std::remove(temporary.c_str());
    return error = path + ": cannot write", false;
  }
  return true;
}

}  // namespace tvu::writer_common
