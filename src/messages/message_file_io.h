#pragma once
// Reading a message file into an image and writing an image back to its file. The callers hold
// the message-file lock.
#include <cstdint>

#include "messages/message_image.h"

namespace tvu::messages {

// Loads the file `name` (an 8-bit host path) into the image's header, pages, sections and
// pool. The file is checked whole before anything is kept: every count, offset, section
// record and key must fit its block and the file's size. On failure the image is as it was.
// UNIRC_CANNOT_READ_FILE, UNIRC_FILE_TOO_SHORT, UNIRC_BAD_FILE_FORMAT, UNIRC_NO_MEMORY.
int32_t load_message_file(const char* name, MessageImage& image);

// Writes the image to the file at `path` through a new file renamed over the old one, so that
// a failure at any point leaves the old file. Allocates nothing. UNIRC_BAD_FILE_NAME (the
// path has no host form), UNIRC_INCONSISTENT (the image is not whole; nothing touched),
// UNIRC_CANNOT_WRITE_FILE (the new file cannot be made), UNIRC_WRITE_FAILED (a write, the
// flush or the rename failed, and the old file stays; or, alone of the failures, flushing the
// directory after the rename failed, and the new file is in place but may not last a crash).
int32_t write_message_file(const uint16_t* path, MessageImage& image);

}  // namespace tvu::messages
