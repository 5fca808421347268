# cmake -DPLIMB2_ROOT=<tree> -P InstrumentGate.cmake
cmake_minimum_required(VERSION 3.25)
# What goes into the instrument's memory goes through one gate: of the product's sources, only
# the gate (link/synth/InstrumentGate.*) calls the link's sends (the Transmit..., Write...,
# Store... and DeleteSong operations of link/RemoteMIDI.h), directly or as a member pointer. The
# link itself (the files of link/ outside its folders) implements them; tests/, bench/, fuzz/,
# tools/ and resources/ drive the link directly and are not scanned. Fails and lists every call
# outside the gate.

if(NOT PLIMB2_ROOT)
  message(FATAL_ERROR "PLIMB2_ROOT is not set")
endif()

set(interface ${PLIMB2_ROOT}/link/RemoteMIDI.h)
if(NOT EXISTS ${interface})
  message(FATAL_ERROR "no link interface at ${interface}")
endif()

# The sends, as the interface declares them.
file(STRINGS ${interface} declarations REGEX "virtual[ \t]+LinkStatus[ \t]+(Transmit|Write|Store|DeleteSong)[A-Za-z0-9_]*[ \t]*\\(")
set(sends "")
foreach(line IN LISTS declarations)
  string(REGEX MATCH "(Transmit|Write|Store|DeleteSong)[A-Za-z0-9_]*[ \t]*\\(" name "${line}")
  string(REGEX REPLACE "[ \t]*\\($" "" name "${name}")
  list(APPEND sends ${name})
endforeach()
list(REMOVE_DUPLICATES sends)
list(LENGTH sends send_count)
if(send_count EQUAL 0)
  message(FATAL_ERROR "no send found in ${interface}")
endif()
list(JOIN sends "|" alternatives)
# A call (through -> or .) or a member pointer (IRemoteMIDI::Name).
set(call "(->|\\.|IRemoteMIDI::)[ \t]*(${alternatives})([^A-Za-z0-9_]|$)")

set(folders platform toolkit model files link controls editor pages dialogs plugin Source)
set(outside "")
set(count 0)
set(scanned 0)
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE sources RELATIVE ${PLIMB2_ROOT}
    ${PLIMB2_ROOT}/${folder}/*.h ${PLIMB2_ROOT}/${folder}/*.hpp ${PLIMB2_ROOT}/${folder}/*.inc
    ${PLIMB2_ROOT}/${folder}/*.c ${PLIMB2_ROOT}/${folder}/*.cc ${PLIMB2_ROOT}/${folder}/*.cpp)
  foreach(source IN LISTS sources)
    # The link's own files, and the gate.
    if(source MATCHES "^link/[^/]+$" OR source MATCHES "^link/synth/InstrumentGate\\.[a-z]+$")
      continue()
    endif()
    math(EXPR scanned "${scanned} + 1")
    file(STRINGS ${PLIMB2_ROOT}/${source} lines REGEX "(${alternatives})")
    foreach(line IN LISTS lines)
      # Comments do not call.
      string(REGEX REPLACE "//.*$" "" code "${line}")
      if(NOT code MATCHES "${call}")
        continue()
      endif()
      string(REGEX MATCH "${call}" found "${code}")
      string(REGEX REPLACE "^(->|\\.|IRemoteMIDI::)[ \t]*" "" found "${found}")
      string(REGEX REPLACE "[^A-Za-z0-9_]$" "" found "${found}")
      string(STRIP "${code}" shown)
      string(APPEND outside "  ${source}: ${found}: ${shown}\n")
      math(EXPR count "${count} + 1")
    endforeach()
  endforeach()
endforeach()

if(scanned EQUAL 0)
  message(FATAL_ERROR "no sources found under ${PLIMB2_ROOT}")
endif()
if(count GREATER 0)
  message(FATAL_ERROR "${count} send(s) of the link outside the gate (link/synth/InstrumentGate.*):\n${outside}")
endif()
message(STATUS "${scanned} sources, ${send_count} sends of the link, none outside the gate")
