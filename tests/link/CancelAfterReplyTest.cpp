// A Cancel pressed after the request's reply has already come leaves nothing to drop: the same
// dump sent next from the panel lands.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/link/LinkTestSupport.h"

namespace {

class CancelAfterReplyTest : public linktest::LinkFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Connect());
    model.Clear();
  }

  // Presses Cancel on the open window once the reply reached the model.
  void CancelOnceTheReplyLanded() {
    auto id = std::make_shared<plimb2::RunLoop::TimerId>();
    *id = loop.AddTimer(target, [this, id] {
      if (Programs().empty()) return;
      loop.RemoveTimer(*id);
      pressed = progress.Last()->PressCancel();
    });
    loop.StartTimer(*id, 1, 1);
  }
  std::vector<std::vector<int32_t>> Programs() {
    std::vector<std::vector<int32_t>> out;
    for (const auto& c : model.Named("OnPrograms")) out.push_back(c.args);
    return out;
  }
  bool Dropped() { return !log.LateRepliesDropped().empty(); }

  plimb2::RunLoop::TargetId target = loop.NewTarget();
  linktest::ErrorLogCapture log;
  bool pressed = false;
};

TEST_F(CancelAfterReplyTest, TheSameDumpFromThePanelLandsAfterACancelThatCameTooLate) {
  CancelOnceTheReplyLanded();
  link->RequestPrograms(3, -1);
  if (!pressed) GTEST_SKIP() << "the window closed before the Cancel could be pressed";
  sim.SendProgramBankDump(3);
  ASSERT_TRUE(sim.WaitIdle(5000));
  ASSERT_TRUE(backend.Flush());
  loop.RunFor(300);
  EXPECT_EQ(Programs(), (std::vector<std::vector<int32_t>>{{3, -1}, {3, -1}}));
  EXPECT_FALSE(Dropped());
}

}  // namespace
