// The i18nargs exports: a caller-owned list of up to nine argument words behind a tag.
#include "messages/argument_list.h"

namespace {

using tvu::messages::is_argument_list;

int32_t count_of(const i18nargs_List* list) { return list->last_index + 1; }

// True when argument n of a checked list exists.
bool holds(const i18nargs_List* list, int32_t n) { return n >= 1 && n <= count_of(list); }

// Argument n, or 0 when the list is no argument list or has no argument n.
uintptr_t argument_word(const i18nargs_List* list, int32_t n) {
  return is_argument_list(list) && holds(list, n) ? list->argument[n - 1] : 0;
}

}  // namespace

namespace tvu::messages {

bool is_argument_list(const i18nargs_List* list) {
  return list != nullptr && list->tag == I18NARGS_TAG && list->last_index >= -1 &&
         list->last_index < I18NARGS_MAX_ARGS;
}

const unichar* argument_text(const i18nargs_List* list, int32_t n) {
  return reinterpret_cast<const unichar*>(argument_word(list, n));
}

}  // namespace tvu::messages

extern "C" TVU_API int32_t TVU_CALL i18nargs_init(i18nargs_List* list) {
  if (list == nullptr) return 0;
  list->tag = I18NARGS_TAG;
  list->last_index = -1;
  return 1;
}

extern "C" TVU_API int32_t TVU_CALL i18nargs_add_arg(i18nargs_List* list, uintptr_t value) {
  if (value == 0 || !is_argument_list(list) || count_of(list) == I18NARGS_MAX_ARGS) return 0;
  list->argument[++list->last_index] = value;
  return count_of(list);
}

extern "C" TVU_API int32_t TVU_CALL i18nargs_arg_count(const i18nargs_List* list) {
  return is_argument_list(list) ? count_of(list) : 0;
}

extern "C" TVU_API uintptr_t TVU_CALL i18nargs_get_arg(const i18nargs_List* list, int32_t n) {
  return argument_word(list, n);
}

extern "C" TVU_API int32_t TVU_CALL i18nargs_delete_arg(i18nargs_List* list, int32_t n) {
  if (!is_argument_list(list) || !holds(list, n)) return 0;
  for (int32_t later = n; later < count_of(list); ++later)
    list->argument[later - 1] = list->argument[later];
  --list->last_index;
  return n;
}

extern "C" TVU_API int32_t TVU_CALL i18nargs_replace_arg(i18nargs_List* list, int32_t n,
                                                         uintptr_t value) {
  if (value == 0 || !is_argument_list(list) || !holds(list, n)) return 0;
  list->argument[n - 1] = value;
  return n;
}

// Kept for callers that list a message's arguments while debugging; the library prints
// nothing.
extern "C" TVU_API void TVU_CALL i18nargs_list_args(const i18nargs_List*) {}
