#include "platform/base/PagePopulate.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

void PopulatePages(void* data, size_t size) {
#ifdef MADV_POPULATE_WRITE
  static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  if (!data || size == 0) return;
  // The pages that hold the range's first and last bytes belong to its mapping whatever else
  // they hold.
  const auto from = reinterpret_cast<uintptr_t>(data);
  const uintptr_t first = from / page * page, end = (from + size + page - 1) / page * page;
  madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
  (void)data;
  (void)size;
#endif
}
