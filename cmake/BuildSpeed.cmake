# What a cold build of the whole tree costs, most of all on a machine of two cores.

# Executables (the test binaries, the tools, the standalone editor) link with lld where it is
# installed: a test over the editor's libraries links in some 5 s of CPU instead of 15 with ld.bfd.
# The plug-in bundles keep the default linker, which packs their relative relocations.
option(PLIMB2_LLD_EXECUTABLES "Link executables with lld where it is installed" ON)
if(PLIMB2_LLD_EXECUTABLES)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" PLIMB2_HAVE_LLD)
  if(PLIMB2_HAVE_LLD)
    add_link_options("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-fuse-ld=lld>")
  endif()
endif()

# Unity builds: the sources of a folder library or a test binary compiled in batches, so that the
# headers they share are read and their inline functions generated once per batch. Off by default
# (an edit then recompiles its whole batch); scripts/test turns it on.
option(PLIMB2_UNITY_BUILD "Compile the folder libraries and the tests in batches" OFF)
set(PLIMB2_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per batch of a unity build")

# plimb2_unity_target(target): the target's sources in batches when PLIMB2_UNITY_BUILD is on.
function(plimb2_unity_target target)
  if(PLIMB2_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${PLIMB2_UNITY_BATCH_SIZE})
  endif()
endfunction()
