// Message files under injected I/O faults: every file operation of a load, a write-back and a
// create is made to fail, and then to transfer too little, one at a time. Each time the call
// gives its documented code, the file on disk is the old one (the new one only when the
// directory flush after the rename failed), no temporary file, block or count is left over,
// and the next call goes through.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "messages/message_file_bytes.h"
#include "messages/message_files_fixture.h"
#include "platform/io_faults.h"
#include "support/failing_allocator.h"
#include "support/fresh_process.h"

namespace {

namespace bytes = message_file_bytes;
using tvu::platform::IoFault;

constexpr IoFault fault_kinds[] = {IoFault::failure, IoFault::short_transfer};

bytes::File sample_file() {
  bytes::File file;
  file.sections = {{1, u"one"}, {2, u"two"}};
  for (int i = 0; i < 300; ++i)  // five blocks, and more than one chunk of the writer
    file.keys.push_back({static_cast<uint16_t>(i % 3), u"key" + u16(std::to_string(i)), u"value"});
  return file;
}

// After each failure point: nothing open, nothing counted, no block beyond the start's, and
// only the file itself in the directory.
void check_settled(const MessageFiles& files, i18nuni_Handle* handle, uint64_t blocks) {
  SCENARIO_CHECK(handle->open == 0);
  SCENARIO_CHECK(handle->entry->reader_count == 0 && handle->entry->writer_count == 0);
  SCENARIO_CHECK(failing_allocator::live_blocks() == blocks);
  SCENARIO_CHECK(files.listing().size() == 1);
}

// A load: the open comes first; after it, whatever fails reads as a file cut short (a size
// that cannot be told is no size). The image loaded before stays.
int sweep_load(const MessageFiles& files, IoFault kind) {
  files.write("sample", sample_file().bytes());
  i18nuni_Handle* handle = files.handle("sample");
  SCENARIO_CHECK(i18nuni_FileOpen(handle, I18NUNI_MODE_READ) == UNIRC_OK);
  SCENARIO_CHECK(i18nuni_FileClose(handle) == UNIRC_OK);
  const tvu::messages::KeyPage* loaded_pages = image_of(handle).pages;
  const uint64_t blocks = failing_allocator::live_blocks();
  int points = 0;
  for (uint32_t k = 1;; ++k) {
    tvu::platform::arm_io_fault(k, kind);
    const int32_t result = i18nuni_FileOpen(handle, I18NUNI_MODE_READ);
    if (tvu::platform::io_fault_pending()) {
      tvu::platform::arm_io_fault(0, kind);
      SCENARIO_CHECK(result == UNIRC_OK);
      SCENARIO_CHECK(i18nuni_FileClose(handle) == UNIRC_OK);
      break;
    }
    ++points;
    SCENARIO_CHECK(result == (k == 1 ? UNIRC_CANNOT_READ_FILE : UNIRC_FILE_TOO_SHORT));
    SCENARIO_CHECK(image_of(handle).pages == loaded_pages);
    check_settled(files, handle, blocks);
  }
  SCENARIO_CHECK(i18nuni_HandleFree(handle) == UNIRC_OK);
  return points;
}

// What a swept call gave with its k-th file operation failing (k = 0: it ran untroubled).
struct Point {
  uint32_t k;
  int32_t result;
  std::vector<uint8_t> file;  // the file on disk afterwards
};

// Sweeps a call over its file operations, each point on a handle of the sample file written
// anew and loaded afresh: `prepare` readies the handle, `call` runs with the k-th operation
// failing, `check` judges what it gave (the untroubled run last, with k = 0).
template <class Prepare, class Call, class Check>
int sweep_from_fresh_file(const MessageFiles& files, IoFault kind, Prepare prepare, Call call,
                          Check check) {
  const std::vector<uint8_t> old_file = sample_file().bytes();
  for (uint32_t k = 1;; ++k) {
    SCENARIO_CHECK(i18nuni_MsgCacheClear() == UNIRC_OK);
    files.write("sample", old_file);
    i18nuni_Handle* handle = files.handle("sample");
    prepare(handle);
    const uint64_t blocks = failing_allocator::live_blocks();
    tvu::platform::arm_io_fault(k, kind);
    const int32_t result = call(handle);
    const bool reached = !tvu::platform::io_fault_pending();
    tvu::platform::arm_io_fault(0, kind);
    check(Point{reached ? k : 0, result, files.contents("sample")}, old_file, handle);
    if (reached) check_settled(files, handle, blocks);
    SCENARIO_CHECK(i18nuni_HandleFree(handle) == UNIRC_OK);
    if (!reached) return static_cast<int>(k) - 1;
  }
}

// A write-back: making the new file fails with UNIRC_CANNOT_WRITE_FILE, every later step with
// UNIRC_WRITE_FAILED; the file is the old one but after the last step, the directory's flush.
// The image keeps its change for the next writer's close.
int sweep_write_back(const MessageFiles& files, IoFault kind) {
  return sweep_from_fresh_file(
      files, kind,
      [](i18nuni_Handle* handle) {
        SCENARIO_CHECK(i18nuni_FileOpen(handle, I18NUNI_MODE_UPDATE) == UNIRC_OK);
        SCENARIO_CHECK(i18nuni_SetModuleId(handle, 99) == UNIRC_OK);
      },
      i18nuni_FileClose,
      [](const Point& point, const std::vector<uint8_t>& old_file, i18nuni_Handle* handle) {
        const bool is_new = point.file.size() == old_file.size() &&
                            bytes::get32(point.file, bytes::module_id_at) == 99;
        if (point.k == 0) {
          SCENARIO_CHECK(point.result == UNIRC_OK && is_new);
          return;
        }
        SCENARIO_CHECK(point.result ==
                       (point.k == 1 ? UNIRC_CANNOT_WRITE_FILE : UNIRC_WRITE_FAILED));
        SCENARIO_CHECK(point.file == old_file || is_new);
        SCENARIO_CHECK(handle->entry->modified == 1);
      });
}

// A create over an existing file: a probe that cannot read still finds something there, so
// the create goes on with overwrite; cutting the file fails as a whole with
// UNIRC_CANNOT_CREATE, and the old file stays.
int sweep_create(const MessageFiles& files, IoFault kind) {
  return sweep_from_fresh_file(
      files, kind, [](i18nuni_Handle*) {},
      [](i18nuni_Handle* handle) { return i18nuni_FileCreate(handle, 1, "owner"); },
      [](const Point& point, const std::vector<uint8_t>& old_file, i18nuni_Handle* handle) {
        if (point.result != UNIRC_OK) {
          SCENARIO_CHECK(point.k != 0 && point.result == UNIRC_CANNOT_CREATE);
          SCENARIO_CHECK(point.file == old_file);
          return;
        }
        SCENARIO_CHECK(point.file.empty() && handle->open == 1);
        if (point.k != 0) SCENARIO_CHECK(i18nuni_FileClose(handle) == UNIRC_OK);
      });
}

TEST(MessageIoFaults, EveryFileOperationOfALoadAWriteBackAndACreateFailsCleanly) {
  run_in_fresh_process([] {
    failing_allocator::install();
    int points[3] = {};
    {
      const MessageFiles files("tvu_message_io");
      SCENARIO_CHECK(files.made());
      for (IoFault kind : fault_kinds) {
        points[0] += sweep_load(files, kind);
        points[1] += sweep_write_back(files, kind);
        points[2] += sweep_create(files, kind);
      }
    }
    SCENARIO_CHECK(i18nuni_MsgCacheClear() == UNIRC_OK);
    SCENARIO_CHECK(failing_allocator::live_blocks() == 0);
    std::printf("message I/O-failure points tried: %d in loads, %d in write-backs, %d in creates\n",
                points[0], points[1], points[2]);
    std::fflush(stdout);
  });
}

}  // namespace
