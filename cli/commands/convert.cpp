// talvek-uni convert: files from one character set to another, like iconv.
#include <sys/stat.h>

#include <cstdio>

#include "arguments.h"
#include "commands.h"
#include "failure.h"
#include "stream_conversion.h"

namespace talvek_uni {
namespace {

// A 0 in the second place means that the option has no short form. Options marked true carry a
// value, read with value(); the others are only tested with has().
constexpr OptionRule options[] = {
    {"from", 'f', true},  {"to", 't', true},      {"output", 'o', true},
    {"strict", 0, false}, {"fallback", 0, false},
};

// Writing to one of the inputs would cut it before it is read.
void refuse_output_among_inputs(const std::optional<std::string>& output,
                                const std::vector<std::string>& inputs) {
  // An output that can't be examined, usually because it does not exist yet, can't be one of the
  // inputs, and the standard output is not checked.
  struct stat target {};
  if (!output || ::stat(output->c_str(), &target) != 0) return;
  for (const std::string& input : inputs) {
    // Device and inode are compared rather than the paths, so the same file is found under another
    // spelling, such as a.txt and ./a.txt, or through a symbolic or hard link. An input that can't
    // be examined is passed over here and left for the opening of the file to deal with.
    struct stat source {};
    if (input != "-" && ::stat(input.c_str(), &source) == 0 && source.st_dev == target.st_dev &&
        source.st_ino == target.st_ino)
      fail_usage("the output " + *output + " is the input " + input);
  }
}

int run(const std::vector<std::string>& arguments) {
  const ParsedArguments parsed = parse_arguments(arguments, options);
  const std::optional<std::string> from = parsed.value("from");
  const std::optional<std::string> to = parsed.value("to");
  if (!from || !to) fail_usage("both -f FROM and -t TO are needed");
  // The settings are filled by position: source, target, strict, fallback. Both names are looked
  // up here, before the output is opened.
  ConversionSettings settings{charset_named(*from), charset_named(*to), parsed.has("strict"),
                              parsed.has("fallback")};
  std::vector<std::string> inputs = parsed.operands();
  if (inputs.empty()) inputs.push_back("-");
  // Has to stay ahead of the OutputFile below, whose opening is what the check guards against.
  refuse_output_among_inputs(parsed.value("output"), inputs);
  OutputFile output(parsed.value("output"));
  // One conversion serves all the inputs, so they are treated as a single stream and its state
  // carries over from one file to the next. A new object for each file would lose that state at
  // the file boundary.
  StreamConversion conversion(settings, output);
  for (const std::string& path : inputs) {
    InputFile input(path);
    // True means that something in this input was substituted. The note goes to the standard error
    // so that it can't mix with converted text on the standard output, and the exit status stays
    // that of success.
    if (conversion.convert(input))
      std::fprintf(stderr,
                   "talvek-uni: convert: note: %s: characters that could not be converted were "
                   "substituted (--strict stops at the first)\n",
                   input.name().c_str());
  }
  // Called once, after the last input, because only then is it known that no more bytes follow. It
  // must come before close(), while the output can still take what the conversion has left to
  // write.
  conversion.finish();
  output.close();
  return exit_success;
}

}  // namespace

const Command convert_command{
    "convert", "convert text from one character set to another",
    "usage: talvek-uni convert -f FROM -t TO [-o OUT] [--strict] [--fallback] [FILE...]\n"
    "\n"
    "Converts the FILEs (the standard input without one, or for '-') from the character set\n"
    "FROM to TO and writes the result to OUT (the standard output without -o). Any size of\n"
    "input converts in the same small memory: the text is read in pieces of 256 KiB, and a\n"
    "character or shift state that a piece boundary cuts goes on with the next piece.\n"
    "\n"
    "FROM and TO are names of 'talvek-uni charsets': the library's own names (cp1252,\n"
    "IBM037, Shift_JIS, windows-31j), IANA names and aliases (ISO-8859-2, latin1, Big5,\n"
    "GB18030, US-ASCII), table names (sjis, iso88592), a library id (1047), UTF-8, UTF-16,\n"
    "UTF-16LE, UTF-16BE, UTF-32, UTF-32LE, UTF-32BE (UTF-16 and UTF-32 read the byte order\n"
    "from a byte-order mark, big-endian without one, and write a mark and little-endian),\n"
    "or a table file of the installation tree that no name selects (read as a single-byte\n"
    "set).\n"
    "\n"
    "options:\n"
    "  -f, --from FROM   the character set of the input\n"
    "  -t, --to TO       the character set of the output\n"
    "  -o, --output OUT  write to the file OUT\n"
    "  --strict          stop at the first character that is ill-formed in FROM or has no\n"
    "                    mapping in TO, and report its byte offset in the input and its\n"
    "                    bytes (exit status 1); the output holds everything before it\n"
    "  --fallback        write a character that TO lacks as its Latin-1 or ASCII look-alike\n"
    "                    (e' for e acute, ae for a with diaeresis, (C) for the copyright\n"
    "                    sign), where the fallback conversion has one\n"
    "\n"
    "Without --strict, what cannot be converted is substituted: a byte sequence that is\n"
    "ill-formed becomes U+FFFD, a character that TO lacks becomes its substitution\n"
    "character (0x1A, 0x3F in EBCDIC), and a note says so on the standard error.\n"
    "A progress bar is drawn on the standard error for inputs over 4 MiB when it is a\n"
    "terminal.\n",
    run};

}  // namespace talvek_uni
