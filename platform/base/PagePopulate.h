#pragma once
#include <cstddef>

// Gives the pages that [data, data + size) touches their memory at once, in one call, where the
// system can (MADV_POPULATE_WRITE): a fresh page gets its memory, a page of a private mapping that
// still shares another's (a view of an image) becomes its own. For a buffer about to be written
// (a layer's pixels, the view's shared memory) one call costs far less than a page fault for every
// page, which a virtual machine makes dear; and a shared page made its own before anything reads
// it spares the write that follows a read its dearest fault, which makes every core forget the
// page. Writes nothing: what the pages hold stays as it is; a failure (an older system) leaves
// them to fault in as before. Any thread.
void PopulatePages(void* data, size_t size);
