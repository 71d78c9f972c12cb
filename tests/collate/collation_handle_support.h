#pragma once
// Collation handles for the tests: handles that free themselves, requests with the default
// record.
#include <cstdint>

#include "support/owned_handle.h"
#include "support/utf16_strings.h"
#include "talvekuni.h"

namespace collation_test {

using Handle = OwnedHandle<unisort_Handle, unisort_HandleFree>;

inline i18nuni_Request default_request() {
  i18nuni_Request request;
  i18nuni_RequestSetDefaults(&request);
  return request;
}

// A handle of `id`, of the sort table `name` when one is given, with the default request.
inline int32_t get(Handle& h, int32_t id, const char16_t* name = nullptr) {
  const i18nuni_Request request = default_request();
  return unisort_HandleGetById(id, &request, nullptr, name ? units(name) : nullptr, h.out());
}

}  // namespace collation_test
