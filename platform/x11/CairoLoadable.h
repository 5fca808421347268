#pragma once
// Whether the drawing library can be used. The plug-in bundle loads cairo only when something
// first draws, so that a host's scan maps none of it; elsewhere cairo is linked and this is
// always true. The first call loads the library; any thread.
namespace plimb2::x11 {

bool CairoLoadable();

}  // namespace plimb2::x11
