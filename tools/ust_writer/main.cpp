// talvek-ust-writer: compiles sort table sources (NAME.src) into sort table files and
// prints sort table files back as sources.
//
//   talvek-ust-writer INPUT.src OUTPUT.ust
//   talvek-ust-writer --dump INPUT.ust [OUTPUT.src]     (to standard output without OUTPUT)
//
// "page HH from default" pages start from the library's default weights.
#include <cstdio>
#include <string>
#include <vector>

#include "collate/generated/collation_tables.h"
#include "table_files.h"
#include "ust_file.h"

namespace {

int fail(const std::string& error) {
  std::fprintf(stderr, "talvek-ust-writer: %s\n", error.c_str());
  return 1;
}

int dump(const std::string& table_path, const char* source_path) {
  std::string text, error;
  if (!tvu::ust_writer::dump_sort_table(table_path, text, error)) return fail(error);
  if (source_path == nullptr) {
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : fail("cannot write the standard output");
  }
  if (!tvu::writer_common::write_file_atomically(
          source_path, std::vector<uint8_t>(text.begin(), text.end()), error))
    return fail(error);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string first = argc > 1 ? argv[1] : "";
  if (first == "--dump" && (argc == 3 || argc == 4))
    return dump(argv[2], argc == 4 ? argv[3] : nullptr);
  if (argc != 3 || first.starts_with("--")) {
    std::fprintf(stderr,
                 "usage: %s INPUT.src OUTPUT.ust\n       %s --dump INPUT.ust [OUTPUT.src]\n",
                 argv[0], argv[0]);
    return 2;
  }
  std::string error;
  if (!tvu::ust_writer::compile_sort_source(argv[1], argv[2],
                                            tvu::collate::generated::default_pages, error))
    return fail(error);
  return 0;
}
