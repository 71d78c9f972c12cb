#pragma once
#include "tablefiles/table_cache.h"

namespace tvu::messages {

// The cache of loaded message files, guarded by the message-cache semaphore.
tablefiles::TableCache& message_cache();

}  // namespace tvu::messages
