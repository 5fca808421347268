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
