// The message cache and its clear export.
#include "messages/message_cache.h"

#include "frame/memory.h"

namespace tvu::messages {

// A loaded message image is one block of the frame's allocator.
tablefiles::TableCache& message_cache() {
  return tablefiles::cache_instance<frame::release, frame::Semaphore::message_cache>();
}

}  // namespace tvu::messages

extern "C" TVU_API int32_t TVU_CALL i18nuni_MsgCacheClear() {
  return tvu::tablefiles::clear_cache_export(tvu::messages::message_cache(), UNIRC_IN_USE);
}
