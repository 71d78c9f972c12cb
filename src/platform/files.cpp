#include "platform/files.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdio>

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

}  // namespace

File* open_file(const char* path) {
  char native[max_path_bytes];
  if (!host_path(path, native)) return nullptr;
  std::FILE* f = std::fopen(native, "rb");
  if (f == nullptr) return nullptr;
  // Only regular files: a directory opens for reading on POSIX but holds no data.
  struct stat st;
  if (::fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
    std::fclose(f);
    return nullptr;
  }
  return reinterpret_cast<File*>(f);
}

uint32_t read_file(File* file, void* buffer, uint32_t size) {
  return static_cast<uint32_t>(std::fread(buffer, 1, size, reinterpret_cast<std::FILE*>(file)));
}

void close_file(File* file) { std::fclose(reinterpret_cast<std::FILE*>(file)); }

PathStatus path_status(const char* path) {
  char native[max_path_bytes];
  struct stat st;
  if (!host_path(path, native) || ::stat(native, &st) != 0) return {PathKind::missing, 0};
  const PathKind kind = S_ISREG(st.st_mode)   ? PathKind::file
                        : S_ISDIR(st.st_mode) ? PathKind::directory
                                              : PathKind::other;
  return {kind, static_cast<uint64_t>(st.st_size)};
}

bool make_directory(const char* path) {
  char native[max_path_bytes];
  if (!host_path(path, native)) return false;
  if (::mkdir(native, 0777) == 0) return true;
  return errno == EEXIST && path_status(path).kind == PathKind::directory;
}

}  // namespace tvu::platform
