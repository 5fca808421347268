#pragma once
// A fixture for shell_instrument_gate_fixture_test: the gate sends.
inline LinkStatus Song(IRemoteMIDI& link, const uint8_t* data) { return link.TransmitSong(0, data, 1); }
