#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/io_faults.h"

namespace tvu::platform {
namespace {

// The longest path this layer forms, with its NUL.
constexpr uint32_t max_path_bytes = 1024;

// Copies `path` with backslashes turned into slashes; false when it does not fit.
bool host_path(const char* path, char (&out)[max_path_bytes]) {
  uint32_t i = 0;
  for (; path[i] != '\0'; ++i) {
    if (i + 1 >= max_path_bytes) return false;
    out[i] = path[i] == '\\' ? '/' : path[i];
  }
  out[i] = '\0';
  return true;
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

}  // namespace tvu::platform
