#pragma once
#include <cstddef>

// Gives the whole pages of [data, data + size) their memory at once, in one call, where the
// system can (MADV_POPULATE_WRITE). For a fresh buffer about to be written whole (a layer's
// pixels, an image's shared memory): one call costs far less than a page fault for every page,
// which a virtual machine makes dear. Writes nothing; a page that already has memory stays as it
// is, and a failure (an older system) leaves the pages to fault in as before. Any thread.
void PopulatePages(void* data, size_t size);
