#pragma once
// Where a user clicks the tabs of the program mode's strip and of the play page's lower strip,
// in the editor's view (820 x 600). The page tests click them headless, the host tests on the
// X server.
namespace pagetest {

struct TabPoint {
  int x, y;
};
// Program strip tab i (10 tabs, 81 px apart).
constexpr TabPoint ProgramTabPoint(int i) { return {40 + 81 * i, 98}; }
inline constexpr int kProgramTabCount = 10;
// Play page lower-strip tab i (mixer, automation, RT control).
constexpr TabPoint PlayTabPoint(int i) { return {47 + 81 * i, 261}; }
inline constexpr int kPlayTabCount = 3;

}  // namespace pagetest
