// What the instrument sends, through the link's System Exclusive input and reply matching into
// the model, connected once to the simulated instrument. Input: a byte that seeds how the rest is
// cut into pieces (bit 7: a request waits for a reply meanwhile, bit 6: with its progress window),
// four bytes of the reply template the request expects (dump kind and its three parameters, bytes
// from 80h on match anything), then the bytes the instrument sends.
//
// Each piece ends at most one message, so what each message did is seen on its own: a refused
// message queues nothing for the main thread and, while nothing before it in the run was applied,
// leaves the image as it was; a request completed as done was completed by a message the model
// took (a completed request makes way for a new one). After the run the image, the mode, the channel and the link's announcement are put back.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz/TempFolder.h"
#include "link/LinkPause.h"
#include "link/RemoteMIDIImpl.h"
#include "link/SysExMessages.h"
#include "link/synth/RemoteSynthImpl.h"
#include "model/ImageLayout.h"
#include "platform/mainloop/RunLoop.h"
#include "platform/midi/LoopbackBackend.h"
#include "platform/progress/AsyncProgressUIDialog.h"
#include "platform/progress/HeadlessProgressWindow.h"
#include "tools/plimb2-sim/SimDevices.h"
#include "tools/plimb2-sim/SimInstrument.h"

namespace {

namespace img = Q52730::image;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// A private preferences folder, no display (a box fails at once), the link's pauses at zero.
struct Environment {
  Environment() {
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    unsetenv("DISPLAY");
    linkpause::SetScale(0);
  }
  fuzzsupport::TempFolder config{"plimb2-received-fuzz"};
};

std::unique_ptr<IAsyncProgressUI> HeadlessProgress(plimb2::RunLoop& loop) {
  return std::make_unique<CAsyncProgressUIDialogMac>(
      [](const ProgressWindowSetup& setup) -> std::unique_ptr<IProgressWindow> {
        return std::make_unique<HeadlessProgressWindow>(setup, std::make_shared<ProgressWindowLog>());
      },
      loop);
}

struct World {
  World() : device(backend, sim) {
    plimb2::RunLoop::SetMainForTesting(&loop);
    sim.WithMemory([](plimb2sim::SimMemory& m) {
      m.FillPattern();
      m.global[img::kGlobalMidiChannelByte] = 0;
    });
    Q52730::CRemoteMIDIImpl::Setup setup;
    setup.backend = &backend;
    setup.loop = &loop;
    setup.progressUI = HeadlessProgress(loop);
    Q52730::CRemoteSynthImpl::Setup options;
    options.link = std::make_unique<Q52730::CRemoteMIDIImpl>(std::move(setup));
    model = std::make_unique<Q52730::CRemoteSynthImpl>(std::move(options));
    Check(model->Connect(false, false));
    link = static_cast<Q52730::CRemoteMIDIImpl*>(model->Link());
    loop.RunUntilIdle();
    model->ApplyReceived();
    mode = model->GetImage()[img::kModeByteOffset];
    reference.assign(model->GetImage(), model->GetImage() + img::kImageSize);
  }

  bool ImageIsReference() { return std::memcmp(model->GetImage(), reference.data(), reference.size()) == 0; }

  // Copies back the pages that differ.
  void RestoreImage() {
    uint8_t* image = model->GetImage();
    constexpr size_t kPage = 65536;
    for (size_t at = 0; at < reference.size(); at += kPage) {
      const size_t n = std::min(kPage, reference.size() - at);
      if (std::memcmp(image + at, reference.data() + at, n) != 0) std::memcpy(image + at, reference.data() + at, n);
    }
  }

  void Reset(bool applied) {
    link->OnSysExAborted(link->Input());
    link->GetNextDumpRecord()->kind.store(0);
    link->GetNextDumpRecord()->size.store(0);
    link->SetGlobalChannel(0);
    loop.RunUntilIdle();
    applied = model->ApplyReceived() > 0 || applied;
    if (!applied) return;
    if (model->GetImage()[img::kModeByteOffset] != mode) {
      model->OnModeChanged(mode);
      model->ApplyReceived();
    }
    RestoreImage();
  }

  Environment environment;
  plimb2::RunLoop loop;
  plimb2::midi::LoopbackBackend backend;
  plimb2sim::CSimInstrument sim;
  plimb2sim::CSimLoopbackDevice device;
  std::unique_ptr<Q52730::CRemoteSynthImpl> model;
  Q52730::CRemoteMIDIImpl* link = nullptr;
  uint8_t mode = 0;
  std::vector<uint8_t> reference;
};

// A request that waits for a reply: the dump header of the template, or a status reply.
class Request {
 public:
  Request(Q52730::CRemoteMIDIImpl& link, const uint8_t* pattern, bool window) : link_(link) {
    expected_ = sysex::Header(0, sysex::Fn::kDump);
    for (int i = 0; i < 4; ++i) expected_.push_back(pattern[i] >= 0x80 ? 0xFF : pattern[i]);
    error_ = sysex::Header(0, sysex::Fn::kStatusReply);
    error_.push_back(0xFF);
    CSysExRequest::Spec spec;
    spec.flags = CSysExRequest::kWait | (window ? uint32_t{CSysExRequest::kReceiveProgress} : 0u);
    spec.expectedLength = 313065;
    spec.expected = expected_;
    spec.error = error_;
    started_ = link_.Request().Start(spec, nullptr) == linkstatus::kDone;
  }
  ~Request() {
    if (started_) link_.Request().End();
  }
  bool Completed() { return started_ && link_.Request().Progress().IsCompleted(); }
  LinkStatus Status() { return link_.Request().Progress().Status(); }

 private:
  Q52730::CRemoteMIDIImpl& link_;
  sysex::Bytes expected_, error_;
  bool started_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  static World world;
  Q52730::CRemoteSynthImpl& model = *world.model;
  Q52730::CRemoteMIDIImpl& link = *world.link;
  uint32_t seed = data[0] | 1u;
  auto next = [&seed] {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return seed;
  };
  bool applied = false;
  {
    std::unique_ptr<Request> request;
    const auto startRequest = [&] {
      request.reset();
      if (data[0] & 0x80) request = std::make_unique<Request>(link, data + 1, data[0] & 0x40);
    };
    startRequest();
    size_t at = 5;
    while (at < size) {
      size_t n = 1 + next() % 256;
      if (next() % 8 == 0) n = 1 + next() % 65536;
      n = std::min(n, size - at);
      if (const void* end = std::memchr(data + at, sysex::kEnd, n))
        n = static_cast<size_t>(static_cast<const uint8_t*>(end) - (data + at)) + 1;
      const uint64_t refused = model.RefusedCount();
      link.OnSysEx(link.Input(), 0, data + at, n);
      at += n;
      const bool refusedNow = model.RefusedCount() != refused;
      const size_t ran = model.ApplyReceived();
      if (refusedNow) {
        Check(ran == 0 && !model.LastRefusal().empty());
        if (!applied) Check(world.ImageIsReference());
      }
      applied = applied || ran > 0;
      if (request && request->Completed()) {
        if (request->Status() == linkstatus::kDone) Check(!refusedNow);
        startRequest();
      }
      if (next() % 64 == 0) link.OnSysExAborted(link.Input());
    }
  }
  world.Reset(applied);
  return 0;
}
