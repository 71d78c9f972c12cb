#pragma once
#include <cstdint>

// Files on 8-bit names. The library forms paths with backslash separators; this layer turns
// each backslash into the host's separator before it calls the system. The open and every
// service on an open file are counted by the I/O-fault hook (platform/io_faults.h).
namespace tvu::platform {

struct File;  // opaque

// Opens the regular file `path` for binary reading. Null on failure, and for anything that is
// not a regular file (a directory, a named pipe, a device), without waiting on it.
File* open_file(const char* path);
// The size in bytes of the opened file itself (not of whatever its path names by now); 0 when
// the system cannot tell.
uint64_t file_size(File* file);
// Reads up to `size` bytes; returns the number read (short only at the end of the file or on
// an error).
uint32_t read_file(File* file, void* buffer, uint32_t size);
void close_file(File* file);

enum class PathKind { missing, file, directory, other };
PathKind path_kind(const char* path);

// Creates one directory level; true when it exists afterwards.
bool make_directory(const char* path);

}  // namespace tvu::platform
