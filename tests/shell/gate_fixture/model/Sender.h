#pragma once
// A fixture for shell_instrument_gate_fixture_test: one send outside the gate; a request, a
// comment and a function of the same stem are none.
inline void Send(IRemoteMIDI* link, const uint8_t* data) {
  link->RequestGlobal();
  // link->WriteProgram(0, 0) is said, not called.
  TransmitSongs(data);
  link->TransmitSong(1, data, 1);
}
