/*
 * Runs devices published as Unix sockets in a folder against the backend that finds them there and
 * the link classes that open them. The usual path is: a device starts in a fresh folder, the
 * backend lists it, a port is opened from an enumerated record, and the bytes are checked at the
 * far end. Some tests put a raw listening socket in the device's place, so that it can stall or
 * carry an odd description. Tests that emit from a device in this process first wait for
 * InputConnections. The last test talks to a second process that echoes what it gets.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <thread>

#include "link/CCoreMIDIIn.h"
#include "link/CMIDIOut.h"
#include "link/CoreMIDIOut.h"
#include "link/SysExMessages.h"
#include "link/TimeStamp.h"
#include "platform/midi/SocketDevice.h"
#include "platform/midi/SocketEndpoints.h"
#include "platform/midi/SocketWire.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using plimb2::midi::SocketDevice;
using plimb2::midi::SocketEndpoints;
using Bytes = std::vector<uint8_t>;

// A folder of its own for each test, so that no test lists another's devices. Declare it first: it
// is then destroyed last, after the devices and backends that use the folder.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "plimb2-midi-XXXXXX").string();
    path_ = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    // With an error code remove_all does not throw for a file it cannot delete; an exception
    // leaving a destructor would end the process.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Collects what an input port delivers; System Exclusive pieces are joined into messages.
struct Collector : IMIDIInCallback {
  // Guards the lists and pending, which the callbacks fill while the test waits on cv.
  std::mutex m;
  std::condition_variable cv;
  std::vector<Bytes> shorts, messages;
  Bytes pending;
  void OnShortMessage(IMIDIIn*, int64_t, const uint8_t* b, size_t n) override {
    std::lock_guard<std::mutex> l(m);
    shorts.emplace_back(b, b + n);
    cv.notify_all();
  }
  void OnSysEx(IMIDIIn*, int64_t, const uint8_t* b, size_t n) override {
    std::lock_guard<std::mutex> l(m);
    pending.insert(pending.end(), b, b + n);
    // Only the last byte of a piece is looked at: {F0 42} stays pending, and {30 F7} then closes
    // it as one message of four bytes.
    if (!pending.empty() && pending.back() == 0xF7) {
      messages.push_back(std::move(pending));
      pending.clear();
    }
    cv.notify_all();
  }
  // n is the total since the collector was made, not the number of new messages. False means that
  // 20 seconds passed without reaching it.
  bool WaitShorts(size_t n) {
    std::unique_lock<std::mutex> l(m);
    return cv.wait_for(l, std::chrono::seconds(20), [&] { return shorts.size() >= n; });
  }
  bool WaitMessages(size_t n) {
    std::unique_lock<std::mutex> l(m);
    return cv.wait_for(l, std::chrono::seconds(20), [&] { return messages.size() >= n; });
  }
};

// Keeps what the device receives as one run of bytes without message bounds, so a test waits for a
// byte total and compares by position.
struct DeviceSide : SocketDevice::IHandler {
  std::mutex m;
  std::condition_variable cv;
  Bytes received;
  void OnReceive(const uint8_t* b, size_t n) override {
    std::lock_guard<std::mutex> l(m);
    received.insert(received.end(), b, b + n);
    cv.notify_all();
  }
  bool WaitBytes(size_t n) {
    std::unique_lock<std::mutex> l(m);
    return cv.wait_for(l, std::chrono::seconds(20), [&] { return received.size() >= n; });
  }
};

TEST(SocketWire, PacketListsAndDescriptions) {
  // The empty packet in the middle must survive the round trip, which is why three packets are
  // expected back and {3} is looked for at index 2.
  Bytes d = plimb2::midi::wire::EncodePacketList({{1, 2}, {}, {3}});
  std::vector<plimb2::midi::Packet> packets;
  ASSERT_TRUE(plimb2::midi::wire::DecodePacketList(d.data(), d.size(), packets));
  ASSERT_EQ(packets.size(), 3u);
  EXPECT_EQ(packets[0].length, 2u);
  EXPECT_EQ(packets[2].data[0], 3);
  d[0] = 200;  // a length past the end
  EXPECT_FALSE(plimb2::midi::wire::DecodePacketList(d.data(), d.size(), packets));
  // A packet too long to encode is reported by an empty result, not by a shortened one.
  EXPECT_TRUE(plimb2::midi::wire::EncodePacketList({Bytes(70000)}).empty());

  plimb2::midi::wire::DeviceInfo info{"Dev", "DAVU", "PLIMB2", "Out", ""};
  auto back = plimb2::midi::wire::ParseInfo(plimb2::midi::wire::FormatInfo(info));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->model, "PLIMB2");
  EXPECT_EQ(back->destination, "");
  EXPECT_FALSE(plimb2::midi::wire::ParseInfo("no equals sign\n"));
  EXPECT_FALSE(plimb2::midi::wire::ParseInfo("model=x\n"));
  EXPECT_FALSE(plimb2::midi::wire::IsValidDeviceFileName("../x"));
  EXPECT_FALSE(plimb2::midi::wire::IsValidDeviceFileName(".hidden"));
  EXPECT_TRUE(plimb2::midi::wire::IsValidDeviceFileName("plimb2-sim_1"));
}

TEST(SocketEndpoints, ListsPublishedDevicesAndIgnoresStrayFiles) {
  TempDir dir;
  SocketDevice a, b;
  ASSERT_TRUE(a.Start(dir.path(), "a", {"Synth A", "DAVU", "PLIMB2", "Out", "In"}, nullptr));
  ASSERT_TRUE(b.Start(dir.path(), "b", {"Only Out", "X", "Y", "Out", ""}, nullptr));
  // Both strays offer a source: c has no socket and d has a plain file in its place. Let through,
  // they would raise the source count from 2 to 4.
  std::ofstream(dir.path() + "/c.info") << "device=No socket\nsource=Out\n";
  std::ofstream(dir.path() + "/d.sock") << "not a socket";
  std::ofstream(dir.path() + "/d.info") << "device=D\nsource=Out\n";

  SocketEndpoints backend(dir.path());
  auto sources = backend.Sources();
  auto destinations = backend.Destinations();
  ASSERT_EQ(sources.size(), 2u);
  ASSERT_EQ(destinations.size(), 1u);
  EXPECT_EQ(sources[0].device, "Synth A");
  EXPECT_EQ(sources[0].manufacturer, "DAVU");
  EXPECT_EQ(destinations[0].endpoint, "In");
  EXPECT_TRUE(sources[0].ref & SocketEndpoints::kRefBit);
  // Refs stay the same between scans, and a source ref does not open an output.
  EXPECT_EQ(backend.Sources()[0].ref, sources[0].ref);
  EXPECT_EQ(backend.OpenOutput(sources[0].ref, "c", "p"), nullptr);

  // The backend made before the stop must notice it, so a list once scanned may not be kept for
  // good.
  b.Stop();
  EXPECT_EQ(backend.Sources().size(), 1u);
}

TEST(SocketEndpoints, SendsAndReceivesInOneProcess) {
  TempDir dir;
  DeviceSide side;
  SocketDevice device;
  ASSERT_TRUE(device.Start(dir.path(), "synth", {"PLIMB2", "DAVU INC.", "PLIMB2", "Out", "In"}, &side));
  SocketEndpoints backend(dir.path());
  CoreMIDIOut out(backend);
  CCoreMIDIIn in(backend);
  std::vector<PortRecord> outs, ins;
  out.Enumerate(outs);
  in.Enumerate(ins);
  ASSERT_EQ(outs.size(), 1u);
  ASSERT_EQ(ins.size(), 1u);
  EXPECT_EQ(outs[0].name, "PLIMB2:In");
  Collector got;
  ASSERT_TRUE(out.Open(&outs[0]));
  ASSERT_TRUE(in.Open(&ins[0], &got));

  Bytes big(100000, 0x01);
  big.front() = 0xF0;
  big.back() = 0xF7;
  ASSERT_TRUE(out.SendSysEx(big.data(), big.size(), 5000));
  const uint8_t note[] = {0x90, 0x3C, 0x40};
  ASSERT_TRUE(out.SendShort(note, 3));
  // The message and the note reach the device as one run of 100,003 bytes; the comparison below
  // also shows that the message came first.
  ASSERT_TRUE(side.WaitBytes(big.size() + 3));
  EXPECT_TRUE(std::equal(big.begin(), big.end(), side.received.begin()));

  // Wait until the device has taken the input's connection, then emit.
  for (int i = 0; i < 2000 && device.InputConnections() == 0; ++i) usleep(1000);
  // A connect can succeed while the connection still waits in the device's listen queue. Packets
  // emitted at that point would have no input to go to.
  ASSERT_EQ(device.InputConnections(), 1u);
  // The first packet is a whole short message. The System Exclusive message is split over the
  // other two and has to come out as F0 42 30 F7.
  ASSERT_TRUE(device.Emit({{0xC0, 0x05}, {0xF0, 0x42}, {0x30, 0xF7}}));
  ASSERT_TRUE(got.WaitMessages(1));
  ASSERT_TRUE(got.WaitShorts(1));
  EXPECT_EQ(got.messages[0], (Bytes{0xF0, 0x42, 0x30, 0xF7}));
  EXPECT_EQ(got.shorts[0], (Bytes{0xC0, 0x05}));
  in.Close();
  out.Close();
}

TEST(SocketEndpoints, AVanishedDeviceDoesNotOpen) {
  TempDir dir;
  // A listening socket whose connections are never accepted or read.
  SocketDevice device;
  ASSERT_TRUE(device.Start(dir.path(), "stuck", {"PLIMB2", "DAVU", "PLIMB2", "", "In"}, nullptr));
  SocketEndpoints backend(dir.path());
  // The ref is taken while the device is up, so that a ref once good is tried after the stop.
  auto destinations = backend.Destinations();
  ASSERT_EQ(destinations.size(), 1u);
  device.Stop();
  // The device's socket file is gone: opening fails cleanly.
  CoreMIDIOut out(backend);
  // Enumerate would no longer list the device, so the record is built by hand: inst carries the
  // four bytes of the ref as they lie in memory.
  PortRecord r{1, "x", {}};
  r.inst.resize(4);
  std::memcpy(r.inst.data(), &destinations[0].ref, 4);
  EXPECT_FALSE(out.Open(&r));
}

TEST(SocketEndpoints, ABlockedDeviceMakesSysExTimeOut) {
  TempDir dir;
  // A device side that accepts and never reads: a raw listening socket.
  std::string sockPath = dir.path() + "/blocked.sock";
  int listenFd = socket(AF_UNIX, SOCK_SEQPACKET, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strcpy(addr.sun_path, sockPath.c_str());
  ASSERT_EQ(bind(listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
  // The kernel completes a connect as soon as the connection is queued, so Open succeeds although
  // nothing here calls accept.
  ASSERT_EQ(listen(listenFd, 4), 0);
  std::ofstream(dir.path() + "/blocked.info") << "device=PLIMB2\nmanufacturer=DAVU\nmodel=PLIMB2\ndestination=In\n";
  SocketEndpoints backend(dir.path());
  CoreMIDIOut out(backend);
  std::vector<PortRecord> outs;
  out.Enumerate(outs);
  ASSERT_EQ(outs.size(), 1u);
  ASSERT_TRUE(out.Open(&outs[0]));
  Bytes piece(4096, 0x01);
  // A send that needs no waiting goes at once; a message longer than one datagram is never tried.
  using Try = IMIDIOut::TrySend;
  EXPECT_EQ(out.TrySendSysEx(piece.data(), piece.size()), Try::kSent);
  Bytes long_(plimb2::midi::wire::kMaxSysExPiece + 1, 0x01);
  // Busy here does not mean a full device, as a single 4,096-byte piece is waiting. It tells the
  // caller that this message cannot go by way of a try.
  EXPECT_EQ(out.TrySendSysEx(long_.data(), long_.size()), Try::kBusy);
  bool ok = true;
  auto start = std::chrono::steady_clock::now();
  // Nobody reads, so the pieces pile up in the socket until one finds no room for 50 ms and fails.
  // The count only bounds the loop, at about 41 MB.
  for (int i = 0; i < 10000 && ok; ++i) ok = out.SendSysEx(piece.data(), piece.size(), 50);
  EXPECT_FALSE(ok);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  // With the device's buffer full a try is busy (a send that waited would have failed).
  EXPECT_EQ(out.TrySendSysEx(piece.data(), piece.size()), Try::kBusy);
  // Once the device has gone the try fails.
  close(listenFd);
  // Closing the listener also ends the connection it never accepted. The answer must change from
  // busy to failed, or a caller would go on trying for ever.
  EXPECT_EQ(out.TrySendSysEx(piece.data(), piece.size()), Try::kFailed);
  out.Close();
}

// A listening socket that never accepts, made by hand so that its description can be anything.
int ListenAt(const std::string& path, int backlog) {
  int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strcpy(addr.sun_path, path.c_str());
  // bind creates the socket file, so nothing may exist at the path yet. The caller owns the
  // descriptor returned and closes it; -1 means that nothing was left open.
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || listen(fd, backlog) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

constexpr const char* kInfo = "device=PLIMB2\nmanufacturer=DAVU\nmodel=PLIMB2\nsource=Out\ndestination=In\n";

TEST(SocketEndpoints, DescriptionsAreOnlyRegularFilesOfTheUser) {
  TempDir dir;
  // All four names get a listening socket, so only the description can decide which of them are
  // listed.
  std::vector<int> listeners;
  for (const char* name : {"good", "fifo", "link", "foreign"})
    listeners.push_back(ListenAt(dir.path() + "/" + name + ".sock", 4));
  std::ofstream(dir.path() + "/good.info") << kInfo;
  ASSERT_EQ(mkfifo((dir.path() + "/fifo.info").c_str(), 0600), 0);
  std::ofstream(dir.path() + "/elsewhere.txt") << kInfo;
  // The link leads to a proper description in the same folder, so being a link is the one thing
  // that can rule it out.
  ASSERT_EQ(symlink((dir.path() + "/elsewhere.txt").c_str(), (dir.path() + "/link.info").c_str()), 0);
  std::ofstream(dir.path() + "/foreign.info") << kInfo;
  // Giving a file away takes root. Without it foreign.info stays the user's own and is rightly
  // listed, so two devices are expected and not one.
  const bool canGiveAway = geteuid() == 0;
  if (canGiveAway) {
    ASSERT_EQ(chown((dir.path() + "/foreign.info").c_str(), 65534, 65534), 0);
  }

  // A FIFO would block a plain open for ever: enumerate on another thread and free it if so.
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  std::vector<plimb2::midi::EndpointInfo> found;
  // The thread uses the locals above by reference, and destroying a joinable thread ends the
  // process. No ASSERT may therefore stand between here and the join.
  std::thread scan([&] {
    SocketEndpoints backend(dir.path());
    auto list = backend.Destinations();
    std::lock_guard<std::mutex> l(m);
    found = list;
    done = true;
    cv.notify_all();
  });
  bool inTime;
  {
    std::unique_lock<std::mutex> l(m);
    inTime = cv.wait_for(l, std::chrono::seconds(10), [&] { return done; });
  }
  if (!inTime) {
    // Opening the write end lets a reader blocked in open go on, and closing it gives that reader
    // an end of file. If no reader waits, the non-blocking open fails, hence the check.
    int unblock = open((dir.path() + "/fifo.info").c_str(), O_WRONLY | O_NONBLOCK);
    if (unblock >= 0) close(unblock);
  }
  scan.join();
  EXPECT_TRUE(inTime) << "enumeration blocked on a FIFO";
  ASSERT_EQ(found.size(), canGiveAway ? 1u : 2u);
  EXPECT_EQ(found[0].endpoint, "In");
  for (int fd : listeners) close(fd);
}

TEST(SocketEndpoints, ADeviceThatStopsAcceptingDoesNotHangOpen) {
  TempDir dir;
  const std::string sock = dir.path() + "/full.sock";
  int listener = ListenAt(sock, 0);
  ASSERT_GE(listener, 0);
  std::ofstream(dir.path() + "/full.info") << kInfo;
  // Fill the backlog: the listener never accepts.
  std::vector<int> waiting;
  for (int i = 0; i < 4; ++i) {
    int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, sock.c_str());
    // A non-blocking connect fails at once when the queue is full, which ends the filling. The
    // descriptors that got in stay open to keep their places.
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
      close(fd);
      break;
    }
    waiting.push_back(fd);
  }
  ASSERT_FALSE(waiting.empty());

  SocketEndpoints backend(dir.path());
  CoreMIDIOut out(backend);
  std::vector<PortRecord> outs;
  out.Enumerate(outs);
  ASSERT_EQ(outs.size(), 1u);
  std::mutex m;
  std::condition_variable cv;
  // opened starts as true, so the check at the end passes only if Open really came back with
  // false.
  bool done = false, opened = true;
  std::thread opener([&] {
    bool ok = out.Open(&outs[0]);
    std::lock_guard<std::mutex> l(m);
    opened = ok;
    done = true;
    cv.notify_all();
  });
  bool inTime;
  {
    std::unique_lock<std::mutex> l(m);
    inTime = cv.wait_for(l, std::chrono::seconds(20), [&] { return done; });
  }
  // Free a blocked connect so the thread can end.
  fcntl(listener, F_SETFL, fcntl(listener, F_GETFL) | O_NONBLOCK);
  // Not entered when Open returned in time. Otherwise each round empties the queue and waits 100
  // ms; one round may not do, as the blocked connect can take its place after the queue was
  // emptied.
  for (bool finished = inTime; !finished;) {
    for (int fd; (fd = accept(listener, nullptr, nullptr)) >= 0;) close(fd);
    std::unique_lock<std::mutex> l(m);
    finished = cv.wait_for(l, std::chrono::milliseconds(100), [&] { return done; });
  }
  opener.join();
  EXPECT_TRUE(inTime) << "Open waited for the device without end";
  EXPECT_FALSE(opened);
  for (int fd : waiting) close(fd);
  close(listener);
}

TEST(SocketEndpoints, AnEmptyDatagramIsNotAHangUp) {
  TempDir dir;
  SocketDevice device;
  ASSERT_TRUE(device.Start(dir.path(), "synth", {"PLIMB2", "DAVU", "PLIMB2", "Out", "In"}, nullptr));
  SocketEndpoints backend(dir.path());
  CCoreMIDIIn in(backend);
  std::vector<PortRecord> ins;
  in.Enumerate(ins);
  ASSERT_EQ(ins.size(), 1u);
  Collector got;
  ASSERT_TRUE(in.Open(&ins[0], &got));
  for (int i = 0; i < 2000 && device.InputConnections() == 0; ++i) usleep(1000);
  ASSERT_EQ(device.InputConnections(), 1u);
  ASSERT_TRUE(device.Emit({}));  // an empty packet list: a datagram of no bytes
  // On a SOCK_SEQPACKET socket a read of 0 bytes can mean an empty datagram or a closed peer. The
  // note arrives only if the input did not take the first for the second.
  ASSERT_TRUE(device.Emit({{0x90, 0x3C, 0x40}}));
  ASSERT_TRUE(got.WaitShorts(1));
  EXPECT_EQ(got.shorts[0], (Bytes{0x90, 0x3C, 0x40}));
  in.Close();
}

// Holds the reader in its first delivery until released, so that the rest of a burst waits in
// the socket and is read on one wake-up.
struct GatedCollector : Collector {
  // The gate has a lock of its own, so the held reader does not keep m from a test that waits for
  // messages.
  std::mutex gateLock;
  std::condition_variable gateOpened;
  bool open = false;
  bool first = true;
  void OnShortMessage(IMIDIIn* in, int64_t stamp, const uint8_t* b, size_t n) override {
    if (first) {
      first = false;
      std::unique_lock<std::mutex> l(gateLock);
      // The predicate covers a Release that came before the first delivery, and the time limit
      // frees the reader if the test returned early without one.
      gateOpened.wait_for(l, std::chrono::seconds(20), [&] { return open; });
    }
    Collector::OnShortMessage(in, stamp, b, n);
  }
  void Release() {
    std::lock_guard<std::mutex> l(gateLock);
    open = true;
    gateOpened.notify_all();
  }
};

TEST(SocketEndpoints, AWaitingBurstArrivesWholeAndInOrder) {
  TempDir dir;
  SocketDevice device;
  ASSERT_TRUE(device.Start(dir.path(), "synth", {"PLIMB2", "DAVU", "PLIMB2", "Out", "In"}, nullptr));
  SocketEndpoints backend(dir.path());
  CCoreMIDIIn in(backend);
  std::vector<PortRecord> ins;
  in.Enumerate(ins);
  ASSERT_EQ(ins.size(), 1u);
  GatedCollector got;
  ASSERT_TRUE(in.Open(&ins[0], &got));
  for (int i = 0; i < 2000 && device.InputConnections() == 0; ++i) usleep(1000);
  ASSERT_EQ(device.InputConnections(), 1u);

  // More datagrams than one drain takes, an empty one among them.
  constexpr int kBurst = 150;
  std::vector<Bytes> sent;
  for (int i = 0; i < kBurst; ++i) {
    if (i == kBurst / 2) {
      ASSERT_TRUE(device.Emit({}));
    }
    // Each of the 150 notes is different, so a lost, doubled or swapped one shows: i = 2 gives
    // note 2 with velocity 1, i = 130 gives note 2 with velocity 2.
    sent.push_back({0x90, static_cast<uint8_t>(i % 128), static_cast<uint8_t>(1 + i / 128)});
    ASSERT_TRUE(device.Emit({sent.back()}));
  }
  // Released only now, when the whole burst has been emitted behind the held first note.
  got.Release();
  ASSERT_TRUE(got.WaitShorts(sent.size()));
  // The reader still listens after the burst.
  sent.push_back({0x80, 0x3C, 0x00});
  ASSERT_TRUE(device.Emit({sent.back()}));
  ASSERT_TRUE(got.WaitShorts(sent.size()));
  in.Close();
  std::lock_guard<std::mutex> l(got.m);
  EXPECT_EQ(got.shorts, sent);
}

// Tells the input how much of the one dump it delivers is still to come, and counts how often
// it is asked: once after every read that delivered data.
struct PacedCollector : Collector {
  size_t total = 0;
  std::atomic<size_t> delivered{0};
  std::atomic<int> asked{0};
  void OnSysEx(IMIDIIn* in, int64_t stamp, const uint8_t* b, size_t n) override {
    // Counted before the bytes are passed on, so the question that follows the read already leaves
    // them out.
    delivered += n;
    Collector::OnSysEx(in, stamp, b, n);
  }
  size_t BytesToCome(IMIDIIn*) override {
    ++asked;
    const size_t d = delivered.load();
    // At the end of the dump the answer is 0, which lets the reader listen again without a hold.
    // The comparison also keeps the unsigned difference from wrapping.
    return d < total ? total - d : 0;
  }
};

TEST(SocketEndpoints, ADumpArrivingAtACablesPaceIsReadSeveralDatagramsAtATimeWholeAndInOrder) {
  TempDir dir;
  SocketDevice device;
  ASSERT_TRUE(device.Start(dir.path(), "synth", {"PLIMB2", "DAVU", "PLIMB2", "Out", "In"}, nullptr));
  SocketEndpoints backend(dir.path());
  CCoreMIDIIn in(backend);
  std::vector<PortRecord> ins;
  in.Enumerate(ins);
  ASSERT_EQ(ins.size(), 1u);
  PacedCollector got;
  Bytes bank(273920);
  std::mt19937 rng(5);
  for (auto& b : bank) b = static_cast<uint8_t>(rng());
  const Bytes dump = sysex::BuildDump(0, 0x0F, 2, 0, 0, bank);
  // Set before Open, because the input may ask for the bytes to come as soon as it runs.
  got.total = dump.size();
  ASSERT_TRUE(in.Open(&ins[0], &got));
  for (int i = 0; i < 2000 && device.InputConnections() == 0; ++i) usleep(1000);
  ASSERT_EQ(device.InputConnections(), 1u);

  // Datagrams of four 1,024-byte packets, a little apart, as a cable delivers them.
  int datagrams = 0;
  // A bank of this size makes a dump of 313,065 bytes, as the test with two processes finds: 76
  // full datagrams and one of 1,769 bytes, 77 in all. The limit below is then fewer than 25
  // questions.
  for (size_t at = 0; at < dump.size(); at += 4096) {
    std::vector<Bytes> list;
    const size_t end = std::min(at + 4096, dump.size());
    for (size_t p = at; p < end; p += 1024) list.emplace_back(dump.begin() + p, dump.begin() + std::min(p + 1024, end));
    ASSERT_TRUE(device.Emit(list));
    ++datagrams;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(got.WaitMessages(1));
  // The reader listens at once after the message.
  ASSERT_TRUE(device.Emit({{0x90, 0x3C, 0x40}}));
  ASSERT_TRUE(got.WaitShorts(1));
  in.Close();
  std::lock_guard<std::mutex> l(got.m);
  ASSERT_EQ(got.messages.size(), 1u);
  EXPECT_EQ(got.messages[0], dump);
  EXPECT_EQ(got.shorts[0], (Bytes{0x90, 0x3C, 0x40}));
  // The reader let the data collect between reads and took several datagrams a time (reading
  // as each one arrives asks about every one of them, however busy the machine).
  EXPECT_LT(got.asked.load(), datagrams / 3) << "of " << datagrams << " datagrams";
}

// The peer process, spawned with a pipe on its standard input and output.
class Peer {
 public:
  Peer(const std::string& folder, const std::string& name) {
    int in[2], out[2];
    // If a pipe cannot be made, pid_ stays -1 and WaitReady answers false.
    if (pipe(in) != 0 || pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // The child must not keep the write end of its own input, or it would never see the end of
    // file when the test closes its end.
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string exe = PLIMB2_SOCKET_PEER;
    char* argv[] = {exe.data(), const_cast<char*>(folder.c_str()), const_cast<char*>(name.c_str()), nullptr};
    if (posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the child's ends. With out[1] still open here, WaitReady would block for
    // ever on a peer that died before it was ready.
    close(in[0]);
    close(out[1]);
    stdin_ = in[1];
    stdout_ = out[0];
  }
  ~Peer() {
    // The input is closed before the wait because its end is what tells the peer to finish;
    // waitpid would otherwise not return.
    if (stdin_ >= 0) close(stdin_);
    if (stdout_ >= 0) close(stdout_);
    if (pid_ > 0) waitpid(pid_, &status_, 0);
  }
  bool WaitReady() {
    if (pid_ <= 0) return false;
    char buf[6] = {};
    size_t got = 0;
    // A pipe may deliver the six bytes in parts, so reading goes on until all are there. An end of
    // file means that the peer has gone.
    while (got < 6) {
      ssize_t n = read(stdout_, buf + got, 6 - got);
      if (n <= 0) return false;
      got += static_cast<size_t>(n);
    }
    return std::string(buf, 6) == "ready\n";
  }
  // Gives the raw wait status: 0 is a normal exit with code 0, and a signal gives another value.
  // stdin_ and pid_ are reset so that the destructor neither closes nor waits a second time.
  int Finish() {
    close(stdin_);
    stdin_ = -1;
    waitpid(pid_, &status_, 0);
    pid_ = -1;
    return status_;
  }

 private:
  pid_t pid_ = -1;
  int stdin_ = -1, stdout_ = -1;
  int status_ = -1;
};

TEST(SocketEndpointsTwoProcesses, ADumpInPiecesArrivesWholeAndShortMessagesKeepStampOrder) {
  TempDir dir;
  Peer peer(dir.path(), "peer");
  ASSERT_TRUE(peer.WaitReady());

  SocketEndpoints backend(dir.path());
  CCoreMIDIIn in(backend);
  std::vector<PortRecord> ins, outs;
  in.Enumerate(ins);
  ASSERT_EQ(ins.size(), 1u);
  EXPECT_EQ(ins[0].name, "PLIMB2 Peer:Out");
  Collector got;
  ASSERT_TRUE(in.Open(&ins[0], &got));

  CMIDIOut out(std::make_unique<CoreMIDIOut>(backend), nullptr);
  CoreMIDIOut(backend).Enumerate(outs);
  ASSERT_EQ(outs.size(), 1u);
  ASSERT_TRUE(out.Open(outs[0], 4, 1024));

  // The peer takes connections in order, so once this echo is back the input is live.
  const uint8_t sense[] = {0xFE};
  ASSERT_EQ(out.SendShortTimed(MidiTimeStampNow(), sense, 1), linkstatus::kDone);
  ASSERT_TRUE(got.WaitShorts(1));

  // Notes queued out of order come back in time-stamp order.
  // The send lock keeps the sender back while they are queued, however busy the machine is.
  int64_t base = MidiTimeStampNow() + 5000;
  const int kNotes = 32;
  out.SendLock().Lock();
  for (int i = 0; i < kNotes; ++i) {
    // 13 and 32 have no common factor, so the slots run 0, 13, 26, 7 and so on and each comes up
    // once. The slot is both the time offset and the note number, so the order can be read from
    // the notes.
    int slot = (i * 13) % kNotes;
    uint8_t note[] = {0x90, static_cast<uint8_t>(slot), 0x40};
    EXPECT_EQ(out.SendShortTimed(base + slot * 1000, note, 3), linkstatus::kDone);
  }
  out.SendLock().Unlock();
  ASSERT_TRUE(got.WaitShorts(1 + kNotes));

  // A program bank dump, sent in 1,024-byte pieces under the send lock.
  Bytes bank(273920);
  std::mt19937 rng(11);
  for (auto& b : bank) b = static_cast<uint8_t>(rng());
  Bytes dump = sysex::BuildDump(0, 0x0F, 2, 0, 0, bank);
  ASSERT_EQ(dump.size(), 313065u);
  {
    // The block ends the lock before the wait for the answers, so that sending is free again by
    // then.
    CXMutexLock sending(out.SendLock());
    // 313,065 bytes go out as 305 full pieces and a last one of 745.
    for (size_t at = 0; at < dump.size(); at += 1024) {
      ASSERT_EQ(out.SendSysEx(dump.data() + at, std::min<size_t>(1024, dump.size() - at)), linkstatus::kDone);
    }
  }
  // Two messages come back: the echo of the dump, and after it the peer's status reply.
  ASSERT_TRUE(got.WaitMessages(2));
  {
    std::lock_guard<std::mutex> l(got.m);
    // Index 0 holds the echoed 0xFE, so the notes start at 1.
    for (int i = 0; i < kNotes; ++i) EXPECT_EQ(got.shorts[1 + i][1], i);
    EXPECT_EQ(got.messages[0], dump);
    // The peer found a whole program bank.
    EXPECT_EQ(got.messages[1], sysex::BuildStatusReply(0, 0x00));
  }
  out.Close();
  in.Close();
  EXPECT_EQ(peer.Finish(), 0);
}

}  // namespace
