// Files open only when they are regular files, without waiting on anything else, and what is
// sized and read is the file that was opened.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/fresh_process.h"
#include "support/scratch_directory.h"

namespace {

using namespace tvu::platform;

std::string scenario_directory;

// A named pipe without a writer is among the cases: opening it for reading in the ordinary
// way would wait for ever, so the scenario runs under an alarm that ends its process.
TEST(OpenFile, RefusesAllButRegularFilesWithoutWaiting) {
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
    for (const std::string& path : {idle_pipe, fed_pipe, scenario_directory, std::string("/dev/zero")}) {
      File* file = open_file(path.c_str());
      if (file != nullptr) std::fprintf(stderr, "opened %s\n", path.c_str());
      SCENARIO_CHECK(file == nullptr);
    }
    ::close(writer);
  });
}

TEST(OpenFile, SizeAndBytesAreThoseOfTheOpenedFileAfterItsPathIsReplaced) {
  ScratchDirectory directory("tvu_files");
  ASSERT_TRUE(directory.made());
  const std::vector<uint8_t> first = {'s', 'h', 'o', 'r', 't'};
  const std::string path = directory.write("table", first);
  const std::string longer = directory.write("longer", std::vector<uint8_t>(1000, 'x'));
  // The library's own separator form names the same file.
  std::string library_form = path;
  library_form[path.rfind('/')] = '\\';
  File* file = open_file(library_form.c_str());
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(std::rename(longer.c_str(), path.c_str()), 0);
  EXPECT_EQ(file_size(file), first.size());
  uint8_t bytes[16] = {};
  EXPECT_EQ(read_file(file, bytes, sizeof bytes), first.size());
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + first.size()), first);
  close_file(file);
}

}  // namespace
