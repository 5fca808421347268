/*
 * Tears down a cairo Xlib surface in a fixed order: server sync, throwaway image, then the
 * surface.
 */
#include "platform/x11/XlibSurface.h"

namespace plimb2::x11 {

void DestroyXlibSurface(Display* display, cairo_surface_t* surface) {
  if (!surface) return;
  XSync(display, False);
  cairo_surface_destroy(cairo_surface_create_similar_image(surface, CAIRO_FORMAT_RGB24, 16, 16));
  cairo_surface_destroy(surface);
}

}  // namespace plimb2::x11
