#pragma once
#include <cstdint>

// Files on 8-bit names. The library forms paths with backslash separators; this layer turns
// each backslash into the host's separator before it calls the system.
namespace tvu::platform {

struct File;  // opaque

enum class OpenMode { read, write_new };

// Opens `path` for binary reading, or creates/truncates it for writing. Null on failure.
File* open_file(const char* path, OpenMode mode);
// Reads up to `size` bytes; returns the number read (short only at the end of the file or on
// an error).
uint32_t read_file(File* file, void* buffer, uint32_t size);
// Writes `size` bytes; returns the number written.
uint32_t write_file(File* file, const void* buffer, uint32_t size);
// Closes the file; false when buffered data could not be written.
bool close_file(File* file);

enum class PathKind { missing, file, directory, other };
struct PathStatus {
  PathKind kind;
  uint64_t size;
};
PathStatus path_status(const char* path);

// Creates one directory level; true when it exists afterwards.
bool make_directory(const char* path);
// Replaces `to` by `from` in one step (both in the same directory).
bool rename_file(const char* from, const char* to);
bool remove_file(const char* path);

// The longest path this layer forms, with its NUL.
constexpr uint32_t max_path_bytes = 1024;

}  // namespace tvu::platform
