// talvek-uct-writer: compiles mapping sources (NAME.map) into conversion table files.
//
//   talvek-uct-writer INPUT.map OUTPUT.uct
#include <cstdio>
#include <string>

#include "uct_writer.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s INPUT.map OUTPUT.uct\n", argv[0]);
    return 2;
  }
  std::string error;
  if (!tvu::uct_writer::compile_mapping_source(argv[1], argv[2], error)) {
    std::fprintf(stderr, "talvek-uct-writer: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
