/*
 * Wraps POSIX descriptors for a command's input and output and turns failed system calls into
 * fail_input messages that carry the errno text. The read and write loops go on after short
 * transfers and after EINTR, so callers deal in whole pieces. The destructors close silently; an
 * output's close error surfaces only through close(), which therefore has to be called after the
 * last write.
 */
#include "file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "failure.h"

namespace talvek_uni {
namespace {

std::string reason() { return std::strerror(errno); }

}  // namespace

InputFile::InputFile(const std::string& path)
    : fd_(path == "-" ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC)),
      name_(path == "-" ? "standard input" : path) {
  if (fd_ < 0) fail_input("cannot open " + path + ": " + reason());
  struct stat status {};
  if (::fstat(fd_, &status) == 0) {
    if (S_ISDIR(status.st_mode)) {
      ::close(fd_);
      fail_input("cannot read " + path + ": it is a directory");
    }
    // A pipe or terminal keeps size 0, so a Progress given that total draws no bar.
    if (S_ISREG(status.st_mode)) size_ = static_cast<uint64_t>(status.st_size);
  }
}

InputFile::~InputFile() {
  if (fd_ != STDIN_FILENO) ::close(fd_);
}

size_t InputFile::read(uint8_t* into, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t got = ::read(fd_, into + done, size - done);
    // A short count therefore means the end of the input, which StreamConversion::convert relies
    // on to set its final flag.
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      fail_input("cannot read " + name_ + ": " + reason());
    }
    done += static_cast<size_t>(got);
  }
  return done;
}

std::string InputFile::read_all() {
  std::string text;
  uint8_t piece[65536];
  for (size_t got; (got = read(piece, sizeof piece)) > 0;)
    text.append(reinterpret_cast<const char*>(piece), got);
  return text;
}

OutputFile::OutputFile(const std::optional<std::string>& path)
    : fd_(path ? ::open(path->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)
               : STDOUT_FILENO),
      name_(path ? *path : "the standard output"),
      owned_(path.has_value()) {
  if (fd_ < 0) fail_input("cannot create " + *path + ": " + reason());
}

OutputFile::~OutputFile() {
  if (owned_ && fd_ >= 0) ::close(fd_);
}

void OutputFile::write(const void* bytes, size_t size) {
  const auto* at = static_cast<const uint8_t*>(bytes);
  while (size > 0) {
    const ssize_t put = ::write(fd_, at, size);
    if (put < 0) {
      if (errno == EINTR) continue;
      fail_input("cannot write " + name_ + ": " + reason());
    }
    at += put;
    size -= static_cast<size_t>(put);
  }
}

void OutputFile::close() {
  if (!owned_) return;
  const int result = ::close(fd_);
  // Cleared before the result is checked, so that the destructor does not close the descriptor
  // again when fail_input throws.
  fd_ = -1;
  if (result != 0) fail_input("cannot write " + name_ + ": " + reason());
}

std::string hex_bytes(const uint8_t* bytes, size_t size) {
  std::string text;
  // Two digits and the terminating zero take three of the four chars.
  char cell[4];
  for (size_t i = 0; i < size; ++i) {
    std::snprintf(cell, sizeof cell, "%02X", bytes[i]);
    if (i > 0) text += ' ';
    text += cell;
  }
  return text;
}

}  // namespace talvek_uni
