# cmake -DPLIMB2_ROOT=<tree> -P IncludeFloors.cmake
cmake_minimum_required(VERSION 3.25)
# Includes run down the floors: a source file includes headers of its own floor or of a lower
# one, never of a higher one. tests/, bench/, fuzz/, tools/ and resources/ may include anything
# and are not scanned. Fails and lists every upward include.

if(NOT PLIMB2_ROOT)
  message(FATAL_ERROR "PLIMB2_ROOT is not set")
endif()

# The floors, lowest first; folders on one line share a floor.
set(floor_0 platform)
set(floor_1 toolkit)
set(floor_2 model)
set(floor_3 files)
set(floor_4 link)
set(floor_5 controls)
set(floor_6 editor)
set(floor_7 pages dialogs)
set(floor_8 plugin)
set(floor_9 Source)

# The allowed upward includes, "<including folder>|<included header>": the link interfaces that
# the sections send through (docs/layout.md).
set(allowed
  "model|link/RemoteMIDI.h"
  "model|link/TimeStamp.h")

foreach(i RANGE 0 9)
  foreach(folder IN LISTS floor_${i})
    set(floor_of_${folder} ${i})
  endforeach()
endforeach()

set(upward "")
set(count 0)
set(scanned 0)
foreach(i RANGE 0 9)
  foreach(folder IN LISTS floor_${i})
    file(GLOB_RECURSE sources RELATIVE ${PLIMB2_ROOT}
      ${PLIMB2_ROOT}/${folder}/*.h ${PLIMB2_ROOT}/${folder}/*.hpp ${PLIMB2_ROOT}/${folder}/*.inc
      ${PLIMB2_ROOT}/${folder}/*.c ${PLIMB2_ROOT}/${folder}/*.cc ${PLIMB2_ROOT}/${folder}/*.cpp)
    foreach(source IN LISTS sources)
      math(EXPR scanned "${scanned} + 1")
      file(STRINGS ${PLIMB2_ROOT}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
      foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" header "${line}")
        string(REGEX MATCH "^[^/]+" top "${header}")
        if(NOT DEFINED floor_of_${top} OR NOT header MATCHES "/")
          continue()
        endif()
        if(floor_of_${top} LESS_EQUAL ${i})
          continue()
        endif()
        if("${folder}|${header}" IN_LIST allowed)
          continue()
        endif()
        string(APPEND upward "  ${source} (${folder}) includes ${header} (${top})\n")
        math(EXPR count "${count} + 1")
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(scanned EQUAL 0)
  message(FATAL_ERROR "no sources found under ${PLIMB2_ROOT}")
endif()
if(count GREATER 0)
  message(FATAL_ERROR "${count} upward include(s); the floors run platform, toolkit, model, files, "
    "link, controls, editor, pages and dialogs, plugin, Source:\n${upward}")
endif()
message(STATUS "${scanned} sources, no upward include")
