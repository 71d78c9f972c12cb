// Message composition from arbitrary templates and argument lists, and the argument-list
// functions on arbitrary records. Input: an output size, a count of arguments, the arguments'
// units (each up to its 0), then the template.
#include "fuzz_input.h"

namespace {

// A record of arbitrary words: the functions must refuse it or keep to its nine words.
void check_raw_record(fuzz::FuzzInput& input) {
  i18nargs_List list;
  std::memset(&list, 0, sizeof list);
  if (input.flag()) list.tag = I18NARGS_TAG;
  list.last_index = static_cast<int32_t>(input.pick(12)) - 2;  // -2..9
  const auto n = static_cast<int32_t>(input.pick(12)) - 1;
  const int32_t count = i18nargs_arg_count(&list);
  FUZZ_CHECK(count >= 0 && count <= I18NARGS_MAX_ARGS);
  const bool trusted = list.tag == I18NARGS_TAG && list.last_index >= -1 &&
                       list.last_index < I18NARGS_MAX_ARGS;
  FUZZ_CHECK(trusted || count == 0);
  (void)i18nargs_get_arg(&list, n);
  (void)i18nargs_replace_arg(&list, n, 1);
  (void)i18nargs_delete_arg(&list, n);
  const int32_t added = i18nargs_add_arg(&list, 2);
  FUZZ_CHECK(added >= 0 && added <= I18NARGS_MAX_ARGS);
  FUZZ_CHECK(list.last_index >= -2 && list.last_index <= 9);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput input(data, size);
  check_raw_record(input);
  const int32_t output_size = input.output_size(64, 1024) - 1;  // 0..63, sometimes 1023
  const uint32_t argument_count = input.pick(I18NARGS_MAX_ARGS + 1);
  const std::vector<unichar> units = input.rest<unichar>();

  // The arguments are the first texts of the input up to each 0, the template what is left.
  std::vector<std::vector<unichar>> arguments;
  size_t at = 0;
  while (arguments.size() < argument_count && at < units.size()) {
    arguments.push_back(fuzz::terminated(units, at));
    at += arguments.back().size();
  }
  const std::vector<unichar> template_text = fuzz::terminated(units, at);

  i18nargs_List list;
  FUZZ_CHECK(i18nargs_init(&list) == UNIRC_OK);
  for (const std::vector<unichar>& argument : arguments)
    if (argument.size() > 1)
      (void)i18nargs_add_arg(&list, reinterpret_cast<uintptr_t>(argument.data()));

  fuzz::GuardedOutput<unichar> output(output_size);
  const int32_t result = i18nstrb_Compose(output.data(), static_cast<uint32_t>(output_size),
                                          template_text.data(), &list);
  FUZZ_CHECK(output.intact());
  if (output_size == 0) {
    FUZZ_CHECK(result == UNIRC_BAD_BUFFER);
    return 0;
  }
  FUZZ_CHECK(result == UNIRC_OK || result == UNIRC_BUFFER_TOO_SMALL);
  // Whatever fitted is terminated inside the output.
  size_t written = 0;
  while (written < static_cast<size_t>(output_size) && output.data()[written] != 0) ++written;
  FUZZ_CHECK(written < static_cast<size_t>(output_size));
  return 0;
}
