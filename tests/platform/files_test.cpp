// Files open only when they are regular files, without waiting on anything else, and what is
// sized and read is the file that was opened.
#include <gtest/gtest.h>
#if TVU_POSIX_ONLY_TESTS
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/io_faults.h"
#include "support/fresh_process.h"
#include "support/scratch_directory.h"

namespace {

using namespace tvu::platform;

// A directory and a device (a character device, never at its end) are no files to load.
TEST(OpenFile, RefusesDirectoriesAndDevices) {
  ScratchDirectory directory("tvu_files");
  ASSERT_TRUE(directory.made());
#ifdef _WIN32
  const std::string device = "NUL";
#else
  const std::string device = "/dev/zero";
#endif
  for (const std::string& path : {directory.path().string(), device}) {
    SCOPED_TRACE(path);
    File* file = open_file(path.c_str());
    EXPECT_EQ(file, nullptr);
    if (file != nullptr) close_file(file);
  }
}

#if TVU_POSIX_ONLY_TESTS  // named pipes
std::string scenario_directory;

// A named pipe without a writer is among the cases: opening it for reading in the ordinary
// way would wait for ever, so the scenario runs under an alarm that ends its process.
TEST(OpenFile, RefusesNamedPipesWithoutWaiting) {
  ScratchDirectory directory("tvu_files");
  ASSERT_TRUE(directory.made());
  scenario_directory = directory.path().string();
  run_in_fresh_process([] {
    alarm(10);
    const std::string idle_pipe = scenario_directory + "/idle_pipe";
    const std::string fed_pipe = scenario_directory + "/fed_pipe";
    SCENARIO_CHECK(mkfifo(idle_pipe.c_str(), 0600) == 0 && mkfifo(fed_pipe.c_str(), 0600) == 0);
    // Opened for reading and writing (as Linux allows), a pipe has a writer at once.
    const int writer = ::open(fed_pipe.c_str(), O_RDWR);
    SCENARIO_CHECK(writer >= 0 && ::write(writer, "UTBL", 4) == 4);
    for (const std::string& path : {idle_pipe, fed_pipe}) {
      File* file = open_file(path.c_str());
      if (file != nullptr) std::fprintf(stderr, "opened %s\n", path.c_str());
      SCENARIO_CHECK(file == nullptr);
    }
    ::close(writer);
  });
}
#endif

TEST(OpenFile, SizeAndBytesAreThoseOfTheOpenedFileAfterItsPathIsReplaced) {
  ScratchDirectory directory("tvu_files");
  ASSERT_TRUE(directory.made());
  const std::vector<uint8_t> first = {'s', 'h', 'o', 'r', 't'};
  const std::string path = directory.write("table", first);
  const std::string longer = directory.write("longer", std::vector<uint8_t>(1000, 'x'));
  // The library's own separator form names the same file.
  std::string library_form = path;
  library_form[path.find_last_of("/\\")] = '\\';
  File* file = open_file(library_form.c_str());
  ASSERT_NE(file, nullptr);
  // The opened file moves away and another takes its path (Windows lets a path be renamed
  // while it is open, but not replaced).
  ASSERT_EQ(std::rename(path.c_str(), (path + ".moved").c_str()), 0);
  ASSERT_EQ(std::rename(longer.c_str(), path.c_str()), 0);
  EXPECT_EQ(file_size(file), first.size());
  uint8_t bytes[16] = {};
  EXPECT_EQ(read_file(file, bytes, sizeof bytes), first.size());
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + first.size()), first);
  close_file(file);
}

std::vector<uint8_t> contents_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

size_t entries_in(const std::filesystem::path& directory) {
  size_t n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) n += entry.exists();
  return n;
}

// Writes `bytes` as the replacement of `path` in two writes; what finish gave, or kept_old
// when a step before it failed (the replacement then abandoned).
ReplaceOutcome replace(const std::string& path, const std::vector<uint8_t>& bytes) {
  Replacement replacement;
  if (!begin_replacement(path.c_str(), replacement)) return ReplaceOutcome::kept_old;
  const auto half = static_cast<uint32_t>(bytes.size() / 2);
  const auto rest = static_cast<uint32_t>(bytes.size()) - half;
  if (write_replacement(replacement, bytes.data(), half) != half ||
      write_replacement(replacement, bytes.data() + half, rest) != rest) {
    abandon_replacement(replacement);
    return ReplaceOutcome::kept_old;
  }
  return finish_replacement(replacement);
}

// Whether a replacement flushes the directory after its rename; on Windows the rename itself
// writes through.
#ifdef _WIN32
constexpr bool flushes_directory = false;
#else
constexpr bool flushes_directory = true;
#endif

// Begin, two writes, the flush, the rename and the directory's flush are one file operation
// each: whichever fails, the old file stays whole (but for the directory's flush, after the
// rename) and no temporary file is left.
TEST(Replacement, PutsTheNewFileInPlaceWholeOrLeavesTheOldOne) {
  ScratchDirectory directory("tvu_files");
  ASSERT_TRUE(directory.made());
  const std::vector<uint8_t> old_bytes(100, 'o');
  const std::vector<uint8_t> new_bytes(333, 'n');
  const std::string path = directory.write("file", old_bytes);
  constexpr uint32_t operations = flushes_directory ? 6 : 5;
  for (IoFault kind : {IoFault::failure, IoFault::short_transfer}) {
    for (uint32_t k = 1; k <= operations; ++k) {
      SCOPED_TRACE("operation " + std::to_string(k));
      directory.write("file", old_bytes);
      arm_io_fault(k, kind);
      const ReplaceOutcome outcome = replace(path, new_bytes);
      EXPECT_FALSE(io_fault_pending());
      arm_io_fault(0, kind);
      // A short transfer cuts a write; every other operation simply fails.
      const bool after_rename = flushes_directory && k == operations;
      EXPECT_EQ(outcome, after_rename ? ReplaceOutcome::replaced_not_durable
                                      : ReplaceOutcome::kept_old);
      EXPECT_EQ(contents_of(path), after_rename ? new_bytes : old_bytes);
      EXPECT_EQ(entries_in(directory.path()), 1u);
    }
  }
  arm_io_fault(operations + 1, IoFault::failure);
  EXPECT_EQ(replace(path, old_bytes), ReplaceOutcome::replaced);
  EXPECT_TRUE(io_fault_pending());
  arm_io_fault(0, IoFault::failure);
  EXPECT_EQ(contents_of(path), old_bytes);
}

TEST(Replacement, MakesAFileThatWasMissingAndAbandonedLeavesNothing) {
  ScratchDirectory directory("tvu_files");
  ASSERT_TRUE(directory.made());
  const std::string path = (directory.path() / "new").string();
  Replacement replacement;
  ASSERT_TRUE(begin_replacement(path.c_str(), replacement));
  EXPECT_EQ(write_replacement(replacement, "abc", 3), 3u);
  abandon_replacement(replacement);
  EXPECT_EQ(entries_in(directory.path()), 0u);
  EXPECT_EQ(replace(path, {}), ReplaceOutcome::replaced);
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_TRUE(contents_of(path).empty());
  // A directory that does not exist gives no replacement.
  const std::string nowhere = (directory.path() / "missing" / "file").string();
  EXPECT_FALSE(begin_replacement(nowhere.c_str(), replacement));
  abandon_replacement(replacement);  // harmless after a failed begin
  EXPECT_EQ(entries_in(directory.path()), 1u);
}

}  // namespace
