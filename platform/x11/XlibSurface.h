#pragma once
#include <X11/Xlib.h>
#include <cairo.h>

namespace plimb2::x11 {

// Destroys a cairo surface that draws into a drawable of `display` (null: nothing).
//
// Cairo uploads images through shared memory and queues each upload's record until the server
// has confirmed it; a queued record is freed only when a later upload is made, and closing the
// display frees the queue but not the records in it. Before the surface goes, a sync confirms
// every upload and one small image made from the surface lets cairo free the queue, so that no
// record is left for the close.
void DestroyXlibSurface(Display* display, cairo_surface_t* surface);

}  // namespace plimb2::x11
