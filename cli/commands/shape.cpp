// talvek-uni shape and unshape: Arabic letters in their presentation forms and back.
#include <cstdio>
#include <vector>

#include "arguments.h"
#include "commands.h"
#include "failure.h"
#include "unicode_text.h"

namespace talvek_uni {
namespace {

using ShapeFunction = int32_t(TVU_CALL*)(unichar*, int32_t, const unichar*, uint32_t, uint32_t*);

// The output grows until the text fits (a ligature's base form is longer than it).
Units reshape(ShapeFunction shape, const Units& text) {
  // Five units are first given room for 18, then 36; the added 8 keeps the buffer non-empty for an
  // empty text.
  for (size_t room = 2 * text.size() + 8;; room *= 2) {
    std::vector<unichar> out(room);
    uint32_t length = 0;
    const int32_t result = shape(out.data(), static_cast<int32_t>(room), text.data(),
                                 static_cast<uint32_t>(text.size()), &length);
    // The units are counted by length, which the library sets; the rest of the buffer is spare
    // room and is dropped.
    if (result == UNIRC_OK) return Units(out.data(), length);
    // Just a short buffer is worth another round; a different error would come back with each
    // larger one.
    if (result != UNIRC_OUTPUT_TOO_SMALL) fail_library("cannot shape the text", result);
  }
}

// Both commands run through here and differ in the library function alone; the empty rule list
// means that they take no options.
int run_with(ShapeFunction shape, const std::vector<std::string>& arguments) {
  const ParsedArguments parsed = parse_arguments(arguments, {});
  // Texts are shaped one by one, so a letter at the end of one does not join the first letter of
  // the next.
  for_each_text(parsed.operands(), [shape](const Units& text) {
    std::printf("%s\n", utf8_of_units(reshape(shape, text)).c_str());
  });
  return exit_success;
}

// A command's entry takes the arguments alone, so this wrapper supplies the library function.
int run_shape(const std::vector<std::string>& arguments) {
  return run_with(uniarbsn_DataToPosShape, arguments);
}

int run_unshape(const std::vector<std::string>& arguments) {
  return run_with(uniarbsn_DataToBaseForm, arguments);
}

}  // namespace

const Command shape_command{
    "shape", "write Arabic letters in their presentation forms",
    "usage: talvek-uni shape [TEXT...]\n"
    "\n"
    "Writes each TEXT (UTF-8), or each line of the standard input without one, with every\n"
    "Arabic letter in the presentation form (isolated, initial, medial or final) that its\n"
    "neighbours call for; ZERO WIDTH JOINER and NON-JOINER steer the joining and are not\n"
    "written. No ligatures are formed.\n",
    run_shape};

const Command unshape_command{
    "unshape", "write Arabic presentation forms as their letters",
    "usage: talvek-uni unshape [TEXT...]\n"
    "\n"
    "Writes each TEXT, or each line of the standard input, with every Arabic presentation\n"
    "form as its letters, adding the joiners that make 'shape' give the same forms again.\n",
    run_unshape};

}  // namespace talvek_uni
