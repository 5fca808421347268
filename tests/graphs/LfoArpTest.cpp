// The LFO waveform generator (samples, the shape table and its extremes), the LFO graph's curves,
// and the arpeggio assignment and pattern grid.
#include <gtest/gtest.h>

#include <cstring>

#include "controls/graphs/ArpControls.h"
#include "controls/graphs/CGsvCtrlLFOGraph.h"
#include "controls/graphs/LfoWaveform.h"
#include "tests/graphs/GraphSupport.h"

namespace {

using namespace graphs_test;

LfoWaveform Wave(int waveform, int amplitude = 70, int length = 140, int shape = 0) {
  LfoWaveform w;
  w.Create(waveform, amplitude, length, shape);
  return w;
}

TEST(LfoWaveform, SamplesOfTheShapes) {
  struct Case {
    int waveform, i, sample;
  } cases[] = {
      {2, 0, 35},   {2, 69, 35},  {2, 70, -35}, {2, 139, -35},  // square
      {3, 35, 35},  {3, 0, 0},    {3, 105, -35},                 // sine at its quarter periods
      {0, 35, 35},  {0, 105, -35}, {0, 0, 0}, {0, 70, 0},       // triangle
      {1, 0, 35},   {1, 70, 0},                                  // falling saw
      {8, 0, -35},  {8, 35, 0},   {8, 70, 35},  {8, 105, 0},
      {18, 0, 35},  {18, 70, 0},
      {19, 35, 0},  {19, 0, -34}, {19, 70, 34},  // a period of 141 above waveform 11
      {20, 50, 0},
      {21, 50, 0},  // beyond the last waveform: flat
      {-3, 35, 35},  // a negative one counts as 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "waveform " << c.waveform << " at " << c.i);
    EXPECT_EQ(Wave(c.waveform).Sample(c.i), c.sample);
  }
  // The triangle does not depend on the amplitude.
  EXPECT_EQ(Wave(0, 10).Sample(35), 35);
  EXPECT_EQ(Wave(12).Length(), 141);
  EXPECT_EQ(Wave(11).Length(), 140);
  // Samples wrap by whole periods.
  EXPECT_EQ(Wave(2).Sample(-1), -35);
  EXPECT_EQ(Wave(2).Sample(140), 35);
  // Every waveform stays in the signed byte range at any amplitude.
  for (int w = 0; w <= 20; ++w)
    for (int i = 0; i < 141; ++i) {
      const int s = Wave(w, 400).Sample(i);
      ASSERT_LE(s, 127);
      ASSERT_GE(s, -127);
    }
}

TEST(LfoWaveform, ShapeTable) {
  LfoWaveform w = Wave(3);
  w.SetShape(0, 77);
  const std::vector<int8_t> ramp = w.Table();
  ASSERT_EQ(ramp.size(), 71u);
  EXPECT_EQ(ramp.front(), -35);
  EXPECT_EQ(ramp.back(), 35);
  w.SetShape(1, 0);
  EXPECT_EQ(w.Table(), ramp);
  w.SetShape(1, 50);
  const std::vector<int8_t> bent = w.Table();
  EXPECT_NE(bent, ramp);
  w.SetShape(1, -50);
  const std::vector<int8_t> mirrored = w.Table();
  for (size_t i = 0; i < bent.size(); ++i) EXPECT_EQ(mirrored[bent.size() - 1 - i], -bent[i]) << i;
  w.SetShape(7, 20);  // other modes change nothing
  EXPECT_EQ(w.Table(), mirrored);
  EXPECT_EQ(w.MapLevel(-100), w.Table().front());
  EXPECT_EQ(w.MapLevel(100), w.Table().back());
}

// The bend divides by 198 - |amount|: amounts at and beyond the extremes stay inside the table's
// range and equal the extreme 99.
TEST(LfoWaveform, ShapeExtremesStayInTheTable) {
  LfoWaveform w = Wave(3);
  w.SetShape(1, 99);
  const std::vector<int8_t> extreme = w.Table();
  for (int amount : {198, -198, 300, -300, 1000000, -1000000, 99, -99}) {
    SCOPED_TRACE(amount);
    w.SetShape(1, amount);
    for (int8_t v : w.Table()) {
      EXPECT_GE(v, -35);
      EXPECT_LE(v, 35);
    }
    if (amount > 0) {
      EXPECT_EQ(w.Table(), extreme);
    }
  }
  // A table of two entries has no middle to bend around.
  LfoWaveform tiny = Wave(3, 1, 140, 50);
  EXPECT_EQ(tiny.TableLength(), 2);
  EXPECT_EQ(tiny.Table()[0], 0);
  EXPECT_EQ(tiny.Table()[1], 1);
}

class LfoGraph : public GraphFixture {
 protected:
  void SetUp() override {
    GraphFixture::SetUp();
    CLfoGraphParams p;
    p.x = 30;
    p.y = 40;
    p.width = 142;
    p.height = 77;
    ASSERT_TRUE(graph.Create(&p, 78000, 0));
    PlaceGraph(graph, Record::kText);
    graph.Enable(false);
  }
  CGsvCtrlLFOGraph graph;
};

TEST_F(LfoGraph, CurvesFollowTheSamplesAndThePhase) {
  graph.SetWaveform(3);
  const int c = 40 + 77 / 2;
  EXPECT_EQ(graph.CurvePoint(0, 0).x, 31);
  EXPECT_EQ(graph.CurvePoint(0, 35).y, c - 35);
  EXPECT_EQ(graph.CurvePoint(1, 35).y, c - 35);
  graph.SetPhase(36);  // 70 samples: half a period
  EXPECT_EQ(graph.GetPhaseOffset(), 70);
  EXPECT_EQ(graph.CurvePoint(1, 35).y, c + 35);
  graph.SetWaveform(13);  // waveforms 12..20 ignore the phase
  EXPECT_EQ(graph.CurvePoint(1, 10).y, graph.CurvePoint(0, 10).y);
  graph.SetWaveform(3);
  graph.SetPhase(37);  // two copies 15 samples either way
  EXPECT_EQ(graph.CurvePoint(2, 35 + 15).y, c - 35);
  EXPECT_EQ(graph.CurvePoint(3, 35 - 15).y, c - 35);
}

TEST_F(LfoGraph, MouseEventsOnlyGoToTheListener) {
  glog.answers["Clicked"] = true;
  Click(60, 60);
  EXPECT_EQ(glog.Take(), (Journal{"Clicked(30,20,0)", "ButtonUp(30,20,0)"}));
}

TEST(ArpAssign, CellsLightInTheRowOfTheirArpeggiator) {
  CXBCtrlArpAssign a;
  CArpAssignEntry e;
  EXPECT_FALSE(a.GetAssign(&e, 0));  // before Create
  CArpAssignParams p;
  p.width = 224;
  p.height = 40;
  ASSERT_TRUE(a.Create(&p, 1, 0));
  a.SetAssign(3, {3, 2}, false);
  a.SetAssign(16, {16, 1}, false);  // ignored
  ASSERT_TRUE(a.GetAssign(&e, 3));
  EXPECT_EQ(e.value, 2);
  ASSERT_TRUE(a.GetAssign(&e, 4));
  EXPECT_EQ(e.value, 0);
  EXPECT_FALSE(a.GetAssign(&e, 16));
}

TEST(ArpPattern, ImagesAndTonesByStep) {
  CArpPatternData d;
  d.index = 5;
  d.pattern[25] = 8;  // length 8
  uint8_t* s3 = d.pattern + 40 + 8 * 3;
  s3[1] = 101;                 // square
  s3[4] = 0x08;                // tone 11
  s3[5] = 0x01;                // tone 0
  EXPECT_STREQ(CXBCtrlArpPat::StepImageName(d, 0), "Switch_ArpS_SolidCircle");
  EXPECT_STREQ(CXBCtrlArpPat::StepImageName(d, 3), "Switch_ArpS_SolidSquare");
  EXPECT_STREQ(CXBCtrlArpPat::StepImageName(d, 7), "Switch_ArpS_SolidCircle");
  EXPECT_STREQ(CXBCtrlArpPat::StepImageName(d, 8), "Switch_ArpS_SolidCircle_D");
  d.pattern[24] = 0x10;
  EXPECT_STREQ(CXBCtrlArpPat::StepImageName(d, 3), "Switch_ArpS_FrameSquare");
  EXPECT_STREQ(CXBCtrlArpPat::StepImageName(d, 63), "Switch_ArpS_FrameCircle_D");
  EXPECT_TRUE(CXBCtrlArpPat::ToneLit(d, 3, 11));
  EXPECT_TRUE(CXBCtrlArpPat::ToneLit(d, 3, 0));
  EXPECT_FALSE(CXBCtrlArpPat::ToneLit(d, 3, 1));
  d.index = 4;  // a preset pattern: every cell off
  EXPECT_FALSE(CXBCtrlArpPat::ToneLit(d, 3, 11));
}

TEST(ArpPattern, PresetPatternsShowDisabled) {
  CXBCtrlArpPat pat;
  CArpPatParams p;
  ASSERT_TRUE(pat.Create(&p, 1, 0));
  EXPECT_EQ(pat.GetWidth(), 6 * 64);
  EXPECT_EQ(pat.GetHeight(), 7 * 12);
  int index = 0;
  ASSERT_TRUE(pat.GetPatternIndex(&index));
  EXPECT_EQ(index, -1);
  CArpPatternData d;
  d.index = 2;
  pat.SetPattern(d, true);
  pat.Draw(nullptr);
  EXPECT_FALSE(pat.IsEnabled());
  d.index = 9;
  pat.SetPattern(d, true);
  pat.Draw(nullptr);
  EXPECT_TRUE(pat.IsEnabled());
}

}  // namespace
