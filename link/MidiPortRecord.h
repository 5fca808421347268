#pragma once
#include "link/MIDIPorts.h"

// One port of a port list as the link keeps and stores it: its kind (1 for the MIDI backend's
// endpoints), its name ("device:endpoint") and the bytes that identify its endpoint. The ports'
// own record, under the name the link and the editor use.
using CMidiPortRecord = PortRecord;
