/*
 * Checks that a loopback backend gives a later device refs that the removed one did not have, and
 * that the link classes, given no backend, find a device published in the folder PLIMB2_MIDI_DIR
 * names. The second test depends on its order: the variable is set before the first
 * CreateCoreMIDIOut call, and the loopback takes the default's place only after the socket device
 * has been listed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "link/CCoreMIDIIn.h"
#include "link/CoreMIDIOut.h"
#include "platform/midi/LoopbackBackend.h"
#include "platform/midi/SocketDevice.h"
#include "platform/midi/SocketEndpoints.h"

namespace {

using plimb2::midi::LoopbackBackend;

TEST(LoopbackBackend, RefsAreNeverReusedAndRemovedDevicesGoQuiet) {
  LoopbackBackend backend;
  auto a = backend.AddDevice({"A", "DAVU", "PLIMB2", "Out", "In"});
  auto out = backend.OpenOutput(a.destination, "c", "p");
  ASSERT_NE(out, nullptr);
  const uint8_t note[] = {0x90, 0x3C, 0x40};
  EXPECT_TRUE(out->SendShort(note, 3));
  backend.RemoveDevice(a.id);
  EXPECT_FALSE(out->SendShort(note, 3));
  EXPECT_TRUE(backend.Destinations().empty());
  EXPECT_EQ(backend.OpenOutput(a.destination, "c", "p"), nullptr);
  // Added after the removal, so that a ref freed by A and handed out again would show up in B.
  auto b = backend.AddDevice({"B", "DAVU", "PLIMB2", "Out", "In"});
  for (uint32_t old : {a.id, a.source, a.destination}) {
    EXPECT_NE(b.source, old);
    EXPECT_NE(b.destination, old);
  }
  // Only sources open as inputs, only destinations as outputs.
  EXPECT_EQ(backend.OpenOutput(b.source, "c", "p"), nullptr);
  EXPECT_EQ(backend.OpenInput(b.destination, "c", "p", nullptr), nullptr);
}

TEST(DefaultBackend, AddsTheSocketFolderAndCanBeReplacedForTests) {
  namespace fs = std::filesystem;
  std::string tmpl = (fs::temp_directory_path() / "plimb2-default-XXXXXX").string();
  std::string dir = mkdtemp(tmpl.data());
  // Read when the process's backend is first used.
  setenv("PLIMB2_MIDI_DIR", dir.c_str(), 1);
  plimb2::midi::SocketDevice device;
  ASSERT_TRUE(device.Start(dir, "synth", {"PLIMB2 Sim", "DAVU", "PLIMB2 Sim", "Out", "In"}, nullptr));

  std::vector<PortRecord> outs, ins;
  CreateCoreMIDIOut()->Enumerate(outs);
  CreateCoreMIDIIn()->Enumerate(ins);
  ASSERT_EQ(outs.size(), 1u);
  ASSERT_EQ(ins.size(), 1u);
  EXPECT_EQ(outs[0].name, "PLIMB2 Sim:In");
  auto out = CreateCoreMIDIOut();
  EXPECT_TRUE(out->Open(&outs[0], 4, 1024));
  out->Close();

  LoopbackBackend loopback;
  loopback.AddDevice({"Loop", "DAVU INC.", "PLIMB2", "Out", "In"});
  plimb2::midi::SetDefaultBackendForTesting(&loopback);
  std::vector<PortRecord> looped;
  CreateCoreMIDIOut()->Enumerate(looped);
  // Restored before the next assertion: a failing ASSERT returns at once, and the default would be
  // left pointing at a destroyed local.
  plimb2::midi::SetDefaultBackendForTesting(nullptr);
  // The socket device is still running, so one entry shows that the loopback replaced the default
  // and did not join it.
  ASSERT_EQ(looped.size(), 1u);
  EXPECT_EQ(looped[0].name, "Loop:In");

  device.Stop();
  unsetenv("PLIMB2_MIDI_DIR");
  fs::remove_all(dir);
}

}  // namespace
