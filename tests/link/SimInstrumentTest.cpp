/*
 * Drives the simulated instrument directly, without the editor's link: raw messages go in through
 * Receive and a capturing emitter collects the packets that come out. Ask joins the two by
 * clearing the capture, sending, waiting until the instrument is idle and returning the replies as
 * whole messages, so a later look at the captured lists concerns the latest request only. On this
 * rest the checks of reply lengths, strict dump checking, faults and text commands. The last tests
 * turn to the memory image and its files, good and bad.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>

#include "link/ChannelMessages.h"
#include "link/SysExMessages.h"
#include "link/SysExPacking.h"
#include "link/UniversalMessages.h"
#include "model/ImageLayout.h"
#include "platform/mainloop/Clock.h"
#include "tools/plimb2-sim/SimCommands.h"
#include "tools/plimb2-sim/SimInstrument.h"
#include "tools/plimb2-sim/SimMemory.h"

namespace {

using plimb2sim::Bytes;
using plimb2sim::CSimInstrument;
using plimb2sim::Fault;
using plimb2sim::Match;
using plimb2sim::SimMemory;
namespace img = Q52730::image;

// Records what the instrument emits, list by list, with the time it came.
class Capture : public plimb2sim::IEmitter {
 public:
  // One call of Emit: the packets handed over together and the time they arrived, which the delay,
  // piece and rate checks need.
  struct List {
    int64_t ms;
    plimb2sim::PacketList packets;
  };
  bool Emit(const plimb2sim::PacketList& packets) override {
    std::lock_guard<std::mutex> lock(mutex);
    lists.push_back({plimb2::MonotonicClock::Now(), packets});
    return true;
  }
  // Every packet joined and cut into messages: System Exclusive to its F7, short messages by
  // their status.
  std::vector<Bytes> Messages() {
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<Bytes> out;
    Bytes current;
    size_t need = 0;
    for (const auto& l : lists)
      for (const auto& p : l.packets)
        for (uint8_t b : p) {
          // Decided at the first byte of a message: 0 means read on to F7, otherwise the status
          // byte gives the length. 90 3C 40, for instance, is cut after three bytes.
          if (current.empty()) need = b == 0xF0 ? 0 : static_cast<size_t>(midimsg::ShortMessageLength(b));
          current.push_back(b);
          if ((need == 0 && b == 0xF7) || (need > 0 && current.size() == need)) {
            out.push_back(current);
            current.clear();
          }
        }
    // An unfinished rest is returned as a last message. That is how a stalled reply, which has no
    // F7, becomes visible to the tests.
    if (!current.empty()) out.push_back(current);
    return out;
  }
  std::vector<List> Lists() {
    std::lock_guard<std::mutex> lock(mutex);
    return lists;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex);
    lists.clear();
  }
  std::mutex mutex;
  std::vector<List> lists;
};

class SimInstrumentTest : public ::testing::Test {
 protected:
  SimInstrumentTest() {
    sim.SetEmitter(&capture);
    // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the X
    // characters.
    char t[] = "/tmp/plimb2-sim-test-XXXXXX";
    folder = mkdtemp(t);
  }
  ~SimInstrumentTest() override {
    sim.SetEmitter(nullptr);
    std::string command = "rm -rf '" + folder + "'";
    if (std::system(command.c_str()) != 0) ADD_FAILURE() << "could not remove " << folder;
  }
  // Returns everything emitted up to the moment the instrument is idle, so an empty result means
  // that no reply came, not that the test looked too early.
  std::vector<Bytes> Ask(const Bytes& message) {
    capture.Clear();
    sim.Receive(message.data(), message.size());
    sim.WaitIdle(5000);
    return capture.Messages();
  }
  // Puts the instrument's header before the given bytes. The low half of 30h is the channel, here
  // 0; the closing F7 is left to the caller.
  static Bytes Own(std::initializer_list<uint8_t> rest) {
    Bytes m = {0xF0, 0x42, 0x30, 0x00, 0x01, 0x49};
    m.insert(m.end(), rest);
    return m;
  }

  // Declared before the simulator that holds a pointer to it, so it is destroyed later.
  Capture capture;
  CSimInstrument sim;
  std::string folder;
};

// The lengths follow from the packing, where seven data bytes become eight. A program of 2140
// bytes is 305 full groups and 5 bytes over, so 305 x 8 + 6 = 2446; with 12 bytes before the data
// and F7 after it that makes 2459. A refusal is a status message of 9 bytes.
TEST_F(SimInstrumentTest, EveryRequestGetsItsReplyOfTheExactLength) {
  struct Case {
    Bytes request;
    size_t length;
  } cases[] = {
      {sysex::BuildIdentityRequest(), 15},
      {Own({0x55, 0x00, 0x00, 0xF7}), 10},
      {Own({0x12, 0xF7}), 13},
      {Own({0x4E, 0x02, 0xF7}), 9},
      {sysex::BuildDumpRequest(0, 0x00, 9, 0, 127), 2459},
      {sysex::BuildDumpRequest(0, 0x0F, 0, 0, 0), 313065},
      {sysex::BuildDumpRequest(0, 0x01, 6, 0, 1), 2276},
      {sysex::BuildDumpRequest(0, 0x11, 3, 0, 0), 289659},
      {sysex::BuildDumpRequest(0, 0x11, 0x40 + 3, 0, 0), 9},  // 43h reads as bank -11: refused
      {sysex::BuildDumpRequest(0, 0x02, 0, 0, 0), 2276},
      {sysex::BuildDumpRequest(0, 0x02, 0, 0, 9), 9},  // an empty multi: 24 03
      {sysex::BuildDumpRequest(0, 0x03, 0, 0, 0), 5714},
      {sysex::BuildDumpRequest(0, 0x04, 0, 0, 57), 9988},
      {sysex::BuildDumpRequest(0, 0x04, 0x40, 0, 15), 9988},  // kit 57 in the other addressing
      {sysex::BuildDumpRequest(0, 0x12, 0x00, 0, 0), 578555},
      {sysex::BuildDumpRequest(0, 0x12, 0x40, 0, 0), 159611},
      {sysex::BuildDumpRequest(0, 0x16, 0, 9, 127), 644},
      {sysex::BuildDumpRequest(0, 0x17, 0, 0, 0), 807511},
      {sysex::BuildDumpRequest(0, 0x19, 0, 0, 127), 32},
      {sysex::BuildDumpRequest(0, 0x1B, 0, 0, 0), 2354},
      {sysex::BuildDumpRequest(0, 0x1C, 0, 0, 0), 24},
      {sysex::BuildDumpRequest(0, 0x13, 0, 0, 0), 14},
      {sysex::BuildCurrentBufferRequest(0, 0), 2456},
      {sysex::BuildCurrentBufferRequest(0, 1), 2273},
      {sysex::BuildCurrentBufferRequest(0, 2), 2273},
  };
  for (const Case& c : cases) {
    const auto replies = Ask(c.request);
    ASSERT_EQ(replies.size(), 1u) << sysex::ParseErrorText(sysex::ParseError::kNone) << " " << int(c.request[7]);
    EXPECT_EQ(replies[0].size(), c.length) << int(c.request[6]) << " " << int(c.request[7]);
  }
  // The list of violations covers the whole table, so this also says that the other requests, the
  // one for an empty multi included, were accepted as well formed.
  EXPECT_EQ(sim.Violations().size(), 1u);  // the refused bank code
  // Messages of another channel are not the instrument's and get nothing.
  EXPECT_TRUE(Ask(sysex::BuildDumpRequest(3, 0x03, 0, 0, 0)).empty());
}

TEST_F(SimInstrumentTest, DumpsFromTheEditorAreStoredAndCheckedStrictly) {
  const Bytes program(2140, 0xA5);
  EXPECT_EQ(Ask(sysex::BuildDump(0, 0x00, 4, 0, 9, program)), (std::vector<Bytes>{Own({0x24, 0x00, 0xF7})}));
  // A copy, not a view: it has to be fetched again after further messages to see their effect.
  SimMemory memory = sim.Memory();
  EXPECT_EQ(Bytes(memory.Program(4, 9).begin(), memory.Program(4, 9).end()), program);
  EXPECT_TRUE(sim.Violations().empty());

  struct Case {
    Bytes message;
    const char* what;
  } bad[] = {
      {sysex::BuildDump(0, 0x00, 4, 0, 9, Bytes(2000, 1)), "data"},         // too short for its kind
      {[] {
         Bytes m = sysex::BuildDump(0, 0x03, 0, 0, 0, Bytes(4988, 2));
         // Byte 11 is the last one before the packed data and holds 25h in a proper dump; the rest
         // of the message stays valid.
         m[11] = 0x00;
         return m;
       }(),
       "25h"},                                                                // no dump marker
      {Own({0x73, 0x00, 0x01, 0x00, 0x01, 0x25, 0x90, 0x01, 0xF7}), "status"},  // a status byte inside
  };
  for (const Case& c : bad) {
    // Violations add up over the cases, so each case is judged by growth and not by a fixed
    // number.
    const size_t before = sim.Violations().size();
    Ask(c.message);
    EXPECT_GT(sim.Violations().size(), before) << c.what;
  }
  memory = sim.Memory();
  EXPECT_EQ(Bytes(memory.Program(4, 9).begin(), memory.Program(4, 9).end()), program);  // unchanged
}

// Each fault is used up by the requests that follow it, so the next one starts from normal
// behaviour. The reply taken at the start serves as the measure for the comparisons.
TEST_F(SimInstrumentTest, FaultsChangeTheReply) {
  const Bytes request = sysex::BuildDumpRequest(0, 0x00, 1, 0, 2);
  const auto normal = Ask(request);
  ASSERT_EQ(normal.size(), 1u);

  sim.AddFault({Match::Function(0x72), Fault::Action::kSilent});
  EXPECT_TRUE(Ask(request).empty());
  EXPECT_EQ(Ask(request), normal);  // one time only

  // The second argument narrows the match to dump requests of kind 00, and the closing 2 makes the
  // fault last for two requests.
  sim.AddFault({Match::Function(0x72, 0x00), Fault::Action::kStatus, 0x02, 2});
  EXPECT_EQ(Ask(request), (std::vector<Bytes>{Own({0x24, 0x02, 0xF7})}));
  EXPECT_EQ(Ask(request), (std::vector<Bytes>{Own({0x24, 0x02, 0xF7})}));

  sim.AddFault({Match::Function(0x72), Fault::Action::kTruncate, 100});
  auto truncated = Ask(request);
  ASSERT_EQ(truncated.size(), 1u);
  Bytes data;
  // The packed part starts at byte 12 and ends before F7, hence the 13 bytes taken off. The
  // message is still well formed; only its data is cut, to 100 bytes.
  ASSERT_TRUE(sysex::Unpack(truncated[0].data() + 12, truncated[0].size() - 13, data));
  EXPECT_EQ(data.size(), 100u);

  sim.AddFault({Match::Function(0x72), Fault::Action::kWrongChannel});
  EXPECT_EQ(Ask(request)[0][2], 0x31);

  sim.AddFault({Match::Function(0x72), Fault::Action::kStall, 500});
  auto stalled = Ask(request);
  ASSERT_EQ(stalled.size(), 1u);
  // The reply breaks off after 500 bytes without F7, and the capture hands over that rest as it
  // is.
  EXPECT_EQ(stalled[0].size(), 500u);

  sim.AddFault({Match::Function(0x72), Fault::Action::kPieces, 100});
  Ask(request);
  auto lists = capture.Lists();
  EXPECT_EQ(lists.size(), 7u);  // 25 packets of at most 100 bytes, four a list
  EXPECT_EQ(lists[0].packets[0].size(), 100u);

  sim.AddFault({Match::Function(0x72), Fault::Action::kCorrupt});
  const auto corrupt = Ask(request);
  EXPECT_NE(corrupt, normal);

  const int64_t t0 = plimb2::MonotonicClock::Now();
  sim.AddFault({Match::Identity(), Fault::Action::kDelay, 300});
  EXPECT_EQ(Ask(sysex::BuildIdentityRequest()).size(), 1u);
  // The clock is read before the request is sent, and 10 ms are allowed for rounding and timer
  // differences.
  EXPECT_GE(capture.Lists()[0].ms - t0, 290);

  // The bank's dump is 313065 bytes long; at 10000000 bytes a second that takes about 31.3 ms. The
  // check asks for 30.
  sim.AddFault({Match::Function(0x72), Fault::Action::kRate, 10000000});  // a bank: 31 ms at least
  const int64_t t1 = plimb2::MonotonicClock::Now();
  Ask(sysex::BuildDumpRequest(0, 0x0F, 1, 0, 0));
  lists = capture.Lists();
  EXPECT_GT(lists.size(), 70u);
  EXPECT_GE(lists.back().ms - t1, 30);
  // A normal reply once more shows that no fault is left over.
  EXPECT_EQ(Ask(request), normal);
}

TEST_F(SimInstrumentTest, CommandsAddFaultsAndSendMessages) {
  std::string reply;
  // The lines run in this order on one instrument, so later ones build on earlier ones: "faults
  // clear" removes the faults added before it, and "channel 3" decides the header of the kits sent
  // at the end. A refused line must leave these results alone.
  struct Case {
    const char* line;
    bool ok;
  } lines[] = {
      {"fault status 02 for 77", true},    {"fault silent for identity times 2", true},
      {"fault delay 20 for 72:0F always", true}, {"fault stall 100", true},
      {"faults clear", true},              {"send mode 6", true},
      {"send notify 0 1", true},           {"send volume 128", true},
      {"send hex 90 3C 40", true},         {"channel 3", true},
      {"state55 1", true},                 {"modedata 0 7 0 8", true},
      {"identity family 49 02", true},     {"", true},
      {"fault", false},                    {"fault loud", false},
      {"fault delay", false},              {"fault delay x", false},
      {"fault silent for 7G", false},      {"fault silent times 0", false},
      {"send mode", false},                {"send volume 20000", false},
      {"send hex 1FF", false},             {"channel 16", false},
      {"modedata 1 2 3", false},           {"launch", false},
      {"send kits 40", true},              {"send kits 41", false},
  };
  for (const Case& c : lines) EXPECT_EQ(plimb2sim::RunCommand(sim, c.line, reply), c.ok) << c.line << ": " << reply;

  // What the commands did.
  EXPECT_EQ(sim.Channel(), 3);
  EXPECT_EQ(sim.State55(), 1);
  // "send mode 6" not only emits the message but also puts the instrument itself into that mode.
  EXPECT_EQ(sim.Mode(), 6);
  const auto sent = capture.Messages();
  ASSERT_GE(sent.size(), 4u);
  EXPECT_EQ(sent[0], (Bytes{0xF0, 0x42, 0x30, 0x00, 0x01, 0x49, 0x4E, 0x06, 0xF7}));
  EXPECT_EQ(sent[2], (Bytes{0xF0, 0x7F, 0x00, 0x04, 0x01, 0x01, 0x00, 0xF7}));
  // The kits of bank 40h, on the channel set before.
  EXPECT_EQ(Bytes(sent.back().begin(), sent.back().begin() + 11),
            (Bytes{0xF0, 0x42, 0x33, 0x00, 0x01, 0x49, 0x73, 0x12, 0x40, 0x00, 0x00}));
  // Bank 40h holds 16 kits, sent as one dump with a single header.
  EXPECT_EQ(sent.back().size(), sysex::DumpTotal(16 * SimMemory::kDrumKit));
  ASSERT_TRUE(plimb2sim::RunCommand(sim, "fault status 02 for 77", reply));
  // Taken before the refused write, to be compared with the programs afterwards.
  const SimMemory before = sim.Memory();
  EXPECT_EQ(Ask(sysex::BuildWriteRequest(3, 0, 1, 2)), (std::vector<Bytes>{sysex::BuildStatusReply(3, 0x02)}));
  EXPECT_TRUE(sim.Memory().programs == before.programs);  // write-protected: nothing written
  EXPECT_EQ(Ask(sysex::BuildIdentityRequest())[0][6], 0x49);
  EXPECT_EQ(Ask(sysex::BuildIdentityRequest())[0][7], 0x02);
}

// Checks the image against the layout's offsets, which the editor uses too, and not only against
// itself: a round trip alone would also pass if both directions had the same block in the wrong
// place.
TEST_F(SimInstrumentTest, TheImageRoundTripsAndItsBlocksSitWhereTheLayoutSays) {
  SimMemory memory;
  memory.FillPattern();
  const Bytes image = memory.ToImage();
  ASSERT_EQ(image.size(), static_cast<size_t>(img::kImageSize));
  EXPECT_TRUE(std::equal(memory.global.begin(), memory.global.end(), image.begin() + img::kGlobalOffset));
  const auto bank = memory.ProgramBank(3);
  EXPECT_TRUE(std::equal(bank.begin(), bank.end(), image.begin() + img::ProgramOffset(3, 0)));
  const auto kit = memory.DrumKit(57);
  EXPECT_TRUE(std::equal(kit.begin(), kit.end(), image.begin() + img::UserDrumKitOffset(57)));
  // Only the first of these two multis is filled: flag 0 marks it as used, flag 1 marks the next
  // one as empty.
  EXPECT_EQ(image[img::MultiRecordOffset(0) + img::kMultiEmptyFlagByte], 0);
  EXPECT_EQ(image[img::MultiRecordOffset(1) + img::kMultiEmptyFlagByte], 1);
  EXPECT_EQ(image[img::kModeByteOffset], 2);

  // Any image, odd bytes included, comes back as it went in.
  Bytes odd(img::kImageSize);
  // Takes bits 24 to 31 of the product, which gives scattered values over the full byte range,
  // including ones that no field would normally hold.
  for (size_t i = 0; i < odd.size(); ++i) odd[i] = static_cast<uint8_t>(i * 2654435761u >> 24);
  SimMemory other;
  ASSERT_TRUE(other.FromImage(odd));
  EXPECT_TRUE(other.ToImage() == odd);
  // An image of any other size is turned down as a whole.
  EXPECT_FALSE(other.FromImage(Bytes(100)));

  const std::string path = folder + "/image";
  std::string error;
  ASSERT_TRUE(plimb2sim::WriteImageFileAtomically(path, odd, error)) << error;
  Bytes read;
  ASSERT_TRUE(plimb2sim::ReadImageFile(path, read, error)) << error;
  EXPECT_TRUE(read == odd);
  ASSERT_TRUE(sim.LoadImage(path, error));
  ASSERT_TRUE(sim.SaveImage(folder + "/again", error));
  ASSERT_TRUE(plimb2sim::ReadImageFile(folder + "/again", read, error));
  EXPECT_TRUE(read == odd);
}

// Covers loading first, then saving. Each refusal must come with an error text, and neither the
// simulator's memory nor an existing good file may change.
TEST_F(SimInstrumentTest, BadImageFilesAreRefusedAndChangeNothing) {
  const Bytes before = sim.Memory().ToImage();
  const std::string small = folder + "/small", fifo = folder + "/fifo", link = folder + "/link", dir = folder + "/dir";
  std::ofstream(small) << "not an image";
  // Opening a FIFO for reading normally blocks until a writer appears, so this case would hang if
  // the loader opened it like a plain file.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
  std::string error;
  ASSERT_TRUE(plimb2sim::WriteImageFileAtomically(folder + "/good", before, error));
  // Points to a valid image, so a refusal can only be due to the link itself.
  ASSERT_EQ(symlink((folder + "/good").c_str(), link.c_str()), 0);
  for (const std::string& path : {small, fifo, link, dir, folder + "/missing"}) {
    error.clear();
    EXPECT_FALSE(sim.LoadImage(path, error)) << path;
    EXPECT_FALSE(error.empty()) << path;
  }
  EXPECT_TRUE(sim.Memory().ToImage() == before);

  // A save into a missing folder, or over a folder, fails; an existing file survives a failure.
  EXPECT_FALSE(plimb2sim::WriteImageFileAtomically(folder + "/none/image", before, error));
  EXPECT_FALSE(plimb2sim::WriteImageFileAtomically(dir, before, error));
  EXPECT_FALSE(plimb2sim::WriteImageFileAtomically(fifo, before, error));
  // Root may write into a folder whatever its mode bits say, so the failure can't be provoked
  // there.
  if (geteuid() != 0) {
    ASSERT_EQ(chmod(folder.c_str(), 0500), 0);
    EXPECT_FALSE(plimb2sim::WriteImageFileAtomically(folder + "/good", Bytes(img::kImageSize, 7), error));
    // Write permission is given back so that the folder can be emptied at the end.
    ASSERT_EQ(chmod(folder.c_str(), 0700), 0);
  }
  Bytes read;
  // Still holds the first image and not the bytes of value 7 from the failed save.
  ASSERT_TRUE(plimb2sim::ReadImageFile(folder + "/good", read, error));
  EXPECT_TRUE(read == before);
}

}  // namespace
