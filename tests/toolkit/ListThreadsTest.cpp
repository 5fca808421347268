// Items changed on another thread while the main thread draws the list: every list and item
// operation holds the UI lock (run under ThreadSanitizer with the label threads).
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "tests/toolkit/PixelSupport.h"
#include "toolkit/GsvList.h"
#include "toolkit/GsvLock.h"
#include "toolkit/GsvWindowLayer.h"

namespace {

using namespace toolkit_test;

TEST(ListThreads, ItemsChangeOnAnotherThreadWhileTheListDraws) {
  auto glyphs = MakeBitmap(4, 6 * 128, 0xFFFFFFFF);
  CGsvListConfig config;
  config.columns = 4;
  config.rows = 3;
  config.strip = glyphs.get();
  config.selectedFillColour = 0xFF203040;
  CGsvWindowLayer layer;
  ASSERT_TRUE(layer.Create(0, 0, 100, 40, nullptr));
  layer.Show(false);
  CGsvCtrlList list;
  ASSERT_TRUE(list.Create(0, 0, 80, 30, config, 1, 0));
  ASSERT_TRUE(layer.AddControl(&list, false));
  list.Show(false);
  // The worker removes an item only when there are more than 20, so the count never falls below
  // these 12 and the index round % 12 stays valid.
  for (int i = 0; i < 12; ++i) list.AddItem();

  std::atomic<bool> done{false};
  std::thread worker([&] {
    for (int round = 0; round < 300; ++round) {
      CGsvCtrlListItem* added = list.AddItem();
      // The worker is the only thread that removes items, and it does so after its last use of
      // both pointers in a round, so they stay valid.
      if (added) added->SetText(("t" + std::to_string(round)).c_str());
      if (CGsvCtrlListItem* item = list.GetItem(round % 12)) {
        item->SetSelected(round % 2 == 0);
        item->SetData(static_cast<uint32_t>(round));
      }
      list.SetTopLine(round % 3);
      if (list.GetItemCount() > 20) list.RemoveItem(0);
      list.SetDirty(true);
    }
    done = true;
  });
  int draws = 0;
  // The worker may finish before the first pass, so the second condition makes sure of at least
  // one draw.
  while (!done || draws == 0) {
    // Every seventh draw, starting with the first, asks for the whole list; the others leave the
    // choice to the dirty items.
    list.Update(draws % 7 == 0, false);
    ++draws;
  }
  worker.join();
  list.Update(true, false);
  EXPECT_LE(list.GetItemCount(), 21);
  EXPECT_GE(list.GetItemCount(), 12);
  // Many removals at the front must still leave the indices without gaps. The worker has been
  // joined, so nothing changes them during this loop.
  for (int i = 0; i < list.GetItemCount(); ++i) EXPECT_EQ(list.GetItem(i)->GetIndex(), i);
}

}  // namespace
