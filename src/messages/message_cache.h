#pragma once
#include "frame/tablefiles/table_cache.h"

namespace tvu::messages {

// The cache of loaded message files, guarded by the message-cache semaphore.
frame::TableCache& message_cache();

}  // namespace tvu::messages
