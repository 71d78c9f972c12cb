#pragma once
// The files of a command: an input read in pieces (a file, or the standard input for "-")
// and an output written as it comes (a file, or the standard output).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace talvek_uni {

class InputFile {
 public:
  // Fails with an input problem that says why the file cannot be opened.
  explicit InputFile(const std::string& path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Fills `size` bytes unless the input ends first; returns the bytes read.
  size_t read(uint8_t* into, size_t size);
  // The whole input as text (for the commands that read little).
  std::string read_all();
  // The size of a regular file, 0 when it is not known.
  uint64_t size() const { return size_; }
  const std::string& name() const { return name_; }

 private:
  int fd_;
  uint64_t size_ = 0;
  std::string name_;
};

class OutputFile {
 public:
  // The standard output without a path.
  explicit OutputFile(const std::optional<std::string>& path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void write(const void* bytes, size_t size);
  // Fails when the last writes or the close failed.
  void close();

 private:
  int fd_;
  std::string name_;
  bool owned_;
};

// "81 30 FE" for the bytes.
std::string hex_bytes(const uint8_t* bytes, size_t size);

}  // namespace talvek_uni
