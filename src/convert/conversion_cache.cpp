// The conversion cache and its clear export.
#include "convert/conversion_table.h"

namespace tvu::convert {

tablefiles::TableCache& conversion_cache() {
  return tablefiles::cache_instance<release_loaded_table, frame::Semaphore::conversion_cache>();
}

}  // namespace tvu::convert

extern "C" TVU_API int32_t TVU_CALL uniconv_CvtCacheClear() {
  return tvu::tablefiles::clear_cache_export(tvu::convert::conversion_cache(), UNIRC_CVT_IN_USE);
}
