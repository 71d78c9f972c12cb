// East Asian and EBCDIC converters beside ICU and glibc iconv, both directions, on about
// 1 MB of text that every converter of the case holds without substitution.
#include <benchmark/benchmark.h>
#include <iconv.h>
#include <unicode/ucnv.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sample_text.h"
#include "talvekuni.h"

namespace {

// Times encoding from UTF-16 and decoding back for a table of character sets. input_of prepares a
// case on first use: it drops the units that the library or ICU cannot encode, encodes the rest
// through the library and caches units, bytes and handle under the character set id. The six runs
// of a case therefore share one text, and the decoders read bytes the library wrote. register_all
// crosses the table with the six run functions during static initialisation, while texts are built
// only when a run asks for them.
enum class Text { japanese, chinese, hangul, latin, mixed_japanese };

struct Case {
  // Becomes the tail of the benchmark name: character set, then text.
  const char* name;
  // Also the key of the cache in input_of, so two rows with the same id would share the text of
  // whichever ran first.
  int32_t charset_id;
  const char* icu_name;
  const char* iconv_name;
  Text text;
};

const Case cases[] = {
    {"cp932/japanese", 932, "ibm-943_P15A-2003", "CP932", Text::japanese},
    {"cp932ms/japanese", 11, "windows-31j", "CP932", Text::japanese},
    {"euc_jp/japanese", 7, "ibm-33722_P12A_P12A-2009_U2", "EUC-JP", Text::japanese},
    {"sjis/japanese", 6, "ibm-943_P15A-2003", "SHIFT_JIS", Text::japanese},
    {"euc_tw/chinese", 9, "ibm-964", "EUC-TW", Text::chinese},
    {"cp936/chinese", 936, "windows-936-2000", "CP936", Text::chinese},
    {"gb18030/chinese", 48, "gb18030", "GB18030", Text::chinese},
    {"cp950/chinese", 950, "windows-950-2000", "BIG5", Text::chinese},
    {"cp949/hangul", 949, "windows-949-2000", "CP949", Text::hangul},
    {"ibm1047/latin", 1047, "ibm-1047", "IBM1047", Text::latin},
    {"ibm930/mixed", 930, "ibm-930", "IBM930", Text::mixed_japanese},
    {"ibm939/mixed", 939, "ibm-939", "IBM939", Text::mixed_japanese},
};

std::vector<uint16_t> sample_of(Text text) {
  switch (text) {
    case Text::japanese: return bench::sample_utf16(bench::Sample::japanese);
    case Text::chinese: return bench::sample_utf16(bench::Sample::chinese);
    case Text::hangul: return bench::sample_utf16(bench::Sample::hangul);
    case Text::latin: return bench::sample_utf16(bench::Sample::latin);
    case Text::mixed_japanese: {
      // Runs of Japanese between runs of ASCII, as in mixed EBCDIC records.
      const auto japanese = bench::sample_utf16(bench::Sample::japanese, bench::sample_bytes / 2);
      const auto ascii = bench::sample_utf16(bench::Sample::ascii, bench::sample_bytes / 4);
      std::vector<uint16_t> mixed;
      // Takes 12 units from each text in turn and stops when either has no full run left. With 30
      // Japanese and 40 ASCII units it makes two rounds, 48 units in all, and drops the rest.
      for (size_t j = 0, a = 0; j + 12 <= japanese.size() && a + 12 <= ascii.size();
           j += 12, a += 12) {
        // In the mixed EBCDIC sets each change between double-byte and single-byte text costs a
        // shift byte, so the run length decides how often the converters switch state.
        mixed.insert(mixed.end(), japanese.begin() + static_cast<ptrdiff_t>(j),
                     japanese.begin() + static_cast<ptrdiff_t>(j + 12));
        mixed.insert(mixed.end(), ascii.begin() + static_cast<ptrdiff_t>(a),
                     ascii.begin() + static_cast<ptrdiff_t>(a + 12));
      }
      return mixed;
    }
  }
  // Reached only by a value outside the enumerators.
  return {};
}

// The case's text (units the converters all hold), NUL-terminated, and its bytes.
struct Input {
  // Belongs to the cache and stays open for later runs, so a run must not free it. Null means the
  // character set could not be opened.
  uniconv_Handle* handle = nullptr;
  std::vector<uint16_t> units;  // with a terminating 0
  std::string bytes;
  // Says that preparation was attempted, not that it succeeded.
  bool ready = false;
};

// Relies on the stop callback set by input_of: with ICU's default callback an unmapped unit would
// be replaced and reported as a success. Half of a surrogate pair fails on its own, so characters
// beyond the BMP do not pass.
bool icu_holds(UConverter* icu, uint16_t unit) {
  UErrorCode error = U_ZERO_ERROR;
  char out[16];
  const UChar in[1] = {static_cast<UChar>(unit)};
  // Clears what an earlier rejected unit may have left in the converter.
  ucnv_reset(icu);
  ucnv_fromUChars(icu, out, sizeof out, in, 1, &error);
  return U_SUCCESS(error) && error != U_USING_DEFAULT_WARNING;
}

Input& input_of(const Case& c) {
  static std::map<int32_t, Input> inputs;
  // References into a std::map stay valid when other entries are added, so callers may keep the
  // result.
  Input& input = inputs[c.charset_id];
  if (input.ready) return input;
  // Set before anything can fail, so a character set that does not open is not tried again on each
  // call.
  input.ready = true;
  if (uniconv_HandleGet(c.charset_id, &input.handle) != UNIRC_OK) return input;
  // Makes an unmapped unit show in the return code, which the probes below test.
  uniconv_SetProperties(input.handle, UNICONV_OPTION_STOP_AT_UNMAPPED);
  UErrorCode error = U_ZERO_ERROR;
  UConverter* icu = ucnv_open(c.icu_name, &error);
  // Without an ICU converter the library alone decides which units stay.
  if (U_SUCCESS(error)) {
    ucnv_setFromUCallBack(icu, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
  }
  // Remembers the verdict for each distinct unit. The text repeats its characters, so far fewer
  // probes than units are needed.
  std::map<uint16_t, bool> holds;
  for (uint16_t unit : sample_of(c.text)) {
    auto found = holds.find(unit);
    if (found == holds.end()) {
      const uint16_t one[2] = {unit, 0};
      char out[16];
      int32_t count = 0;
      bool ok = uniconv_unistrToS(input.handle, out, sizeof out, one, &count) == UNIRC_OK;
      // A unit stays only if both sides encode it, which keeps replacement characters out of their
      // runs.
      if (icu != nullptr) ok = ok && icu_holds(icu, unit);
      found = holds.emplace(unit, ok).first;
    }
    if (found->second) input.units.push_back(unit);
  }
  if (icu != nullptr) ucnv_close(icu);
  // Puts the options back before the full encoding and the timed runs, which share this handle.
  uniconv_SetProperties(input.handle, 0);
  input.units.push_back(0);
  // Four bytes per unit covers the longest codes of EUC-TW and GB18030; the 16 spare bytes take
  // the terminator and shift bytes.
  std::string out(input.units.size() * 4 + 16, '\0');
  int32_t count = 0;
  uniconv_unistrToS(input.handle, out.data(), static_cast<int32_t>(out.size()),
                    input.units.data(), &count);
  // count includes the terminator: a count of 5 keeps 4 bytes.
  input.bytes.assign(out.data(), static_cast<size_t>(count > 0 ? count - 1 : 0));
  return input;
}

void set_bytes(benchmark::State& state, size_t bytes_per_iteration) {
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes_per_iteration));
}

// Takes off the terminator that input_of appends: three units and the 0 make 6 bytes.
size_t unit_bytes(const Input& input) { return (input.units.size() - 1) * 2; }

void ours_encode(benchmark::State& state, const Case& c) {
  // The benchmark library may call this function several times while it looks for an iteration
  // count; the cache keeps the text from being rebuilt, and the lookup stays outside the timed
  // loop.
  Input& input = input_of(c);
  if (input.handle == nullptr) return state.SkipWithError("no handle");
  // The encoded size is already known, so the buffer needs only a little spare room for the
  // terminator.
  std::string out(input.bytes.size() + 16, '\0');
  for (auto _ : state) {
    int32_t count = 0;
    uniconv_unistrToS(input.handle, out.data(), static_cast<int32_t>(out.size()),
                      input.units.data(), &count);
    benchmark::DoNotOptimize(out.data());
  }
  set_bytes(state, unit_bytes(input));
}

void ours_decode(benchmark::State& state, const Case& c) {
  Input& input = input_of(c);
  if (input.handle == nullptr) return state.SkipWithError("no handle");
  // Sized in units, from the text the bytes were made from.
  std::vector<uint16_t> out(input.units.size() + 16);
  for (auto _ : state) {
    int32_t count = 0;
    uniconv_unistrFromS(input.handle, out.data(), static_cast<int32_t>(out.size()),
                        input.bytes.c_str(), &count);
    benchmark::DoNotOptimize(out.data());
  }
  set_bytes(state, input.bytes.size());
}

void icu_encode(benchmark::State& state, const Case& c) {
  Input& input = input_of(c);
  UErrorCode error = U_ZERO_ERROR;
  UConverter* icu = ucnv_open(c.icu_name, &error);
  if (U_FAILURE(error)) return state.SkipWithError("no ICU converter");
  std::string out(input.bytes.size() + 16, '\0');
  const auto* units = reinterpret_cast<const UChar*>(input.units.data());
  const auto length = static_cast<int32_t>(input.units.size() - 1);
  for (auto _ : state) {
    // A failure left in error would make each later ICU call return without converting.
    error = U_ZERO_ERROR;
    ucnv_fromUChars(icu, out.data(), static_cast<int32_t>(out.size()), units, length, &error);
    benchmark::DoNotOptimize(out.data());
  }
  ucnv_close(icu);
  set_bytes(state, unit_bytes(input));
}

void icu_decode(benchmark::State& state, const Case& c) {
  Input& input = input_of(c);
  UErrorCode error = U_ZERO_ERROR;
  UConverter* icu = ucnv_open(c.icu_name, &error);
  if (U_FAILURE(error)) return state.SkipWithError("no ICU converter");
  std::vector<UChar> out(input.units.size() + 16);
  for (auto _ : state) {
    error = U_ZERO_ERROR;
    ucnv_toUChars(icu, out.data(), static_cast<int32_t>(out.size()), input.bytes.data(),
                  static_cast<int32_t>(input.bytes.size()), &error);
    benchmark::DoNotOptimize(out.data());
  }
  ucnv_close(icu);
  set_bytes(state, input.bytes.size());
}

// Serves both directions. size is the source length in bytes and is also what the throughput
// counts; out_size is in bytes too.
void iconv_run(benchmark::State& state, const char* to, const char* from, const char* source,
               size_t size, size_t out_size) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return state.SkipWithError("no iconv converter");
  std::string out(out_size, '\0');
  for (auto _ : state) {
    // Returns the descriptor to its initial shift state. A stateful set such as IBM930 could
    // otherwise start a pass in the double-byte mode the last one ended in.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // iconv moves these pointers and counts, so they are set afresh for each pass.
    char* in = const_cast<char*>(source);
    size_t in_left = size;
    char* op = out.data();
    size_t out_left = out.size();
    iconv(cd, &in, &in_left, &op, &out_left);
    benchmark::DoNotOptimize(out.data());
  }
  iconv_close(cd);
  set_bytes(state, size);
}

void iconv_encode(benchmark::State& state, const Case& c) {
  Input& input = input_of(c);
  // UTF-16LE matches the units in memory on a little-endian machine and involves no byte order
  // mark.
  iconv_run(state, c.iconv_name, "UTF-16LE", reinterpret_cast<const char*>(input.units.data()),
            unit_bytes(input), input.bytes.size() + 16);
}

void iconv_decode(benchmark::State& state, const Case& c) {
  Input& input = input_of(c);
  // The buffer is measured in bytes here, hence two for each unit.
  iconv_run(state, "UTF-16LE", c.iconv_name, input.bytes.data(), input.bytes.size(),
            input.units.size() * 2 + 16);
}

bool register_all() {
  // The installation tree of the build, unless the caller names another.
  setenv("TALVEK", TVU_ROOT_DIR, 0);
  using Run = void (*)(benchmark::State&, const Case&);
  // Both directions of each implementation; all six functions share one signature so that a single
  // loop can register them.
  const struct {
    const char* impl;
    const char* direction;
    Run run;
  } runs[] = {{"ours", "encode", ours_encode},   {"icu", "encode", icu_encode},
              {"iconv", "encode", iconv_encode}, {"ours", "decode", ours_decode},
              {"icu", "decode", icu_decode},     {"iconv", "decode", iconv_decode}};
  for (const Case& c : cases)
    for (const auto& r : runs) {
      // Gives names such as "ours/encode/cp932/japanese", so a filter can pick an implementation,
      // a direction or a character set.
      const std::string name = std::string(r.impl) + "/" + r.direction + "/" + c.name;
      benchmark::RegisterBenchmark(name.c_str(), r.run, c)->Unit(benchmark::kMicrosecond);
    }
  return true;
}

// Initialising this constant runs the registration before main. The table of cases stands earlier
// in the file and is therefore ready.
const bool registered = register_all();

}  // namespace
