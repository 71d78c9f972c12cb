#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/file_names.h"
#include "platform/io_faults.h"

namespace tvu::platform {
namespace {

// The library's path in the host's form.
bool host_path(const char* path, char (&out)[max_path_bytes]) {
  return host_form_of(path, '\\', '/', out);
}

std::FILE* stream_of(File* file) { return reinterpret_cast<std::FILE*>(file); }

// Keeps a descriptor opened with O_NONBLOCK when it is a regular file, turning the flag off
// again so that reads are ordinary ones; false for anything else.
bool keep_regular_file(int descriptor) {
  struct stat st;
  if (::fstat(descriptor, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const int flags = ::fcntl(descriptor, F_GETFL);
  return flags >= 0 && ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// Copies `text` into `out` of `size` bytes; false when it does not fit.
bool copy_text(const char* text, char* out, size_t size) {
  const size_t length = std::strlen(text);
  if (length >= size) return false;
  std::memcpy(out, text, length + 1);
  return true;
}

// The file a replacement of `native` writes: the file a symbolic link leads to, else the path
// itself (also when it does not exist yet).
bool replacement_target(const char* native, char (&out)[max_path_bytes]) {
  char resolved[PATH_MAX];
  if (::realpath(native, resolved) != nullptr && copy_text(resolved, out, max_path_bytes))
    return true;
  return copy_text(native, out, max_path_bytes);
}

// The directory part of `path`: everything before its last separator ("/" for a file in the
// root, "." for a bare name).
void directory_of(const char* path, char (&directory)[max_path_bytes]) {
  copy_text(path, directory, sizeof directory);
  char* last_separator = std::strrchr(directory, '/');
  if (last_separator == nullptr) copy_text(".", directory, sizeof directory);
  else last_separator[last_separator == directory ? 1 : 0] = '\0';
}

// Flushes the directory entry of `path` to disk, so that a rename into it lasts.
bool flush_directory_of(const char* path) {
  char directory[max_path_bytes];
  directory_of(path, directory);
  if (!io_operation_allowed()) return false;
  const int descriptor = ::open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return false;
  const bool flushed = ::fsync(descriptor) == 0;
  ::close(descriptor);
  return flushed;
}

int descriptor_of(const Replacement& replacement) { return static_cast<int>(replacement.file); }

}  // namespace

File* open_file(const char* path) {
  char native[max_path_bytes];
  if (!host_path(path, native) || !io_operation_allowed()) return nullptr;
  // Opening a named pipe for reading waits for a writer unless O_NONBLOCK is given. The kind
  // is asked of the descriptor, not of the path, so that what is checked is what is read even
  // when the path is replaced meanwhile.
  const int descriptor = ::open(native, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  std::FILE* stream = keep_regular_file(descriptor) ? ::fdopen(descriptor, "rb") : nullptr;
  if (stream == nullptr) ::close(descriptor);
  return reinterpret_cast<File*>(stream);
}

uint64_t file_size(File* file) {
  struct stat st;
  if (!io_operation_allowed() || ::fstat(fileno(stream_of(file)), &st) != 0) return 0;
  return static_cast<uint64_t>(st.st_size);
}

uint32_t read_file(File* file, void* buffer, uint32_t size) {
  return static_cast<uint32_t>(std::fread(buffer, 1, io_transfer_allowed(size), stream_of(file)));
}

void close_file(File* file) { std::fclose(stream_of(file)); }

PathKind path_kind(const char* path) {
  char native[max_path_bytes];
  struct stat st;
  if (!host_path(path, native) || ::stat(native, &st) != 0) return PathKind::missing;
  return S_ISREG(st.st_mode)   ? PathKind::file
         : S_ISDIR(st.st_mode) ? PathKind::directory
                               : PathKind::other;
}

bool make_directory(const char* path) {
  char native[max_path_bytes];
  if (!host_path(path, native)) return false;
  if (::mkdir(native, 0777) == 0) return true;
  return errno == EEXIST && path_kind(path) == PathKind::directory;
}

bool begin_replacement(const char* path, Replacement& replacement) {
  replacement.file = -1;
  replacement.temporary[0] = '\0';
  char native[max_path_bytes];
  if (!host_path(path, native) || !replacement_target(native, replacement.target) ||
      !io_operation_allowed())
    return false;
  // The new file gets the old one's permissions (the creation mask can only narrow them,
  // and fchmod puts back what it took); a new file gets the usual ones.
  struct stat old_file;
  const bool replaces = ::stat(replacement.target, &old_file) == 0 && S_ISREG(old_file.st_mode);
  const mode_t mode = replaces ? (old_file.st_mode & 07777) : 0666;
  char directory[max_path_bytes];
  directory_of(replacement.target, directory);
  for (int attempt = 0; attempt < temporary_name_attempts; ++attempt) {
    const int length = std::snprintf(replacement.temporary, sizeof replacement.temporary,
                                     "%s/.tvu-%ld-%u.new", directory,
                                     static_cast<long>(::getpid()), next_temporary_number());
    if (length < 0 || static_cast<size_t>(length) >= sizeof replacement.temporary) break;
    replacement.file = ::open(replacement.temporary,
                                    O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode);
    if (replacement.file >= 0 || errno != EEXIST) break;
  }
  if (replacement.file < 0) {
    replacement.temporary[0] = '\0';  // nothing of ours to remove
    return false;
  }
  if (replaces) ::fchmod(descriptor_of(replacement), mode);
  return true;
}

uint32_t write_replacement(Replacement& replacement, const void* bytes, uint32_t size) {
  const uint32_t allowed = io_transfer_allowed(size);
  const auto* next = static_cast<const char*>(bytes);
  uint32_t written = 0;
  while (written < allowed) {
    const ssize_t count = ::write(descriptor_of(replacement), next + written, allowed - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    written += static_cast<uint32_t>(count);
  }
  return written;
}

ReplaceOutcome finish_replacement(Replacement& replacement) {
  const bool flushed = io_operation_allowed() && ::fsync(descriptor_of(replacement)) == 0;
  const bool closed = ::close(descriptor_of(replacement)) == 0;
  replacement.file = -1;
  if (!flushed || !closed || !io_operation_allowed() ||
      ::rename(replacement.temporary, replacement.target) != 0) {
    ::unlink(replacement.temporary);
    return ReplaceOutcome::kept_old;
  }
  return flush_directory_of(replacement.target) ? ReplaceOutcome::replaced
                                                : ReplaceOutcome::replaced_not_durable;
}

void abandon_replacement(Replacement& replacement) {
  if (replacement.file >= 0) ::close(descriptor_of(replacement));
  replacement.file = -1;
  if (replacement.temporary[0] != '\0') ::unlink(replacement.temporary);
}

}  // namespace tvu::platform
