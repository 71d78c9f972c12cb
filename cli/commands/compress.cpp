// talvek-uni compress and expand: text in the RCSU or the compact form and back.
#include <vector>

#include "arguments.h"
#include "commands.h"
#include "failure.h"
#include "file_io.h"
#include "unicode_text.h"

namespace talvek_uni {
namespace {

// Shared by both directions: the output file is the one option they take.
constexpr OptionRule options[] = {{"output", 'o', true}};

enum class Format { rcsu, compact };

// Takes operand 0 as the format and leaves the others to read_inputs, so it runs first and
// guarantees that operand 0 exists. It relies on fail_usage not returning, since the last path has
// no value to give.
Format format_named(const ParsedArguments& parsed, const char* command) {
  if (parsed.operands().empty()) fail_usage(std::string(command) + " rcsu|compact is needed");
  const std::string& name = parsed.operands()[0];
  if (name == "rcsu") return Format::rcsu;
  if (name == "compact") return Format::compact;
  fail_usage("unknown format '" + name + "' (rcsu or compact)");
}

// The inputs after the format, one after the other.
std::string read_inputs(const ParsedArguments& parsed) {
  // The bytes are joined before anything decodes them, so a character or a unit split between two
  // files is whole again in the result.
  std::vector<std::string> paths(parsed.operands().begin() + 1, parsed.operands().end());
  if (paths.empty()) paths.push_back("-");
  std::string all;
  for (const std::string& path : paths) {
    InputFile input(path);
    all += input.read_all();
  }
  return all;
}

// Writes the low byte first whatever the byte order of the machine: the unit 0x0141 becomes the
// bytes 41 01.
std::string bytes_of_units(const unichar* units, size_t count) {
  std::string bytes;
  for (size_t i = 0; i < count; ++i) {
    bytes.push_back(static_cast<char>(units[i] & 0xFF));
    bytes.push_back(static_cast<char>(units[i] >> 8));
  }
  return bytes;
}

std::string compress(Format format, const Units& text) {
  if (format == Format::rcsu) {
    // Two bytes for each unit and four more; the added four also keep the buffer from being empty
    // for an empty text.
    std::vector<uint8_t> out(2 * text.size() + 4);
    const unichar* stop = nullptr;
    const int32_t written =
        unircsu_dataCompress(out.data(), static_cast<int32_t>(out.size()), text.data(),
                             static_cast<int32_t>(text.size()), &stop);
    // A negative result is an error code, and the distance from the start to stop is the offset in
    // the report. The scheme tells fail_library which family of codes the number belongs to.
    if (written < 0)
      fail_library("character " + std::to_string(stop - text.data()) + " of the text", written,
                   CodeScheme::rcsu);
    return std::string(out.begin(), out.begin() + written);
  }
  // unicmprs_strCompress gets no length, so a 0 inside the text would end it early and silently
  // drop the rest.
  if (text.find(unichar{0}) != Units::npos)
    fail_input("the compact form works on terminated strings: the text holds U+0000");
  // One unit more than the text, for the closing 0. The count returned includes that 0, which is
  // why one is taken off before the bytes are written.
  std::vector<unichar> out(text.size() + 1);
  const unichar* stop = nullptr;
  const int32_t written =
      unicmprs_strCompress(out.data(), static_cast<int32_t>(out.size()), text.c_str(), &stop);
  if (written < 0)
    fail_library("character " + std::to_string(stop - text.c_str()) + " of the text", written,
                 CodeScheme::compact);
  return bytes_of_units(out.data(), static_cast<size_t>(written) - 1);
}

Units expand(Format format, const std::string& bytes) {
  if (format == Format::rcsu) {
    // One unit for each input byte; the extra one keeps the buffer from being empty when there is
    // no input.
    std::vector<unichar> out(bytes.size() + 1);
    const uint8_t* in = reinterpret_cast<const uint8_t*>(bytes.data());
    const uint8_t* stop = nullptr;
    const int32_t written = unircsu_dataExpand(out.data(), static_cast<int32_t>(out.size()), in,
                                               static_cast<int32_t>(bytes.size()), &stop);
    if (written < 0)
      fail_library("byte " + std::to_string(stop - in) + " of the compressed text", written,
                   CodeScheme::rcsu);
    // This count has no closing 0 in it, unlike that of the compact form below, so it is used as
    // it is.
    return Units(out.data(), static_cast<size_t>(written));
  }
  if (bytes.size() % 2 != 0) fail_input("the compact form is UTF-16LE: an odd number of bytes");
  Units in;
  // The casts to uint8_t keep a byte of 0x80 or more from being sign-extended into the high half:
  // C3 00 gives 0x00C3. This undoes bytes_of_units.
  for (size_t i = 0; i < bytes.size(); i += 2)
    in.push_back(static_cast<unichar>(static_cast<uint8_t>(bytes[i]) |
                                      static_cast<uint8_t>(bytes[i + 1]) << 8));
  if (in.find(unichar{0}) != Units::npos)
    fail_input("the compact form is a terminated string: the input holds U+0000");
  // The expanded size can't be told from the input size, since a run holds two characters to a
  // unit, so the library is asked for it first. The added unit is for the closing 0.
  std::vector<unichar> out(static_cast<size_t>(unicmprs_strLength(in.c_str())) + 1);
  const unichar* stop = nullptr;
  const int32_t written =
      unicmprs_strExpand(out.data(), static_cast<int32_t>(out.size()), in.c_str(), &stop);
  if (written < 0)
    fail_library("unit " + std::to_string(stop - in.c_str()) + " of the compacted text", written,
                 CodeScheme::compact);
  return Units(out.data(), static_cast<size_t>(written) - 1);
}

// The callers have the whole result before OUT is opened here, so input that fails leaves an
// existing OUT as it was, and OUT may even be one of the inputs.
void write_out(const ParsedArguments& parsed, const std::string& bytes) {
  OutputFile output(parsed.value("output"));
  output.write(bytes.data(), bytes.size());
  output.close();
}

int run_compress(const std::vector<std::string>& arguments) {
  const ParsedArguments parsed = parse_arguments(arguments, options);
  const Format format = format_named(parsed, "compress");
  // The format is settled before any input is read, so a wrong name fails at once instead of
  // waiting for the standard input.
  write_out(parsed, compress(format, units_of_utf8(read_inputs(parsed), "the text")));
  return exit_success;
}

int run_expand(const std::vector<std::string>& arguments) {
  const ParsedArguments parsed = parse_arguments(arguments, options);
  const Format format = format_named(parsed, "expand");
  write_out(parsed, utf8_of_units(expand(format, read_inputs(parsed))));
  return exit_success;
}

}  // namespace

const Command compress_command{
    "compress", "compress text in the RCSU or the compact form",
    "usage: talvek-uni compress rcsu|compact [-o OUT] [FILE...]\n"
    "\n"
    "Compresses the text of the FILEs (UTF-8; the standard input without one) and writes the\n"
    "result to OUT or the standard output. rcsu writes the RCSU byte stream: ASCII and a\n"
    "window of 128 characters a byte each, other characters quoted or as byte pairs.\n"
    "compact writes the compact form as UTF-16LE: runs of six or more characters that share\n"
    "their high byte stored two to a unit after a marker; the text must hold neither U+0000\n"
    "nor U+FFFF.\n",
    run_compress};

// Has the same options and the same format operand as compress; just the routine differs.
const Command expand_command{
    "expand", "expand text from the RCSU or the compact form",
    "usage: talvek-uni expand rcsu|compact [-o OUT] [FILE...]\n"
    "\n"
    "Expands what compress wrote and writes the text as UTF-8. A compressed text that is\n"
    "cut short or holds a byte no form uses is reported with its offset.\n",
    run_expand};

}  // namespace talvek_uni
