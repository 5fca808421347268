#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Small platform helpers of the toolkit.

// Milliseconds on the monotonic clock, cut to 32 bits; callers use unsigned differences of two
// ticks, which stay right across the wrap.
uint32_t GsvGetTickCount();
namespace plimb2 {
class IClock;
}
// Tests: the tick follows clock (null: the monotonic clock again).
void GsvSetTickClockForTesting(const plimb2::IClock* clock);

// The extension of the last path component from its last '.', dot included ("song.PMB2all" ->
// ".PMB2all"); false when that component has no dot or its only dot is its first character
// (a dot in a folder name does not count). out gets at most outSize - 1 characters and a
// terminator.
bool GsvGetFileExtension(const char* path, char* out, int outSize);

// Appends src to dst, a buffer of dstSize bytes; false (dst unchanged) when the result would not
// fit.
bool GsvStrCat(char* dst, size_t dstSize, const char* src);

void* GsvMalloc(size_t size);
void* GsvRealloc(void* p, size_t size);
void GsvFree(void* p);
void GsvMemset(void* p, int value, size_t size);

// The plug-in bundle: the folder three components above the loaded image that holds this code
// (…/PLIMB2 Plug-In Editor.vst for …/Contents/x86_64-linux/PLIMB2 Plug-In Editor.so). Empty when
// it cannot be found.
std::string GsvFindPluginBundle();
void GsvSetPluginBundle(const std::string& bundlePath);
std::string GsvGetPluginBundle();
// The bundle of the running program when the executable sits in one (the shape of
// plimb2::BundleFolderFor), else empty.
std::string GsvGetMainBundle();
// <bundle>/Contents/Resources of the plug-in bundle, else of the main bundle; empty without
// either.
std::string GsvGetResourceFolder();
