// The message cache and its clear export.
#include "messages/message_cache.h"

#include "messages/message_image.h"

namespace tvu::messages {

// Releasing an entry frees its message image with its pages, sections and pool.
tablefiles::TableCache& message_cache() {
  return tablefiles::cache_instance<release_image, frame::Semaphore::message_cache>();
}

}  // namespace tvu::messages

extern "C" TVU_API int32_t TVU_CALL i18nuni_MsgCacheClear() {
  return tvu::tablefiles::clear_cache_export(tvu::messages::message_cache(), UNIRC_IN_USE);
}
