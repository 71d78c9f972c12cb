// The conversion-table loader on arbitrary files, and the converters over what it accepts.
// Each input becomes a table file of a temporary installation tree (TALVEKTEST), read
// through a handle by table name or by the id of a table-driven converter (so that every
// family's routines run over the loaded pages); the handle converts a little both ways, is
// freed, and the cache is cleared so that the next input is loaded afresh.
//
// Input: the converter (0: by table name), the option bit, an output size, the length of the
// sample text, the sample text, then the file.
#include <sys/stat.h>
#include <unistd.h>

#include "convert/table_names.h"
#include "converters.h"

namespace {

// A table of the temporary tree: its name and how a handle is asked for it.
struct TableUse {
  std::string name;
  int32_t charset_id;  // generic_table_id: by name
};

std::string temporary_root;
std::vector<TableUse> uses;

void remove_tree() {
  for (const TableUse& use : uses)
    unlink((temporary_root + "/charsets/unicode/" + use.name + ".uct").c_str());
  rmdir((temporary_root + "/charsets/unicode").c_str());
  rmdir((temporary_root + "/charsets").c_str());
  rmdir(temporary_root.c_str());
}

int32_t get_handle(const TableUse& use, uniconv_Handle** handle) {
  if (use.charset_id != tvu::convert::generic_table_id)
    return uniconv_HandleGet(use.charset_id, handle);
  i18nuni_Request request;
  i18nuni_RequestSetDefaults(&request);
  const std::vector<unichar> name(use.name.begin(), use.name.end() + 1);
  return uniconv_HandleGetU(use.charset_id, &request, nullptr, name.data(), handle);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/tvu_fuzz_tables_XXXXXX";
  FUZZ_CHECK(mkdtemp(pattern) != nullptr);
  temporary_root = pattern;
  FUZZ_CHECK(mkdir((temporary_root + "/charsets").c_str(), 0700) == 0);
  FUZZ_CHECK(mkdir((temporary_root + "/charsets/unicode").c_str(), 0700) == 0);
  setenv("TALVEKTEST", temporary_root.c_str(), 1);
  atexit(remove_tree);

  uses.push_back({"fuzzed", tvu::convert::generic_table_id});
  uint32_t count = 0;
  const tvu::convert::Converter* rows = tvu::convert::registry_rows(&count);
  for (uint32_t i = 0; i < count; ++i) {
    char name[tvu::convert::table_name_bytes];
    if (rows[i].built_in == 0 && tvu::convert::table_name_of(rows[i].charset_id, name))
      uses.push_back({name, rows[i].charset_id});
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput input(data, size);
  const TableUse& use = uses[input.pick(static_cast<uint32_t>(uses.size()))];
  fuzz::context = use.name.c_str();
  const bool stop_at_unmapped = input.flag();
  const int32_t small = input.output_size(16, 64);
  std::vector<char> sample(input.pick(64));
  for (char& c : sample) c = static_cast<char>(input.byte());
  const std::vector<char> file = input.rest<char>();

  const std::string path = temporary_root + "/charsets/unicode/" + use.name + ".uct";
  fuzz::write_file(path, file);

  uniconv_Handle* handle = nullptr;
  const int32_t got = get_handle(use, &handle);
  FUZZ_CHECK(got == UNIRC_OK || got == UNIRC_BAD_FILE_FORMAT || got == UNIRC_FILE_TOO_SHORT);
  FUZZ_CHECK((got == UNIRC_OK) == (handle != nullptr));
  if (handle != nullptr) {
    if (stop_at_unmapped) uniconv_SetProperties(handle, UNICONV_OPTION_STOP_AT_UNMAPPED);
    fuzz::ConverterChoice converter{use.name, {handle, handle}, 0};
    FUZZ_CHECK(uniconv_GetEncodingType(handle, &converter.encoding_type) == UNIRC_OK);
    int32_t factor = 0;
    FUZZ_CHECK(uniconv_GetExpansionFactor(handle, &factor) == UNIRC_OK);

    const std::vector<char> bytes = fuzz::terminated(sample);
    for (const int32_t n : {small, static_cast<int32_t>(bytes.size())})
      fuzz::convert<unichar>(converter, stop_at_unmapped, uniconv_unistreamFromS, bytes, n);
    fuzz::FuzzInput as_units(reinterpret_cast<const uint8_t*>(sample.data()), sample.size());
    const std::vector<unichar> units = fuzz::terminated(as_units.rest<unichar>());
    for (const int32_t n : {small, static_cast<int32_t>(4 * units.size())})
      fuzz::convert<char>(converter, stop_at_unmapped, uniconv_unistreamToS, units, n);
    FUZZ_CHECK(uniconv_HandleFree(handle) == UNIRC_OK);
  }
  FUZZ_CHECK(uniconv_CvtCacheClear() == UNIRC_OK);
  return 0;
}
