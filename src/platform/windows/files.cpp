#include "platform/files.h"

#include <windows.h>

#include <cstdio>

#include "platform/file_names.h"
#include "platform/io_faults.h"

namespace tvu::platform {
namespace {

// The library's path in the host's form.
bool host_path(const char* path, char (&out)[max_path_bytes]) {
  return host_form_of(path, '/', '\\', out);
}

HANDLE handle_of(File* file) { return reinterpret_cast<HANDLE>(file); }
HANDLE handle_of(const Replacement& replacement) {
  return reinterpret_cast<HANDLE>(replacement.file);
}

// The length of the directory part of `path` with its last separator, or with the colon of
// a drive's current directory ("C:name"); 0 for a bare name.
int directory_length(const char* path) {
  int length = 0;
  for (int i = 0; path[i] != '\0'; ++i)
    if (path[i] == '\\' || path[i] == ':') length = i + 1;
  return length;
}

// What a new file takes over from the one it replaces, in the place of POSIX permissions.
constexpr DWORD carried_attributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                     FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

}  // namespace

File* open_file(const char* path) {
  char native[max_path_bytes];
  if (!host_path(path, native) || !io_operation_allowed()) return nullptr;
  // Others may go on reading, replacing or removing the file, as on POSIX. A directory does
  // not open without backup semantics; the kind of anything else is asked of the handle, so
  // that a pipe, a console or a device is refused without a read.
  const HANDLE handle =
      CreateFileA(native, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    CloseHandle(handle);
    return nullptr;
  }
  return reinterpret_cast<File*>(handle);
}

uint64_t file_size(File* file) {
  LARGE_INTEGER size;
  if (!io_operation_allowed() || !GetFileSizeEx(handle_of(file), &size)) return 0;
  return static_cast<uint64_t>(size.QuadPart);
}

uint32_t read_file(File* file, void* buffer, uint32_t size) {
  const uint32_t allowed = io_transfer_allowed(size);
  auto* next = static_cast<char*>(buffer);
  uint32_t done = 0;
  while (done < allowed) {
    DWORD count = 0;
    if (!ReadFile(handle_of(file), next + done, allowed - done, &count, nullptr) || count == 0)
      break;
    done += count;
  }
  return done;
}

void close_file(File* file) { CloseHandle(handle_of(file)); }

PathKind path_kind(const char* path) {
  char native[max_path_bytes];
  if (!host_path(path, native)) return PathKind::missing;
  const DWORD attributes = GetFileAttributesA(native);
  if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::missing;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathKind::directory
         : (attributes & FILE_ATTRIBUTE_DEVICE) != 0  ? PathKind::other
                                                      : PathKind::file;
}

bool make_directory(const char* path) {
  char native[max_path_bytes];
  if (!host_path(path, native)) return false;
  if (CreateDirectoryA(native, nullptr)) return true;
  return GetLastError() == ERROR_ALREADY_EXISTS && path_kind(path) == PathKind::directory;
}

bool begin_replacement(const char* path, Replacement& replacement) {
  replacement.file = -1;
  replacement.temporary[0] = '\0';
  if (!host_path(path, replacement.target) || !io_operation_allowed()) return false;
  const DWORD old_attributes = GetFileAttributesA(replacement.target);
  const bool replaces = old_attributes != INVALID_FILE_ATTRIBUTES &&
                        (old_attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  const DWORD carried = replaces ? old_attributes & carried_attributes : 0;
  const int directory = directory_length(replacement.target);
  for (int attempt = 0; attempt < temporary_name_attempts; ++attempt) {
    const int length = std::snprintf(replacement.temporary, sizeof replacement.temporary,
                                     "%.*s.tvu-%lu-%u.new", directory, replacement.target,
                                     GetCurrentProcessId(), next_temporary_number());
    if (length < 0 || static_cast<size_t>(length) >= sizeof replacement.temporary) break;
    const HANDLE handle = CreateFileA(replacement.temporary, GENERIC_WRITE, 0, nullptr,
                                      CREATE_NEW, carried != 0 ? carried : FILE_ATTRIBUTE_NORMAL,
                                      nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      replacement.file = reinterpret_cast<intptr_t>(handle);
      return true;
    }
    if (GetLastError() != ERROR_FILE_EXISTS) break;
  }
  replacement.temporary[0] = '\0';  // nothing of ours to remove
  return false;
}

uint32_t write_replacement(Replacement& replacement, const void* bytes, uint32_t size) {
  const uint32_t allowed = io_transfer_allowed(size);
  const auto* next = static_cast<const char*>(bytes);
  uint32_t written = 0;
  while (written < allowed) {
    DWORD count = 0;
    if (!WriteFile(handle_of(replacement), next + written, allowed - written, &count, nullptr) ||
        count == 0)
      break;
    written += count;
  }
  return written;
}

ReplaceOutcome finish_replacement(Replacement& replacement) {
  const bool flushed = io_operation_allowed() && FlushFileBuffers(handle_of(replacement));
  const bool closed = CloseHandle(handle_of(replacement));
  replacement.file = -1;
  // The rename writes through: it returns once the new entry is on disk, which is what the
  // directory's flush gives on POSIX.
  if (!flushed || !closed || !io_operation_allowed() ||
      !MoveFileExA(replacement.temporary, replacement.target,
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileA(replacement.temporary);
    return ReplaceOutcome::kept_old;
  }
  return ReplaceOutcome::replaced;
}

void abandon_replacement(Replacement& replacement) {
  if (replacement.file != -1) CloseHandle(handle_of(replacement));
  replacement.file = -1;
  if (replacement.temporary[0] != '\0') DeleteFileA(replacement.temporary);
}

}  // namespace tvu::platform
