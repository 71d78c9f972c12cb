// talvek-ust-writer: compiles sort table sources (NAME.src) into sort table files and
// prints sort table files back as sources.
//
//   talvek-ust-writer INPUT.src OUTPUT.ust
//   talvek-ust-writer --dump INPUT.ust [OUTPUT.src]     (to standard output without OUTPUT)
//
// "page HH from default" pages start from the library's default weights.
#include "collate/generated/collation_tables.h"
#include "ust_file.h"
#include "writer_command.h"

int main(int argc, char** argv) {
  return tvu::writer_common::run_writer(
      argc, argv,
      {"talvek-ust-writer", "src", "ust",
       [](const std::string& source, const std::string& table, std::string& error) {
         return tvu::ust_writer::compile_sort_source(
             source, table, tvu::collate::generated::default_pages, error);
       },
       tvu::ust_writer::dump_sort_table});
}
