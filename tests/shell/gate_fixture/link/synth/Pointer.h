#pragma once
// A fixture for shell_instrument_gate_fixture_test: a send as a member pointer, outside the gate.
inline auto Write() { return &IRemoteMIDI::WriteProgram; }
