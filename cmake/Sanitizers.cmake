if(PLIMB2_SANITIZE STREQUAL "address,undefined")
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(PLIMB2_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT PLIMB2_SANITIZE STREQUAL "none")
  message(FATAL_ERROR "PLIMB2_SANITIZE must be address,undefined, thread or none")
endif()

# Shared objects (the plug-in bundle) are linked with --no-undefined, which they pass with gcc: it
# links every target against its shared sanitizer runtime.
set(PLIMB2_SHARED_NO_UNDEFINED -Wl,--no-undefined)
# clang links its runtime statically into executables and leaves shared objects without it. Under
# AddressSanitizer every target links the shared runtime instead, found through an rpath, as with
# gcc; PLIMB2_SANITIZER_RUNTIMES names what a foreign host that loads the bundle must preload.
# clang 14's shared ThreadSanitizer runtime crashes at start, so there the executables keep the
# static one and the bundle takes its symbols from the executable that loads it. So does a
# libFuzzer tree: libFuzzer needs libstdc++, which the linker lists before a shared runtime, and
# the shared AddressSanitizer runtime refuses to start unless it comes first.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND PLIMB2_SANITIZE STREQUAL "address,undefined" AND NOT PLIMB2_FUZZ)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libclang_rt.asan-x86_64.so
    OUTPUT_VARIABLE PLIMB2_SANITIZER_RUNTIMES OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${PLIMB2_SANITIZER_RUNTIMES}" OR NOT EXISTS "${PLIMB2_SANITIZER_RUNTIMES}")
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} has no libclang_rt.asan-x86_64.so (libclang-rt-14-dev)")
  endif()
  get_filename_component(PLIMB2_SANITIZER_RUNTIME_DIR "${PLIMB2_SANITIZER_RUNTIMES}" DIRECTORY)
  add_link_options(-shared-libsan "-Wl,-rpath,${PLIMB2_SANITIZER_RUNTIME_DIR}")
elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND (PLIMB2_SANITIZE STREQUAL "thread" OR PLIMB2_FUZZ))
  set(PLIMB2_SHARED_NO_UNDEFINED "")
elseif(PLIMB2_SANITIZE STREQUAL "address,undefined")
  set(PLIMB2_SANITIZER_RUNTIMES "")
  foreach(runtime libasan.so libubsan.so)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime} OUTPUT_VARIABLE path
      OUTPUT_STRIP_TRAILING_WHITESPACE)
    list(APPEND PLIMB2_SANITIZER_RUNTIMES "${path}")
  endforeach()
  list(JOIN PLIMB2_SANITIZER_RUNTIMES " " PLIMB2_SANITIZER_RUNTIMES)
endif()
