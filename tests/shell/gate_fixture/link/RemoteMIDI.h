#pragma once
// A fixture for shell_instrument_gate_fixture_test: the link's interface, two sends and a request.
class IRemoteMIDI {
 public:
  virtual LinkStatus TransmitSong(int32_t index, const uint8_t* data, uint32_t length) = 0;
  virtual LinkStatus WriteProgram(int32_t bank, int32_t number) = 0;
  virtual LinkStatus RequestGlobal() = 0;
};
