#pragma once
// The plug-in object's side of the editor's own MIDI (the on-screen keyboard's notes, the panic's
// note-offs): the plug-in sends it to the synthesizer and shows it on the editor's keyboard.
// Main thread.
#include <cstdint>

class IEditorMidiOut {
 public:
  virtual ~IEditorMidiOut() = default;
  virtual void SendMidiFromEditor(uint8_t status, uint8_t data1, uint8_t data2) = 0;
};
