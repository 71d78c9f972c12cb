#pragma once
// What the conversion targets share: the converters they pick from (every table of the
// installation tree by name, then every registry row by its id; the registry's row for
// tables named by the caller stands for itself through the tables), and one conversion call
// with the checks every call must pass.
#include <dirent.h>

#include <algorithm>
#include <string>
#include <vector>

#include "convert/converter.h"
#include "convert/registry.h"
#include "fuzz_input.h"

namespace fuzz {

// The TALVEK installation tree: the caller's, or the build's own.
inline std::string installation_root() {
  setenv("TALVEK", TVU_ROOT_DIR, 0);
  return getenv("TALVEK");
}

struct ConverterChoice {
  std::string label;           // the table name, or the id
  uniconv_Handle* handles[2];  // plain, and stopping at unmapped characters
  int32_t encoding_type;
  // Whether a conversion's output is the same in pieces as whole: the stateful sets close
  // every output in single-byte mode.
  bool stateless() const { return encoding_type != tvu::convert::encoding_ebcdic_stateful; }
  const uniconv_Handle* handle(bool stop_at_unmapped) const { return handles[stop_at_unmapped]; }
};

class Converters {
 public:
  // Made on first use and kept to the end of the process with its handles.
  static const Converters& all() {
    static const Converters* const converters = new Converters;
    return *converters;
  }
  // The first byte of the input picks one; a failed check names it.
  const ConverterChoice& pick(FuzzInput& input) const {
    const ConverterChoice& choice = choices_[input.pick(static_cast<uint32_t>(choices_.size()))];
    context = choice.label.c_str();
    return choice;
  }

 private:
  Converters() {
    const std::string directory = installation_root() + "/charsets/unicode";
    std::vector<std::string> names;
    if (DIR* dir = opendir(directory.c_str())) {
      while (const dirent* entry = readdir(dir)) {
        const std::string file = entry->d_name;
        if (file.size() > 4 && file.compare(file.size() - 4, 4, ".uct") == 0)
          names.push_back(file.substr(0, file.size() - 4));
      }
      closedir(dir);
    }
    std::sort(names.begin(), names.end());
    if (names.empty()) std::fprintf(stderr, "no conversion tables in %s\n", directory.c_str());
    FUZZ_CHECK(!names.empty());
    i18nuni_Request request;
    i18nuni_RequestSetDefaults(&request);
    for (const std::string& name : names) {
      const std::vector<unichar> units(name.begin(), name.end() + 1);
      add(name, [&](uniconv_Handle** h) {
        return uniconv_HandleGetU(tvu::convert::generic_table_id, &request, nullptr,
                                  units.data(), h);
      });
    }
    uint32_t count = 0;
    const tvu::convert::Converter* rows = tvu::convert::registry_rows(&count);
    for (uint32_t i = 0; i < count; ++i) {
      const int32_t id = rows[i].charset_id;
      if (id == tvu::convert::generic_table_id) continue;
      add(std::to_string(id), [id](uniconv_Handle** h) { return uniconv_HandleGet(id, h); });
    }
    // One input byte picks a converter.
    FUZZ_CHECK(choices_.size() <= 256);
  }

  template <class Get>
  void add(const std::string& label, Get get) {
    ConverterChoice choice{label, {nullptr, nullptr}, 0};
    for (uniconv_Handle*& handle : choice.handles) {
      const int32_t result = get(&handle);
      if (result != UNIRC_OK) std::fprintf(stderr, "no handle for %s: %d\n", label.c_str(), result);
      FUZZ_CHECK(result == UNIRC_OK);
    }
    uniconv_SetProperties(choice.handles[1], UNICONV_OPTION_STOP_AT_UNMAPPED);
    FUZZ_CHECK(uniconv_GetEncodingType(choice.handles[0], &choice.encoding_type) == UNIRC_OK);
    choices_.push_back(choice);
  }

  std::vector<ConverterChoice> choices_;
};

// What the conversion targets of one direction read first: the converter, the option bit
// and an output size, mostly small so that every output-full path runs.
struct DirectionChoices {
  const ConverterChoice& converter;
  bool stop_at_unmapped;
  int32_t small;
  const uniconv_Handle* handle() const { return converter.handle(stop_at_unmapped); }
};

inline DirectionChoices read_direction_choices(FuzzInput& input) {
  const ConverterChoice& converter = Converters::all().pick(input);
  const bool stop_at_unmapped = input.flag();
  return {converter, stop_at_unmapped, input.output_size(24, 64)};
}

// One stream conversion's outcome: the output before its terminator, the stop as an offset.
template <class Out>
struct Conversion {
  int32_t result;
  std::vector<Out> output;
  size_t stop;
};

// Converts the terminated `input` with the stream entry point of its direction into an
// output of `size` elements, and checks what every conversion must give: an output within
// its size and terminated, a count that includes the terminator, a stop inside the input
// that agrees with the result.
template <class Out, class In, class Entry>
Conversion<Out> convert(const ConverterChoice& converter, bool stop_at_unmapped, Entry entry,
                        const std::vector<In>& input, int32_t size) {
  GuardedOutput<Out> output(size);
  const In* stop = nullptr;
  int32_t count = -1;
  const int32_t result = entry(converter.handle(stop_at_unmapped), output.data(), output.size(),
                               input.data(), &stop, &count);
  FUZZ_CHECK(output.intact());
  FUZZ_CHECK(count >= 1 && count <= size);
  FUZZ_CHECK(output.data()[count - 1] == 0);
  const size_t end = length_of(input.data());
  FUZZ_CHECK(stop >= input.data() && stop <= input.data() + end);
  const auto at = static_cast<size_t>(stop - input.data());
  switch (result) {
    case UNIRC_OK:
      FUZZ_CHECK(at == end);
      break;
    case UNIRC_CVT_SUBSTITUTED:
      FUZZ_CHECK(stop_at_unmapped ? at < end : at == end);
      break;
    case UNIRC_CVT_OUTPUT_TOO_SMALL:
    case UNIRC_CVT_SUBSTITUTED_AND_SHORT:
      FUZZ_CHECK(at < end);
      break;
    case UNIRC_CVT_BAD_INPUT:
      break;
    case UNIRC_CVT_NO_TABLE:
      FUZZ_CHECK(count == 1 && at == 0);
      break;
    default:
      std::fprintf(stderr, "unexpected result %d\n", result);
      FUZZ_CHECK(false);
  }
  return {result, output.written(count), at};
}

// Whether a conversion stopped because its output was full.
inline bool output_full(int32_t result) {
  return result == UNIRC_CVT_OUTPUT_TOO_SMALL || result == UNIRC_CVT_SUBSTITUTED_AND_SHORT;
}

template <class Unit>
bool starts_with(const std::vector<Unit>& text, const std::vector<Unit>& prefix) {
  return prefix.size() <= text.size() && std::equal(prefix.begin(), prefix.end(), text.begin());
}

// One direction of a converter on a text: the conversion into a small output against the
// conversion into a roomy one (which must not fill): the start of it where `prefix` says the
// family writes so, all of it when the small output did not fill; and the string form against
// the stream form.
template <class Out, class In, class Stream, class String>
void check_direction(const DirectionChoices& choices, Stream stream, String string,
                     const std::vector<In>& text, int32_t roomy, bool prefix) {
  const ConverterChoice& converter = choices.converter;
  const bool stop_at_unmapped = choices.stop_at_unmapped;
  const int32_t small = choices.small;
  const auto whole = convert<Out>(converter, stop_at_unmapped, stream, text, roomy);
  FUZZ_CHECK(!output_full(whole.result));
  const auto part = convert<Out>(converter, stop_at_unmapped, stream, text, small);
  if (prefix) FUZZ_CHECK(starts_with(whole.output, part.output) && part.stop <= whole.stop);
  if (!output_full(part.result)) {
    FUZZ_CHECK(part.result == whole.result);
    FUZZ_CHECK(part.output == whole.output && part.stop == whole.stop);
  }
  GuardedOutput<Out> output(small);
  int32_t count = 0;
  FUZZ_CHECK(string(choices.handle(), output.data(), small, text.data(), &count) ==
             part.result);
  FUZZ_CHECK(output.intact() && output.written(count) == part.output);
}

}  // namespace fuzz
