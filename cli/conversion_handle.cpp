/*
 * Opens a conversion table by its name after freeing the handle held before, so an object owns one
 * at most.
 */
#include "conversion_handle.h"

#include <vector>

namespace talvek_uni {

int32_t ConversionHandle::open_table(const std::string& table_name) {
  reset();
  std::vector<unichar> name(table_name.begin(), table_name.end());
  name.push_back(0);
  i18nuni_Request request;
  i18nuni_RequestSetDefaults(&request);
  return uniconv_HandleGetU(-2, &request, nullptr, name.data(), &handle_);
}

}  // namespace talvek_uni
