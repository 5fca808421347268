#include "platform/x11/CairoLoadable.h"

namespace plimb2::x11 {

// Where cairo is linked. The bundle's lazy/LazyCairo.cpp replaces this definition.
__attribute__((weak)) bool CairoLoadable() { return true; }

}  // namespace plimb2::x11
