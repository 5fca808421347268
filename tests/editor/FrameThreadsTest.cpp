// Values the instrument reports arrive on the MIDI input thread; a page shows them on its next
// tick, on the main thread only. Notifications posted from several threads while the page
// handles its queue all arrive once, in each thread's order.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "controls/XEKnob.h"
#include "editor/CTabPageLayer.h"
#include "editor/XERemoteSynthEventHandler.h"
#include "tests/editor/EditorFakes.h"
#include "toolkit/LayoutItem.h"

namespace {

using namespace editor_test;

const CLayoutItem kChildren[] = {
    {"knob", "", "", GsvLayoutClass::kKnob, kArpId, 20, 30, 0, 0, 0, nullptr},
};
const CLayoutItem kPage = {"Layer", "", "", 0, 0, 0, 0, 559, 230, 1, kChildren};

// Records the thread of every control refresh.
class WatchedPage : public EditTabPageLayerBase {
 public:
  explicit WatchedPage(Q52730::IRemoteSynth* model) : EditTabPageLayerBase(model, kGlobalSectionType) {}
  void OnControlUpdated(CGsvControl*, Q52730::ISection*, int32_t) override {
    threads.push_back(std::this_thread::get_id());
  }
  std::vector<std::thread::id> threads;
};

TEST_F(FrameFixture, AReportedValueRedrawsOnTheNextTickAndOnTheMainThreadOnly) {
  auto page = std::make_unique<WatchedPage>(&model);
  ASSERT_TRUE(page->CreateFromLayout(&kPage, &window, ""));
  page->Show(false);
  Deliver();
  auto* knob = dynamic_cast<XEKnob*>(page->FindControl(kArpId, 0));
  ASSERT_NE(knob, nullptr);
  const int32_t before = knob->GetValue();
  const int32_t reported = before == 9 ? 10 : 9;
  page->threads.clear();

  std::thread midi([&] { sections.global.ApplyReceivedValue(kArpId, reported, 2); });
  midi.join();
  EXPECT_EQ(knob->GetValue(), before);
  Deliver();
  EXPECT_EQ(knob->GetValue(), before);  // queued for the page's tick
  EXPECT_TRUE(page->threads.empty());
  page->Tick(17);
  EXPECT_EQ(knob->GetValue(), reported);
  ASSERT_FALSE(page->threads.empty());
  for (std::thread::id id : page->threads) EXPECT_EQ(id, std::this_thread::get_id());
  EXPECT_TRUE(sections.host.link.changes.empty());  // the instrument's own value is not sent back
  page.reset();
}

class Counter : public XERemoteSynthEventHandler {
 public:
  std::vector<int32_t> seen[4];

 protected:
  void OnSynthEvent15(Q52730::ISection*, int32_t id) override { seen[id >> 16].push_back(id & 0xFFFF); }
};

TEST(FrameThreads, RecordsPostedFromSeveralThreadsDuringProcessingArriveOnceAndInOrder) {
  Counter handler;
  constexpr int kPosts = 2000;
  std::atomic<int> running{4};
  std::vector<std::thread> posters;
  for (int t = 0; t < 4; ++t)
    posters.emplace_back([&, t] {
      for (int i = 0; i < kPosts; ++i) handler.PostParamValueChanged(nullptr, (t << 16) | i);
      --running;
    });
  while (running > 0) handler.ProcessEvents();
  for (std::thread& t : posters) t.join();
  handler.ProcessEvents();
  for (int t = 0; t < 4; ++t) {
    ASSERT_EQ(handler.seen[t].size(), static_cast<size_t>(kPosts));
    for (int i = 0; i < kPosts; ++i) ASSERT_EQ(handler.seen[t][i], i);
  }
}

}  // namespace
