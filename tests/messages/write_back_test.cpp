// The write-back replaces the file whole: a failed one leaves the old file and says why, one
// killed at any point leaves the old file or the new one and never a part of either, and the
// new file keeps the old one's permissions and the place a link leads to.
#include <gtest/gtest.h>
#if TVU_POSIX_ONLY_TESTS
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "messages/one_key_file_test.h"
#include "platform/io_faults.h"

namespace {

namespace bytes = message_file_bytes;
namespace fs = std::filesystem;

class WriteBack : public OneKeyFileTest {
 protected:
  // Opens `name` for update, changes the module id and closes; the close's result.
  int32_t change_module_id(const std::string& name, uint32_t id) const {
    i18nuni_Handle* handle = files_.handle(name);
    if (handle == nullptr) return UNIRC_NO_MEMORY;
    int32_t result = i18nuni_FileOpen(handle, I18NUNI_MODE_UPDATE);
    if (result == UNIRC_OK) result = i18nuni_SetModuleId(handle, id);
    if (result == UNIRC_OK) result = i18nuni_FileClose(handle);
    i18nuni_HandleFree(handle);
    return result;
  }
};

TEST_F(WriteBack, AFileThatCannotBeReplacedStaysAsItWasAndTheCloseSaysSo) {
  const std::vector<uint8_t> before = files_.contents("shared");
  i18nuni_Handle* handle = files_.handle("shared");
  ASSERT_EQ(i18nuni_FileOpen(handle, I18NUNI_MODE_UPDATE), UNIRC_OK);
  ASSERT_EQ(i18nuni_SetModuleId(handle, 1), UNIRC_OK);
  // The new file cannot be made beside the old one (a directory without write permission
  // does this for every user but the superuser; the fault hook for all).
  tvu::platform::arm_io_fault(1, tvu::platform::IoFault::failure);
  EXPECT_EQ(i18nuni_FileClose(handle), UNIRC_CANNOT_WRITE_FILE);
  EXPECT_FALSE(tvu::platform::io_fault_pending());
  EXPECT_EQ(files_.contents("shared"), before);
  EXPECT_EQ(files_.listing().size(), 1u);
  // The handle is closed and the count dropped; the image keeps its change until reloaded.
  EXPECT_EQ(handle->open, 0);
  EXPECT_EQ(handle->entry->writer_count, 0u);
  EXPECT_EQ(handle->entry->modified, 1u);
  EXPECT_EQ(image_of(handle).header.module_id, 1u);
  EXPECT_EQ(i18nuni_FileOpen(handle, I18NUNI_MODE_UPDATE), UNIRC_OK);
  EXPECT_EQ(image_of(handle).header.module_id, 0u);
  EXPECT_EQ(i18nuni_HandleFree(handle), UNIRC_OK);
}

#if TVU_POSIX_ONLY_TESTS  // permission bits, symbolic links
TEST_F(WriteBack, TheNewFileKeepsTheOldOnesPermissions) {
  for (fs::perms perms : {fs::perms::owner_read | fs::perms::owner_write,
                          fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read}) {
    fs::permissions(files_.path("shared"), perms);
    ASSERT_EQ(change_module_id("shared", 2), UNIRC_OK);
    EXPECT_EQ(fs::status(files_.path("shared")).permissions(), perms);
  }
}

TEST_F(WriteBack, ALinkedFileIsReplacedWhereTheLinkLeads) {
  MessageFiles elsewhere("tvu_message_link_target");
  ASSERT_TRUE(elsewhere.made());
  elsewhere.write("real", one_key_file().bytes());
  fs::create_symlink(elsewhere.path("real"), files_.path("link"));
  ASSERT_EQ(change_module_id("link", 3), UNIRC_OK);
  EXPECT_TRUE(fs::is_symlink(files_.path("link")));
  EXPECT_EQ(bytes::get32(elsewhere.contents("real"), bytes::module_id_at), 3u);
  EXPECT_EQ(elsewhere.listing().size(), 1u);
  EXPECT_EQ(files_.listing().size(), 2u);
}
#endif

#if TVU_POSIX_ONLY_TESTS  // fork, stop and kill signals
// --- Killed in the middle. A child process writes a large file back and is killed, at every
// file operation of the write-back in turn (the I/O-fault hook stops it just before the
// operation) and at moments taken at random; each time the file on disk must be the old one or
// the new one, whole.

constexpr uint32_t new_module_id = 0x5EED;

bytes::File large_file() {
  bytes::File file;
  const std::u16string value(50, u'v');
  for (int i = 0; i < 8000; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "key%05d", i);
    file.keys.push_back({0, u16(key), value});
  }
  return file;
}

enum class Found { old_file, new_file, neither };

Found what_is(const std::vector<uint8_t>& now, const std::vector<uint8_t>& old_file) {
  if (now == old_file) return Found::old_file;
  if (now.size() != old_file.size()) return Found::neither;
  std::vector<uint8_t> expected = old_file;
  bytes::put32(expected, bytes::module_id_at, new_module_id);
  std::vector<uint8_t> seen = now;
  bytes::put32(seen, bytes::modification_at, 0);
  return seen == expected ? Found::new_file : Found::neither;
}

enum class Stop { at_operation, after_signal };

// The child: opens the file for update, changes it, tells the parent through `ready` that the
// write-back starts, and closes. With a halting point it stops itself at that file operation.
[[noreturn]] void write_back_in_child(const MessageFiles& files, uint32_t halt_at, int ready) {
  i18nuni_Handle* handle = files.handle("large");
  if (handle == nullptr || i18nuni_FileOpen(handle, I18NUNI_MODE_UPDATE) != UNIRC_OK ||
      i18nuni_SetModuleId(handle, new_module_id) != UNIRC_OK)
    std::_Exit(2);
  if (halt_at != 0) tvu::platform::arm_io_fault(halt_at, tvu::platform::IoFault::halt);
  const char go = 'g';
  if (::write(ready, &go, 1) != 1) std::_Exit(3);
  std::_Exit(i18nuni_FileClose(handle) == UNIRC_OK ? 0 : 4);
}

struct Child {
  pid_t pid;
  int ready;  // read end of the pipe
};

Child start_child(const MessageFiles& files, uint32_t halt_at) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return {-1, -1};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipe_ends[0]);
    write_back_in_child(files, halt_at, pipe_ends[1]);
  }
  ::close(pipe_ends[1]);
  return {pid, pipe_ends[0]};
}

// Waits for the child's word that the write-back starts; false when it died before.
bool wait_until_ready(const Child& child) {
  char go = 0;
  const bool ready = ::read(child.ready, &go, 1) == 1;
  ::close(child.ready);
  return ready;
}

class WriteBackKilled : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(files_.made());
    old_file_ = large_file().bytes();
  }

  // Puts the old file back and removes what killed children left beside it.
  void restore() {
    for (const std::string& name : files_.listing()) fs::remove(files_.directory() / name);
    files_.write("large", old_file_);
  }

  // Checks the file after a kill and counts what was found.
  void check(const std::string& where) {
    const Found found = what_is(files_.contents("large"), old_file_);
    EXPECT_NE(found, Found::neither) << where;
    ++(found == Found::old_file ? old_seen_ : new_seen_);
  }

  MessageFiles files_{"tvu_message_kill"};
  std::vector<uint8_t> old_file_;
  int old_seen_ = 0;
  int new_seen_ = 0;
};

TEST_F(WriteBackKilled, AtEveryFileOperationTheFileIsTheOldOrTheNew) {
  int points = 0;
  for (uint32_t k = 1;; ++k) {
    restore();
    const Child child = start_child(files_, k);
    ASSERT_GT(child.pid, 0);
    ASSERT_TRUE(wait_until_ready(child));
    int status = 0;
    ASSERT_EQ(::waitpid(child.pid, &status, WUNTRACED), child.pid);
    if (WIFEXITED(status)) {  // the write-back needs fewer than k operations
      EXPECT_EQ(WEXITSTATUS(status), 0);
      EXPECT_EQ(what_is(files_.contents("large"), old_file_), Found::new_file);
      break;
    }
    ASSERT_TRUE(WIFSTOPPED(status)) << k;
    ::kill(child.pid, SIGKILL);
    ::waitpid(child.pid, &status, 0);
    ++points;
    check("killed at file operation " + std::to_string(k));
  }
  std::printf("write-back killed at %d file operations: %d old files, %d new files\n", points,
              old_seen_, new_seen_);
  // The file is old until the rename and new from then on.
  EXPECT_GT(points, 100);
  EXPECT_GE(old_seen_, points - 1);
  EXPECT_GE(new_seen_, 1);
}

TEST_F(WriteBackKilled, AtRandomMomentsTheFileIsTheOldOrTheNew) {
  // How long one write-back takes, to spread the kills over it and a little beyond.
  restore();
  Child child = start_child(files_, 0);
  ASSERT_TRUE(wait_until_ready(child));
  const auto ready = std::chrono::steady_clock::now();
  int status = 0;
  ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid);
  const auto spent = std::chrono::steady_clock::now() - ready;
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const auto span = std::chrono::duration_cast<std::chrono::microseconds>(spent).count() * 3 / 2 + 1;

  std::minstd_rand random(12345);
  constexpr int kills = 40;
  for (int i = 0; i < kills; ++i) {
    restore();
    child = start_child(files_, 0);
    ASSERT_TRUE(wait_until_ready(child));
    const auto delay = static_cast<useconds_t>(random() % static_cast<unsigned>(span));
    ::usleep(delay);
    ::kill(child.pid, SIGKILL);
    ::waitpid(child.pid, &status, 0);
    check("killed " + std::to_string(delay) + " us into the write-back");
  }
  std::printf("write-back killed at %d moments: %d old files, %d new files\n", kills, old_seen_,
              new_seen_);
}
#endif

}  // namespace
