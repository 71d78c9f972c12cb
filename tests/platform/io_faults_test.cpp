// The I/O-fault hook fails exactly the k-th file operation, in the armed way, and nothing
// else: a short read reads what it reports, and later operations go on as usual.
#include <gtest/gtest.h>
#if TVU_POSIX_ONLY_TESTS
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/io_faults.h"
#include "support/scratch_directory.h"

namespace {

using namespace tvu::platform;

constexpr uint32_t file_bytes = 100;
constexpr uint32_t read_bytes = 10;

// What one open, one size and three reads of the file gave: the open as 1 or 0, the size, the
// count of each read, and the bytes read one after the other.
struct Outcome {
  std::vector<uint64_t> results;
  std::vector<uint8_t> bytes;
};

Outcome open_size_and_read(const std::string& path) {
  Outcome outcome;
  File* file = open_file(path.c_str());
  outcome.results.push_back(file != nullptr ? 1 : 0);
  if (file == nullptr) return outcome;
  outcome.results.push_back(file_size(file));
  for (int i = 0; i < 3; ++i) {
    uint8_t buffer[read_bytes];
    const uint32_t count = read_file(file, buffer, read_bytes);
    outcome.results.push_back(count);
    outcome.bytes.insert(outcome.bytes.end(), buffer, buffer + count);
  }
  close_file(file);
  return outcome;
}

class IoFaultHook : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(directory_.made());
    for (uint32_t i = 0; i < file_bytes; ++i) contents_.push_back(static_cast<uint8_t>(i));
    path_ = directory_.write("data", contents_);
  }
  void TearDown() override { arm_io_fault(0, IoFault::failure); }

  ScratchDirectory directory_{"tvu_io_faults"};
  std::vector<uint8_t> contents_;
  std::string path_;
};

TEST_F(IoFaultHook, FailsOnlyTheKthOperationInTheArmedWay) {
  const std::vector<uint64_t> undisturbed = {1, file_bytes, read_bytes, read_bytes, read_bytes};
  for (IoFault kind : {IoFault::failure, IoFault::short_transfer}) {
    for (uint32_t k = 1; k <= undisturbed.size(); ++k) {
      const bool short_read = kind == IoFault::short_transfer && k > 2;
      std::vector<uint64_t> expected = undisturbed;
      expected[k - 1] = short_read ? read_bytes / 2 : 0;
      if (k == 1) expected.resize(1);  // no file, nothing more to do
      arm_io_fault(k, kind);
      const Outcome outcome = open_size_and_read(path_);
      const std::string label = "k = " + std::to_string(k) + (short_read ? ", short" : "");
      EXPECT_FALSE(io_fault_pending()) << label;
      EXPECT_EQ(outcome.results, expected) << label;
      // The bytes read are the file's from its start, however the reads were cut.
      ASSERT_LE(outcome.bytes.size(), contents_.size()) << label;
      EXPECT_TRUE(std::equal(outcome.bytes.begin(), outcome.bytes.end(), contents_.begin()))
          << label;
    }
  }
}

TEST_F(IoFaultHook, StaysPendingUntilItsOperationComesAndDisarms) {
  const std::vector<uint64_t> undisturbed = {1, file_bytes, read_bytes, read_bytes, read_bytes};
  arm_io_fault(6, IoFault::failure);
  EXPECT_EQ(open_size_and_read(path_).results, undisturbed);
  EXPECT_TRUE(io_fault_pending());
  arm_io_fault(0, IoFault::failure);
  EXPECT_FALSE(io_fault_pending());
  EXPECT_EQ(open_size_and_read(path_).results, undisturbed);
}

#if TVU_POSIX_ONLY_TESTS  // fork and stop signals
// A halt stops the process just before the operation; resumed, the operation goes on as if
// nothing had been armed.
TEST_F(IoFaultHook, AHaltStopsTheProcessBeforeTheOperationAndLetsItGoOnWhenResumed) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    arm_io_fault(2, IoFault::halt);
    const Outcome outcome = open_size_and_read(path_);
    std::_Exit(outcome.results == std::vector<uint64_t>{1, file_bytes, read_bytes, read_bytes,
                                                         read_bytes} && !io_fault_pending()
                   ? 0
                   : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
  ASSERT_TRUE(WIFSTOPPED(status));
  ::kill(child, SIGCONT);
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}
#endif

}  // namespace
