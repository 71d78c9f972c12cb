// talvek-uni normalize: texts in one of the four Unicode normalisation forms.
#include <cstdio>
#include <vector>

#include "arguments.h"
#include "commands.h"
#include "failure.h"
#include "result_codes.h"
#include "unicode_text.h"

namespace talvek_uni {
namespace {

constexpr OptionRule options[] = {{"form", 0, true}};

struct FormName {
  const char* name;
  int32_t form;
};
// Names match letter for letter, so nfc is refused; the number beside a name goes unchanged to
// unictfrm_DataNormalize.
constexpr FormName forms[] = {{"NFC", 1}, {"NFD", 2}, {"NFKC", 3}, {"NFKD", 4}};

int32_t form_named(const std::string& name) {
  for (const FormName& f : forms)
    if (name == f.name) return f.form;
  // Reached when no name matched; fail_usage must not come back, as no value is returned after it.
  fail_usage("unknown form '" + name + "' (NFC, NFD, NFKC or NFKD)");
}

// The output grows until the text fits: a decomposition may be many times longer.
Units normalize(const Units& text, int32_t form) {
  // A text of 10 units is tried with room for 46, then 92, then 184; the 16 leaves room even for
  // an empty text.
  for (size_t room = text.size() * 3 + 16;; room *= 2) {
    // Every try starts over with a new buffer, so a result cut short is not kept.
    std::vector<unichar> out(room);
    int32_t length = 0;
    const unichar* stop = nullptr;
    const int32_t result =
        unictfrm_DataNormalize(out.data(), static_cast<int32_t>(room), text.c_str(),
                               static_cast<int32_t>(text.size()), &length, &stop, form);
    if (result == UNIRC_OK) return Units(out.data(), static_cast<size_t>(length));
    // Another error would not go away with more room, so it ends the loop, which would otherwise
    // go on doubling.
    if (result != UNIRC_OUTPUT_TOO_SMALL) fail_library("cannot normalise the text", result);
  }
}

int run(const std::vector<std::string>& arguments) {
  const ParsedArguments parsed = parse_arguments(arguments, options);
  const std::optional<std::string> form = parsed.value("form");
  if (!form) fail_usage("--form NFC|NFD|NFKC|NFKD is needed");
  // The form is settled before a text is taken up, so a wrong name gives no partial output.
  const int32_t chosen = form_named(*form);
  for_each_text(parsed.operands(), [chosen](const Units& text) {
    std::printf("%s\n", utf8_of_units(normalize(text, chosen)).c_str());
  });
  return exit_success;
}

}  // namespace

const Command normalize_command{
    "normalize", "put text into a Unicode normalisation form",
    "usage: talvek-uni normalize --form NFC|NFD|NFKC|NFKD [TEXT...]\n"
    "\n"
    "Writes each TEXT (UTF-8), or each line of the standard input without a TEXT, in the\n"
    "normalisation form: NFD decomposes canonically, NFC decomposes and composes again,\n"
    "NFKD and NFKC also take the compatibility decompositions (Unicode 3.1 data).\n",
    run};

}  // namespace talvek_uni
