// The cairo functions for the plug-in bundle, which does not link cairo: each forwards to the
// library, loaded at the first call (cairo with pixman is most of what loading the bundle would
// otherwise map, and a host's scan draws nothing). The bundle links this file itself.
#include <cairo-ft.h>
#include <cairo-xlib.h>
#include <cairo.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/x11/CairoLoadable.h"

namespace {

constexpr const char* kLibrary = "libcairo.so.2";

struct Loaded {
  void* handle = nullptr;
  const char* error = nullptr;
};

const Loaded& Library() {
  static const Loaded loaded = [] {
    Loaded l;
    l.handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (l.handle == nullptr) l.error = dlerror();
    return l;
  }();
  return loaded;
}

[[noreturn]] void Fail(const char* what, const char* detail) {
  std::fprintf(stderr, "PLIMB2 Plug-In Editor: cannot use the drawing library: %s (%s)\n", what,
               detail ? detail : "unknown error");
  std::abort();
}

void* Resolve(const char* name) {
  const Loaded& library = Library();
  if (library.handle == nullptr) Fail(kLibrary, library.error);
  void* symbol = dlsym(library.handle, name);
  if (symbol == nullptr) Fail(name, dlerror());
  return symbol;
}

}  // namespace

namespace plimb2::x11 {

bool CairoLoadable() {
  const Loaded& library = Library();
  static std::once_flag said;
  if (library.handle == nullptr)
    std::call_once(said, [&] {
      std::fprintf(stderr, "PLIMB2 Plug-In Editor: cannot load %s: %s\n", kLibrary,
                   library.error ? library.error : "unknown error");
    });
  return library.handle != nullptr;
}

}  // namespace plimb2::x11

// Each function resolves its target once (a thread-safe static) and calls it.
#define PLIMB2_CAIRO(result, name, parameters, arguments)                          \
  extern "C" result name parameters {                                               \
    using Plimb2Target = result(*) parameters;                                      \
    static const Plimb2Target plimb2_target = reinterpret_cast<Plimb2Target>(Resolve(#name)); \
    return plimb2_target arguments;                                                 \
  }
#include "platform/x11/lazy/LazyCairoTable.inc"
#undef PLIMB2_CAIRO
