#pragma once
#include <cstdint>

// Files on 8-bit names (posix/files.cpp, windows/files.cpp). The library forms paths with
// backslash separators; on POSIX this layer turns each backslash into a slash before it calls
// the system, on Windows a slash into a backslash. The opens and every service on an open
// file are counted by the I/O-fault hook (platform/io_faults.h): each write, flush and rename
// of a replacement is one operation.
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

// The longest path the file services take, with its NUL.
constexpr uint32_t max_path_bytes = 1024;

// Replacing a file whole. The new contents go to a temporary file beside the old one, which
// is flushed to disk, renamed over the old one, and its directory flushed (on Windows the
// rename itself writes through), so that at every moment, a crash included, the path names
// either the old file or the complete new one. The caller owns the record; the services
// allocate nothing.
struct Replacement {
  intptr_t file;                        // the temporary file's descriptor (POSIX) or handle
                                        // (Windows); -1 when none is open
  char target[max_path_bytes];          // the file replaced, in host form
  char temporary[max_path_bytes + 32];  // the new file until the rename
};

enum class ReplaceOutcome {
  kept_old,              // nothing replaced: the old file (or none) is as it was
  replaced,              // the new file is in place and on disk
  replaced_not_durable,  // the new file is in place, but flushing its directory failed, so
                         // a crash may still bring the old one back
};

// Creates the temporary file for replacing `path` (which need not exist), with the old file's
// permissions (Windows: attributes) when there is one; on POSIX a path naming a symbolic link
// replaces the file it leads to. False when it cannot be made.
bool begin_replacement(const char* path, Replacement& replacement);
// Appends `size` bytes to the new file; returns the number written (short on an error).
uint32_t write_replacement(Replacement& replacement, const void* bytes, uint32_t size);
// Flushes the new file to disk, closes it, renames it over the old one and flushes the
// directory. Whatever it gives, the replacement is over; with kept_old the temporary file is
// removed.
ReplaceOutcome finish_replacement(Replacement& replacement);
// Gives up: closes and removes the temporary file; the old file stays as it was.
void abandon_replacement(Replacement& replacement);

}  // namespace tvu::platform
