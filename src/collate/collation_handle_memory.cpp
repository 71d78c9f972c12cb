#include "collate/collation_handle_memory.h"

#include "frame/memory.h"

namespace tvu::collate {
namespace {

// The page table of a loaded table: for each high byte up to the highest page, its page in
// the data block, or null (the default page) where the index has no page.
PageTable* new_page_table(const LoadedSortTable& table) {
  const uint32_t count = table.header.highest_page + 1u;
  auto* page_table = static_cast<PageTable*>(frame::allocate(sizeof(PageTable)));
  Page* pages = frame::allocate_array<Page>(count);
  if (page_table == nullptr || pages == nullptr) {
    frame::release(page_table);
    frame::release(pages);
    return nullptr;
  }
  for (uint32_t high = 0; high < count; ++high) {
    const uint32_t offset = table.index[high];
    pages[high] = offset == no_page ? nullptr : table.data + offset;
  }
  *page_table = PageTable{static_cast<int32_t>(count) - 1, pages};
  return page_table;
}

void free_page_table(const PageTable* page_table) {
  if (page_table == nullptr) return;
  frame::release(const_cast<Page*>(page_table->pages));
  frame::release(const_cast<PageTable*>(page_table));
}

}  // namespace

unisort_Handle* new_handle(const CollationRow& row) {
  auto* handle = static_cast<unisort_Handle*>(frame::allocate(sizeof(unisort_Handle)));
  if (handle != nullptr) *handle = handle_of(row);
  return handle;
}

void free_handle(unisort_Handle* handle) {
  if (handle->built_in == 0) free_page_table(handle->page_table);
  frame::release(handle);
}

bool take_pages_of(unisort_Handle& handle, const LoadedSortTable& table) {
  const PageTable* page_table = new_page_table(table);
  if (page_table == nullptr) return false;
  handle.page_table = page_table;
  handle.expansions = ae_expansions;
  handle.contractions = nullptr;
  handle.reorders = thai_lao_reorders;
  return true;
}

}  // namespace tvu::collate
