// The page layer's control registry and tick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/XELayerBase.h"
#include "toolkit/GsvControl.h"

namespace {

// Replaces the idle and draw work with journal entries, so a test can read from one list which of
// the two a tick ran, in what order and with what elapsed time.
class CountingLayer : public XELayerBase {
 public:
  void OnIdle(uint32_t elapsed) override { journal.push_back("idle " + std::to_string(elapsed)); }
  void Draw() override { journal.push_back("draw"); }
  std::vector<std::string> journal;
};

// The caller owns the control. The tests hold it in a unique_ptr and therefore remove controls
// from the layer with false, before the pointers, declared after the layer, are destroyed.
CGsvControl* NewControl(int id, int tag) {
  auto* c = new CGsvControl;
  c->Create(0, 0, 10, 10, id);
  c->SetTag(tag);
  return c;
}

// Both controls carry the pair (7, 1). Removing the first must check that the pair still names it;
// erasing by pair alone would lose the second.
TEST(LayerRegistry, RemovingAReplacedControlKeepsItsReplacementFindable) {
  CountingLayer layer;
  std::unique_ptr<CGsvControl> first(NewControl(7, 1)), second(NewControl(7, 1));
  ASSERT_TRUE(layer.AddControl(first.get(), false));
  ASSERT_TRUE(layer.AddControl(second.get(), false));  // the pair now names the second
  EXPECT_EQ(layer.FindControl(7, 1), second.get());
  EXPECT_TRUE(layer.RemoveControl(first.get()));
  EXPECT_EQ(layer.FindControl(7, 1), second.get());
  EXPECT_TRUE(layer.RemoveControl(second.get()));
  EXPECT_EQ(layer.FindControl(7, 1), nullptr);
}

// Being a child and being findable are separate: three children are counted, but the one with id
// -1 has no entry.
TEST(LayerRegistry, PairsAreIdAndTagAndTheUnregisteredIdIsNeverFound) {
  CountingLayer layer;
  std::unique_ptr<CGsvControl> a(NewControl(7, 0)), b(NewControl(7, 2)), c(NewControl(-1, 0));
  ASSERT_TRUE(layer.AddControl(a.get(), false));
  ASSERT_TRUE(layer.AddControl(b.get(), false));
  EXPECT_FALSE(layer.AddControl(a.get(), false));  // already a child
  ASSERT_TRUE(layer.AddControl(c.get(), false));    // a child, not registered
  EXPECT_EQ(layer.GetControlCount(), 3);
  EXPECT_EQ(layer.FindControl(7, 0), a.get());
  EXPECT_EQ(layer.FindControl(7, 2), b.get());
  EXPECT_EQ(layer.FindControl(7, 1), nullptr);
  EXPECT_EQ(layer.FindControl(-1, 0), nullptr);
  layer.RemoveAllControls(false);
  EXPECT_EQ(layer.GetControlCount(), 0);
  EXPECT_EQ(layer.FindControl(7, 0), nullptr);
}

// The Draw override leaves the redraw flag alone, so the flag found cleared at the end was cleared
// by the tick. Idle comes before draw within one tick.
TEST(LayerRegistry, TheTickIdlesAlwaysAndDrawsOnlyWhenAskedOnce) {
  CountingLayer layer;
  layer.Tick(16);
  layer.SetRedraw(true);
  layer.Tick(17);
  layer.Tick(18);
  EXPECT_EQ(layer.journal, (std::vector<std::string>{"idle 16", "idle 17", "draw", "idle 18"}));
  EXPECT_FALSE(layer.NeedsRedraw());
}

}  // namespace
