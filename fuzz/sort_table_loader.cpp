// The sort-table loader on arbitrary files, and comparison and sort keys over what it
// accepts. Each input becomes a sort table file, in the collate/unicode folder of a
// temporary installation tree (TALVEKTEST) or in a directory given by the request (location
// kind 2), read through a handle by table name (id -2) or by a file-based collation id
// whose row names the file; every page weight of the handle is looked up, two strings are
// compared both ways and their sort keys and group keys built, the handle is freed and the
// cache cleared, so that the next input is loaded afresh.
//
// Input: the use (0: by name, else the file-based ids in order), the location (odd: the
// directory given), the length of the sample text, the sample text (UTF-16), then the file.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "collate/builtin_collations.h"
#include "collate/page_weight.h"
#include "fuzz_input.h"

namespace {

using Units = std::vector<unichar>;
using namespace tvu::collate;

// A sort table of the temporary tree: its name and the id a handle is asked with.
struct TableUse {
  std::string name;
  int32_t collation_id;  // file_template_id: by name
};

std::string temporary_root;
std::vector<TableUse> uses;

std::string tables_folder() { return temporary_root + "/collate/unicode"; }
std::string given_folder() { return temporary_root + "/given"; }

void remove_tree() {
  for (const std::string& folder : {tables_folder(), given_folder()})
    for (const TableUse& use : uses) unlink((folder + "/" + use.name + ".ust").c_str());
  for (const std::string& folder : {tables_folder(), temporary_root + "/collate", given_folder(),
                                    temporary_root})
    rmdir(folder.c_str());
}

Units widened(const std::string& text) { return Units(text.begin(), text.end() + 1); }

int32_t get_handle(const TableUse& use, bool given, unisort_Handle** handle) {
  i18nuni_Request request;
  i18nuni_RequestSetDefaults(&request);
  request.location_kind = given ? 2 : 0;
  const Units directory = widened(given_folder());
  const Units name = widened(use.name);
  return unisort_HandleGetById(use.collation_id, &request, given ? directory.data() : nullptr,
                               use.collation_id == file_template_id ? name.data() : nullptr,
                               handle);
}

// Looks up the weight of every low byte of every page the handle has, so that a page that
// reached outside its block would be read there.
void touch_every_page(const unisort_Handle& handle) {
  uint32_t sum = 0;
  const PageTable& table = *handle.page_table;
  for (int32_t high = 0; high <= table.highest_page; ++high)
    for (uint32_t low = 0; low < 256; ++low)
      sum += unit_weight(handle, static_cast<uint32_t>(high) << 8 | low);
  static volatile uint32_t kept = 0;
  kept = kept + sum;
}

// The sample text, then the first and last unit of each of the handle's first pages, so
// that the comparison meets the file's weights.
Units text_over_pages(const unisort_Handle& handle, const Units& sample) {
  Units text = sample;
  const PageTable& table = *handle.page_table;
  for (uint32_t high = 0, pages = 0;
       static_cast<int32_t>(high) <= table.highest_page && pages < 8; ++high) {
    const Page page = table.pages[high];
    if (page == nullptr) continue;
    ++pages;
    text.push_back(static_cast<unichar>(high << 8 | page[0]));
    text.push_back(static_cast<unichar>(high << 8 | page[1]));
  }
  return text;
}

// Compares the text with its first half and builds both keys: the key size is its length,
// a group key fits its roomy buffer.
void use_handle(const unisort_Handle& handle, const Units& text) {
  const Units first = fuzz::terminated(text);
  const Units second = fuzz::terminated(text, 0, (text.size() + 1) / 2);
  const auto length = [](const Units& s) { return static_cast<int32_t>(s.size() - 1); };
  const int32_t forward =
      unisort_DataCompare(&handle, first.data(), length(first), second.data(), length(second));
  const int32_t backward =
      unisort_DataCompare(&handle, second.data(), length(second), first.data(), length(first));
  FUZZ_CHECK((forward == 2 ? 1 : forward) == -(backward == 2 ? 1 : backward));
  FUZZ_CHECK(unisort_StringCompare(&handle, first.data(), second.data()) == forward);
  for (const Units* s : {&first, &second}) {
    int32_t size = 0;
    FUZZ_CHECK(unisort_SortkeySize(&handle, s->data(), &size) == UNIRC_OK);
    fuzz::GuardedOutput<uint32_t> key(size);
    int32_t key_length = -1;
    FUZZ_CHECK(unisort_SortkeyConstruct(&handle, s->data(), key.data(), size, &key_length) ==
               UNIRC_OK);
    FUZZ_CHECK(key.intact() && key_length == size);
    const int32_t roomy = 3 * size + 2;
    fuzz::GuardedOutput<uint16_t> group(roomy);
    int32_t group_length = -1;
    FUZZ_CHECK(unisort_GroupSortkeyConstruct(&handle, s->data(), group.data(), roomy,
                                             &group_length) == UNIRC_OK);
    FUZZ_CHECK(group.intact() && group_length < roomy);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/tvu_fuzz_sort_tables_XXXXXX";
  FUZZ_CHECK(mkdtemp(pattern) != nullptr);
  temporary_root = pattern;
  for (const std::string& folder : {temporary_root + "/collate", tables_folder(), given_folder()})
    FUZZ_CHECK(mkdir(folder.c_str(), 0700) == 0);
  setenv("TALVEKTEST", temporary_root.c_str(), 1);
  atexit(remove_tree);

  uses.push_back({"fuzzed", file_template_id});
  for (int32_t id = 0; id <= 300; ++id) {
    const CollationRow* row = find_collation_row(id);
    if (row != nullptr && row->id == id && row->built_in == 0)
      uses.push_back({row->file_name, id});
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput input(data, size);
  const TableUse& use = uses[input.pick(static_cast<uint32_t>(uses.size()))];
  fuzz::context = use.name.c_str();
  const bool given = input.flag();
  Units sample(input.pick(32));
  for (unichar& u : sample) u = static_cast<unichar>(input.byte() << 8 | input.byte());
  const std::vector<char> file = input.rest<char>();

  const std::string path = (given ? given_folder() : tables_folder()) + "/" + use.name + ".ust";
  fuzz::write_file(path, file);

  unisort_Handle* handle = nullptr;
  const int32_t got = get_handle(use, given, &handle);
  FUZZ_CHECK(got == UNIRC_OK || got == UNIRC_BAD_FILE_FORMAT || got == UNIRC_FILE_TOO_SHORT);
  FUZZ_CHECK((got == UNIRC_OK) == (handle != nullptr));
  if (handle != nullptr) {
    FUZZ_CHECK(handle->collation_id == use.collation_id);
    touch_every_page(*handle);
    use_handle(*handle, text_over_pages(*handle, sample));
    FUZZ_CHECK(unisort_HandleFree(handle) == UNIRC_OK);
  }
  FUZZ_CHECK(unisort_SrtCacheClear() == UNIRC_OK);
  unlink(path.c_str());
  return 0;
}
