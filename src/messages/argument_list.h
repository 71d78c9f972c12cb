#pragma once
// What composition needs of the caller's argument lists.
#include "talvekuni.h"

namespace tvu::messages {

// True for a list made by i18nargs_init and kept in shape: the tag, and a last index that
// stays inside the record, so that stray memory is never taken for arguments.
bool is_argument_list(const i18nargs_List* list);

// The text of argument n (1-based) as composition reads it; null when the list is no
// argument list, has no argument n, or holds a zero word there.
const unichar* argument_text(const i18nargs_List* list, int32_t n);

}  // namespace tvu::messages
