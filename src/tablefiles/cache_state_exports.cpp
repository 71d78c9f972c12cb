// The cache-state queries. The library keeps no statistics, so they report fixed values and
// read nothing of the caches; the message-cache query still takes the message-file lock.
#include "frame/semaphores.h"
#include "tablefiles/table_cache.h"

extern "C" TVU_API int32_t TVU_CALL unidebug_GetMsgCacheState(unidebug_CacheState* state) {
  if (state == nullptr) return UNIRC_NULL_POINTER;
  tvu::frame::ScopedLock file_lock(tvu::frame::Semaphore::message_file);
  if (!file_lock.taken()) return UNIRC_LOCK_FAILED;
  return tvu::tablefiles::cache_state(state);
}

extern "C" TVU_API int32_t TVU_CALL unidebug_GetCvtCacheState(unidebug_CacheState* state) {
  return tvu::tablefiles::cache_state(state);
}

extern "C" TVU_API int32_t TVU_CALL unidebug_GetSrtCacheState(unidebug_CacheState* state) {
  return tvu::tablefiles::cache_state(state);
}
