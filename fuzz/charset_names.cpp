// Character set names to ids and back. Input: an output size, an id (four bytes), then the
// name.
#include <cctype>

#include "fuzz_input.h"

namespace {

constexpr int32_t untouched = 0x5A5A5A5A;

struct Found {
  int32_t result;
  int32_t id;
  int32_t encoding_class;
};

Found id_of(const std::vector<char>& name) {
  Found found{0, untouched, untouched};
  found.result = unicset_GetIdFromName(name.data(), &found.id, &found.encoding_class);
  FUZZ_CHECK(found.result == UNIRC_OK || found.result == UNIRC_CVT_BAD_CHARSET);
  if (found.result != UNIRC_OK) {
    // A refused name changes nothing.
    FUZZ_CHECK(found.id == untouched && found.encoding_class == untouched);
    return found;
  }
  const int32_t c = found.encoding_class;
  FUZZ_CHECK(c == UNICSET_CLASS_UNDETERMINED || c == UNICSET_CLASS_UCS2 ||
             c == UNICSET_CLASS_SINGLE_BYTE || c == UNICSET_CLASS_MULTIBYTE ||
             c == UNICSET_CLASS_UTF8 || c == UNICSET_CLASS_UTF16);
  return found;
}

// The name of an id, terminated within its output; empty when there is none.
std::vector<char> name_of(int32_t id, int32_t size) {
  fuzz::GuardedOutput<char> output(size);
  const int32_t result = unicset_GetNameFromId(id, output.data(), size);
  FUZZ_CHECK(output.intact());
  FUZZ_CHECK(result == UNIRC_OK || result == UNIRC_CVT_BAD_CHARSET ||
             result == UNIRC_CVT_OUTPUT_TOO_SMALL);
  if (result != UNIRC_OK) return {};
  const size_t length = strnlen(output.data(), static_cast<size_t>(size));
  FUZZ_CHECK(length < static_cast<size_t>(size));
  return std::vector<char>(output.data(), output.data() + length + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput input(data, size);
  const auto small = static_cast<int32_t>(input.pick(20)) - 1;  // -1..18
  uint32_t id = 0;
  for (int i = 0; i < 4; ++i) id = id << 8 | input.byte();
  const std::vector<char> name = fuzz::terminated(input.rest<char>());

  // Names are told without regard to ASCII case; a name found names an id that has a name.
  const Found found = id_of(name);
  std::vector<char> upper = name;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const Found found_upper = id_of(upper);
  FUZZ_CHECK(found_upper.result == found.result && found_upper.id == found.id &&
             found_upper.encoding_class == found.encoding_class);
  FUZZ_CHECK(unicset_GetIdFromName(name.data(), nullptr, nullptr) == found.result);
  if (found.result == UNIRC_OK) {
    const std::vector<char> back = name_of(found.id, 64);
    if (!back.empty()) FUZZ_CHECK(id_of(back).result == UNIRC_OK);
  }

  // Any id into a small output; a name given is found again.
  const std::vector<char> named = name_of(static_cast<int32_t>(id), small);
  if (!named.empty()) FUZZ_CHECK(id_of(named).result == UNIRC_OK);
  return 0;
}
