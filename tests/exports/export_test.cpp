// The library exports exactly the functions of its export list, each under its plain and its
// underscore name at one address, and the module-definition file carries all four names.
#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A row of the export list; the argument count serves only to work out the "@" suffix in the
// definition file.
struct ListedExport {
  std::string name;
  int arguments;
};

std::vector<ListedExport> read_export_list() {
  std::ifstream in(TVU_EXPORT_LIST);
  std::vector<ListedExport> result;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    ListedExport e;
    fields >> e.name >> e.arguments;
    result.push_back(e);
  }
  return result;
}

// The names of the defined global symbols in the library's dynamic symbol table.
std::set<std::string> dynamic_exports(const char* path) {
  std::ifstream in(path, std::ios::binary);
  const std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::set<std::string> names;
  if (image.size() < sizeof(Elf64_Ehdr)) return names;
  const auto* header = reinterpret_cast<const Elf64_Ehdr*>(image.data());
  const auto* sections = reinterpret_cast<const Elf64_Shdr*>(image.data() + header->e_shoff);
  for (int i = 0; i < header->e_shnum; ++i) {
    // The dynamic table holds what the loader can resolve; a full symbol table, where present,
    // also names symbols that are not exported.
    if (sections[i].sh_type != SHT_DYNSYM) continue;
    // For a symbol table, sh_link is the index of the section with the strings that st_name points
    // into.
    const char* strings = image.data() + sections[sections[i].sh_link].sh_offset;
    const auto* symbols = reinterpret_cast<const Elf64_Sym*>(image.data() + sections[i].sh_offset);
    const size_t count = sections[i].sh_size / sizeof(Elf64_Sym);
    // Entry 0 of an ELF symbol table is the reserved null symbol.
    for (size_t k = 1; k < count; ++k) {
      const int binding = ELF64_ST_BIND(symbols[k].st_info);
      // An undefined entry is an import, not something the library offers.
      if (symbols[k].st_shndx == SHN_UNDEF) continue;
      if (binding != STB_GLOBAL && binding != STB_WEAK) continue;
      names.insert(strings + symbols[k].st_name);
    }
  }
  return names;
}

TEST(Exports, EveryListedFunctionResolvesUnderBothNamesToOneAddress) {
  void* library = dlopen(TVU_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  const auto listed = read_export_list();
  // With an empty list the loop below would pass without checking anything; a list file that
  // cannot be opened also reads as empty.
  ASSERT_FALSE(listed.empty());
  for (const auto& e : listed) {
    void* plain = dlsym(library, e.name.c_str());
    void* underscore = dlsym(library, ("_" + e.name).c_str());
    // Two failed lookups would compare equal, so null is ruled out separately.
    EXPECT_NE(plain, nullptr) << e.name;
    EXPECT_EQ(plain, underscore) << e.name;
  }
  dlclose(library);
}

TEST(Exports, LibraryExportsNothingElse) {
  std::set<std::string> expected;
  for (const auto& e : read_export_list()) {
    expected.insert(e.name);
    expected.insert("_" + e.name);
  }
  EXPECT_EQ(dynamic_exports(TVU_LIBRARY_FILE), expected);
}

TEST(Exports, DefinitionFileHoldsTheFourNamesOfEachFunction) {
  std::ifstream in(TVU_DEF_FILE);
  std::set<std::string> defined;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string name;
    // The first word of a line counts. Words that are not function names may land in the set too,
    // since the test only looks up the names it needs.
    if (fields >> name) defined.insert(name);
  }
  for (const auto& e : read_export_list()) {
    // Four bytes per argument: a function f with 3 arguments needs f, _f, f@12 and _f@12.
    const std::string bytes = "@" + std::to_string(4 * e.arguments);
    for (const std::string& name : {e.name, "_" + e.name, e.name + bytes, "_" + e.name + bytes})
      EXPECT_TRUE(defined.count(name)) << name;
  }
}

}  // namespace
