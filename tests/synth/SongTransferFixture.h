#pragma once
// The model connected to the simulated instrument in multi mode, song 0 current, with the song
// records of both sides at hand.
#include <cstring>

#include "link/SysExMessages.h"
#include "link/SysExPacking.h"
#include "tests/synth/SynthFixture.h"

namespace synthtest {

class SongTransferFixture : public SynthFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Model().Connect(false, true));
    ASSERT_TRUE(Model().IsConnected());
    Model().SetMode(4);
    loop.RunUntilIdle();
    Model().ApplyReceived();
    ASSERT_EQ(Model().GetMode(), 4);
    ASSERT_EQ(Song(), 0);
    sim.ClearTranscript();
  }
  bool Run(int32_t command, int32_t a1, int32_t a2, int32_t a3, int32_t a4, LinkStatus* status) {
    return Model().ExecuteCommand(command, a1, a2, a3, a4, status);
  }
  uint8_t* Image() { return Model().GetImage(); }
  int32_t Song() { return Image()[img::CurrentSoundRecordOffset(2) + 1]; }
  Bytes Record(int32_t song) { return Slice(img::MultiRecordOffset(song), img::kMultiRecordSize); }
  Bytes SimRecord(int32_t song) { return SimSlice(img::MultiRecordOffset(song), img::kMultiRecordSize); }
  bool SimHas(int32_t song) { return sim.Memory().multis[static_cast<size_t>(song)].Exists(); }
  // The dumps of one kind (73h k) the editor sent, unpacked, in order.
  std::vector<Bytes> DumpsSent(uint8_t kind) {
    std::vector<Bytes> out;
    for (const Bytes& m : FromEditor(sim)) {
      if (m.size() < 13 || m[0] != 0xF0 || m[6] != 0x73 || m[7] != kind) continue;
      Bytes data;
      if (!sysex::Unpack(&m[sysex::kDumpHeaderLength], m.size() - sysex::kDumpHeaderLength - 1,
                                 data))
        continue;
      out.push_back(data);
    }
    return out;
  }
  // The song dumps (73h 08) the editor sent, by their data length.
  std::vector<size_t> SongDumpLengths() {
    std::vector<size_t> out;
    for (const Bytes& data : DumpsSent(0x08)) out.push_back(data.size());
    return out;
  }
};

}  // namespace synthtest
