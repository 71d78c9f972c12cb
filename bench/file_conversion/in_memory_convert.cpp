// The library's in-memory conversion of a whole file, the yardstick of talvek-uni convert:
// the file is read into memory, then converted to UTF-16 and from there to the target with
// one call of each entry point, and only those two calls are timed.
//
//   talvekuni_convert_in_memory FROM_ID TO_ID FILE
//
// prints "seconds input_bytes output_bytes".
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include "talvekuni.h"

namespace {

uniconv_Handle* handle_of(int32_t id) {
  uniconv_Handle* handle = nullptr;
  const int32_t result = uniconv_HandleGet(id, &handle);
  if (result != UNIRC_OK) {
    std::fprintf(stderr, "no handle for id %d: %d\n", static_cast<int>(id),
                 static_cast<int>(result));
    std::exit(1);
  }
  return handle;
}

int32_t capped(size_t size) {
  const size_t limit = static_cast<size_t>(std::numeric_limits<int32_t>::max());
  return static_cast<int32_t>(size < limit ? size : limit);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s FROM_ID TO_ID FILE\n", argv[0]);
    return 2;
  }
  uniconv_Handle* from = handle_of(std::atoi(argv[1]));
  uniconv_Handle* to = handle_of(std::atoi(argv[2]));
  std::ifstream file(argv[3], std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const size_t size = bytes.size();
  bytes.push_back(0);
  std::vector<unichar> units(size + 1);
  std::vector<char> out(4 * size + 1);

  const auto start = std::chrono::steady_clock::now();
  int32_t unit_count = 0;
  int32_t byte_count = 0;
  const int32_t decoded =
      uniconv_unistrFromS(from, units.data(), capped(units.size()), bytes.data(), &unit_count);
  const int32_t encoded =
      uniconv_unistrToS(to, out.data(), capped(out.size()), units.data(), &byte_count);
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;

  if (decoded != UNIRC_OK || encoded != UNIRC_OK) {
    std::fprintf(stderr, "conversion results %d and %d\n", static_cast<int>(decoded),
                 static_cast<int>(encoded));
    return 1;
  }
  std::printf("%.6f %zu %d\n", seconds.count(), size, static_cast<int>(byte_count - 1));
  uniconv_HandleFree(from);
  uniconv_HandleFree(to);
  return 0;
}
