// A null buffer or string given to any UTF-8 or UTF-32 function: the library's null-pointer
// code, and nothing written, neither output nor stop, whatever the output size.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

#include "talvekuni.h"

namespace {

// Every buffer a call may write, filled with canaries, and inputs that hold one character.
struct Arguments {
  int32_t size = 8;
  std::array<unichar, 8> units{};
  std::array<uint32_t, 8> values{};
  std::array<char, 8> bytes{};
  const unichar* stop16 = nullptr;
  const uint32_t* stop32 = nullptr;
  const char* stop8 = nullptr;
  const unichar in16[2] = {'a', 0};
  const uint32_t in32[2] = {'a', 0};
  const char in8[2] = {'a', 0};

  Arguments() {
    units.fill(0xEEEE);
    values.fill(0xEEEEEEEE);
    bytes.fill('\x5A');
    stop16 = in16 + 1;
    stop32 = in32 + 1;
    stop8 = in8 + 1;
  }
  bool untouched() const {
    const Arguments fresh;
    return units == fresh.units && values == fresh.values && bytes == fresh.bytes &&
           stop16 == in16 + 1 && stop32 == in32 + 1 && stop8 == in8 + 1;
  }
};

// A pointer argument, or null when it is the one under test.
template <class T>
T* unless(bool null, T* p) {
  return null ? nullptr : p;
}

struct NullCase {
  const char* function;
  int pointers;  // the pointer arguments that may not be null (the stop output may be)
  std::function<int32_t(Arguments&, int)> call;  // with the pointer argument `at` null
};

TEST(UtfNullPointers, EveryFunctionRefusesEachNullPointerAndWritesNothing) {
  const NullCase cases[] = {
      {"uniutf32_unicodeToUTF32", 2,
       [](Arguments& a, int at) {
         return uniutf32_unicodeToUTF32(unless(at == 0, a.values.data()), unless(at == 1, a.in16));
       }},
      {"uniutf32_unistrToUTF32", 2,
       [](Arguments& a, int at) {
         return uniutf32_unistrToUTF32(unless(at == 0, a.values.data()), a.size,
                                       unless(at == 1, a.in16), &a.stop16);
       }},
      {"uniutf32_unicodeFromUTF32", 1,
       [](Arguments&, int) { return uniutf32_unicodeFromUTF32(nullptr, 0x1F600); }},
      {"uniutf32_unistrFromUTF32", 2,
       [](Arguments& a, int at) {
         return uniutf32_unistrFromUTF32(unless(at == 0, a.units.data()), a.size,
                                         unless(at == 1, a.in32), &a.stop32);
       }},
      {"uniutf8_unicodeToUTF8", 1,
       [](Arguments&, int) { return uniutf8_unicodeToUTF8(nullptr, 'a'); }},
      {"uniutf8_unistrToUTF8", 2,
       [](Arguments& a, int at) {
         return uniutf8_unistrToUTF8(unless(at == 0, a.bytes.data()), a.size,
                                     unless(at == 1, a.in16), &a.stop16);
       }},
      {"uniutf8_unistrNToUTF8", 2,
       [](Arguments& a, int at) {
         return uniutf8_unistrNToUTF8(unless(at == 0, a.bytes.data()), a.size,
                                      unless(at == 1, a.in16), 1, &a.stop16);
       }},
      {"uniutf8_unicodeFromUTF8", 2,
       [](Arguments& a, int at) {
         return uniutf8_unicodeFromUTF8(unless(at == 0, a.units.data()), unless(at == 1, a.in8));
       }},
      {"uniutf8_unistrFromUTF8", 2,
       [](Arguments& a, int at) {
         return uniutf8_unistrFromUTF8(unless(at == 0, a.units.data()), a.size,
                                       unless(at == 1, a.in8), &a.stop8);
       }},
      {"uniutf8_unistrNFromUTF8", 2,
       [](Arguments& a, int at) {
         return uniutf8_unistrNFromUTF8(unless(at == 0, a.units.data()), a.size,
                                        unless(at == 1, a.in8), 1, &a.stop8);
       }},
      {"uniutf8_synchUTF8", 1, [](Arguments&, int) { return uniutf8_synchUTF8(nullptr); }},
      {"uniutf8_nextChar", 2,
       [](Arguments& a, int at) {
         return uniutf8_nextChar(unless(at == 0, a.bytes.data()), a.size, unless(at == 1, a.in8));
       }},
  };
  // An output size below 1 does not come first: a null pointer is told whatever the size.
  for (const int32_t size : {8, 1, 0}) {
    for (const NullCase& c : cases) {
      for (int at = 0; at < c.pointers; ++at) {
        Arguments a;
        a.size = size;
        EXPECT_EQ(c.call(a, at), UNIRC_NULL_POINTER)
            << c.function << " pointer " << at << " size " << size;
        EXPECT_TRUE(a.untouched()) << c.function << " pointer " << at << " size " << size;
      }
    }
  }
}

}  // namespace
