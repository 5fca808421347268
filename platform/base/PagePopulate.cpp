#include "platform/base/PagePopulate.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

void PopulatePages(void* data, size_t size) {
#ifdef MADV_POPULATE_WRITE
  static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto from = reinterpret_cast<uintptr_t>(data);
  // Only the pages the buffer covers whole: the others may hold what other code wrote.
  const uintptr_t first = (from + page - 1) / page * page, end = (from + size) / page * page;
  if (data && size > 0 && first < end) madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
  (void)data;
  (void)size;
#endif
}
