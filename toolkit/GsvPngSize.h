#pragma once
// The size of a skin image read from its PNG header alone, without decoding the pixels.

// "<name>.png" in the resource folder: true with its width and height when the file is a plain
// file whose PNG header libpng accepts and whose size CGsvBmp would load; false (nothing written) otherwise.
bool GsvReadPngSize(const char* name, int* width, int* height);
