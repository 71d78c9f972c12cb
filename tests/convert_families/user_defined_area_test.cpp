// The user-defined areas that code page 932 and the Japanese EBCDIC sets map by rule where
// their table has no page, over tables built in the test.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "convert/families/cp932.h"
#include "convert/families/ebcdic_double_byte.h"

namespace {

using namespace tvu::convert;

// A table direction with the given 16-bit pages {first, last, targets...} by high byte.
class TestPages {
 public:
  // Each high byte starts without a page, which is the state in which the user-defined rule may
  // apply.
  TestPages() { index_.assign(256, WidePages::missing); }
  void add_page(uint32_t high, uint16_t first, std::vector<uint16_t> targets) {
    // The index holds byte offsets while data_ counts 16-bit units, hence the factor 2. After a
    // first page with one target, which takes three units, the next page starts at offset 6.
    index_[high] = static_cast<uint32_t>(data_.size() * 2);
    data_.push_back(first);
    // The last low byte is inclusive and follows from the number of targets, so a page needs at
    // least one target.
    data_.push_back(static_cast<uint16_t>(first + targets.size() - 1));
    data_.insert(data_.end(), targets.begin(), targets.end());
  }
  WidePages view() {
    // An empty vector may have a null data pointer, so one filler unit gives the view a real
    // address. No index entry refers to it. The view points into both vectors: this object must
    // outlive it, and a later add_page can leave it dangling.
    if (data_.empty()) data_.push_back(0);
    return {index_.data(), data_.data()};
  }

 private:
  std::vector<uint32_t> index_;
  std::vector<uint16_t> data_;
};

Substitutes substitutes(uint32_t user_defined_size) {
  // 0xFCFC is the double-byte substitute, so the tests below recognise a unit without a mapping by
  // the bytes FC FC.
  return {0x1A, 0xFCFC, false, user_defined_size};
}

template <class Routine, class... Extra>
std::string bytes_of(Routine routine, char16_t unit, const WidePages& pages, Extra... extra) {
  const unichar input[2] = {unit, 0};
  // Room for one two-byte code and the terminator. The count includes the terminator, which is why
  // one is taken off below.
  uint8_t output[3];
  const unichar* stop;
  int32_t count;
  routine(output, 3, input, &stop, &count, pages, extra...);
  return std::string(reinterpret_cast<char*>(output), static_cast<size_t>(count - 1));
}

template <class Routine, class... Extra>
char16_t unit_of(Routine routine, const std::string& bytes, const WidePages& pages,
                 Extra... extra) {
  // One unit and the terminator. The zeros make a routine that writes nothing return 0 instead of
  // an undefined value.
  unichar output[2] = {0, 0};
  const uint8_t* stop;
  int32_t count;
  routine(output, 2, reinterpret_cast<const uint8_t*>(bytes.c_str()), &stop, &count, pages,
          extra...);
  return output[0];
}

// These four wrappers have one fixed signature each, so that the helper templates can take them as
// plain function pointers.
int32_t cp932_from(uint8_t* o, int32_t s, const unichar* i, const unichar** st, int32_t* c,
                   const WidePages& p, const Substitutes& u) {
  return cp932_from_unicode(o, s, i, st, c, p, u);
}
int32_t cp932_to(unichar* o, int32_t s, const uint8_t* i, const uint8_t** st, int32_t* c,
                 const WidePages& p, const Substitutes& u) {
  return cp932_to_unicode(o, s, i, st, c, p, u);
}
int32_t ebcdic_from(uint8_t* o, int32_t s, const unichar* i, const unichar** st, int32_t* c,
                    const WidePages& p, UserDefinedArea a, const Substitutes& u) {
  return ebcdic_double_byte_from_unicode(o, s, i, st, c, p, a, u);
}
int32_t ebcdic_to(unichar* o, int32_t s, const uint8_t* i, const uint8_t** st, int32_t* c,
                  const WidePages& p, UserDefinedArea a, const Substitutes& u) {
  return ebcdic_double_byte_to_unicode(o, s, i, st, c, p, a, u);
}

// Maps each of the first `count` units of the area (the handle's size) by rule and back:
// each gets a two-byte code of its own, collected in `codes`.
template <class From, class To, class... Extra>
void map_area_and_back(From from, To to, const WidePages& pages, uint32_t count,
                       std::set<std::string>& codes, Extra... extra) {
  for (uint32_t k = 0; k < count; ++k) {
    const auto unit = static_cast<char16_t>(0xE000 + k);
    // The extra arguments go before the substitutes because the EBCDIC routines take the area in
    // that place; for code page 932 the pack is empty.
    const std::string bytes = bytes_of(from, unit, pages, extra..., substitutes(count));
    // This ends only the helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_EQ(bytes.size(), 2u) << k;
    EXPECT_TRUE(codes.insert(bytes).second) << k;
    EXPECT_EQ(unit_of(to, bytes, pages, extra..., substitutes(count)), unit) << k;
  }
}

TEST(UserDefinedArea, Cp932MapsEveryUnitToItsOwnCodeAndBack) {
  TestPages empty;
  const WidePages pages = empty.view();
  std::set<std::string> codes;
  // 1880 is 10 lead bytes, F0 to F9, times 188 trails, 40 to FC without 7F.
  ASSERT_NO_FATAL_FAILURE(map_area_and_back(cp932_from, cp932_to, pages, 1880, codes));
  for (const std::string& code : codes) EXPECT_NE(code[1], '\x7F');
  // Unit 63 would land on trail 0x40 + 63 = 0x7F and moves up to 0x80. The last unit, 1879 = 9 *
  // 188 + 187, gets lead F9 and trail FC.
  EXPECT_EQ(bytes_of(cp932_from, u'\uE03F', pages, substitutes(1880)), "\xF0\x80");
  EXPECT_EQ(bytes_of(cp932_from, u'\uE757', pages, substitutes(1880)), "\xF9\xFC");
}

TEST(UserDefinedArea, Cp932RuleStopsAtTheAreaAndAtTheHandlesSize) {
  TestPages empty;
  const WidePages pages = empty.view();
  EXPECT_EQ(bytes_of(cp932_from, u'\uE758', pages, substitutes(1880)), "\xFC\xFC");
  // A size beyond the code space is cut to it.
  EXPECT_EQ(bytes_of(cp932_from, u'\uE758', pages, substitutes(0xFFFF)), "\xFC\xFC");
  EXPECT_EQ(bytes_of(cp932_from, u'\uE064', pages, substitutes(100)), "\xFC\xFC");
  // Index 99 is the last within a size of 100: 0x40 + 99 = 0xA3, plus one for the skipped 7F, is
  // A4.
  EXPECT_EQ(bytes_of(cp932_from, u'\uE063', pages, substitutes(100)), "\xF0\xA4");
  // Codes that are no trail of the area, whose units would belong to other codes.
  for (const char* bytes : {"\xF0\x7F", "\xF0\xFD", "\xF1\x3F", "\xFA\x40"})
    EXPECT_EQ(unit_of(cp932_to, bytes, pages, substitutes(1880)), u'\uFFFD') << bytes;
}

TEST(UserDefinedArea, Cp932TablePagesTakePrecedence) {
  TestPages from;
  from.add_page(0xE0, 0x00, {0x8140});
  TestPages to;
  to.add_page(0xF0, 0x40, {0x3000});
  EXPECT_EQ(bytes_of(cp932_from, u'\uE000', from.view(), substitutes(1880)), "\x81\x40");
  // The page for E0 holds only E000, yet its presence switches the rule off for the whole high
  // byte: E001 gets the substitute, not F0 41.
  EXPECT_EQ(bytes_of(cp932_from, u'\uE001', from.view(), substitutes(1880)), "\xFC\xFC");
  EXPECT_EQ(unit_of(cp932_to, "\xF0\x41", to.view(), substitutes(1880)), u'\uFFFD');
  // Lead F1 has no page, so the rule still applies to it: index 188 is 0xBC.
  EXPECT_EQ(unit_of(cp932_to, "\xF1\x40", to.view(), substitutes(1880)), u'\uE0BC');
}

TEST(UserDefinedArea, EbcdicMapsEveryUnitToItsOwnCodeAndBack) {
  TestPages empty;
  const WidePages pages = empty.view();
  std::set<std::string> codes;
  ASSERT_NO_FATAL_FAILURE(
      map_area_and_back(ebcdic_from, ebcdic_to, pages, 4370, codes, UserDefinedArea::by_rule));
  EXPECT_EQ(*codes.begin(), "\x69\x41");
  EXPECT_EQ(*codes.rbegin(), "\x7F\xFE");
  // U+F112 is 0xE000 + 4370, the first unit past the area. The oversized handle size shows that
  // the area itself sets the limit.
  EXPECT_EQ(bytes_of(ebcdic_from, u'\uF112', pages, UserDefinedArea::by_rule,
                     substitutes(0xFFFF)),
            "\xFC\xFC");
  EXPECT_EQ(bytes_of(ebcdic_from, u'\uE000', pages, UserDefinedArea::none, substitutes(4370)),
            "\xFC\xFC");
  EXPECT_EQ(unit_of(ebcdic_to, "\x69\x41", pages, UserDefinedArea::none, substitutes(4370)),
            u'\uFFFD');
}

}  // namespace
