#pragma once
// A fixture for shell_instrument_gate_fixture_test: the link calls its own sends.
inline LinkStatus Again(IRemoteMIDI* link) { return link->WriteProgram(0, 1); }
