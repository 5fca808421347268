// The private servers of the host tests: ready when started, and a start that fails says what
// the server printed.
#include <gtest/gtest.h>

#include <string>

#include "tests/host/FakeLogind.h"
#include "tests/host/Subprocess.h"

namespace plimb2::test {
namespace {

TEST(ServerStart, AStartedDisplayTakesAClientAtOnce) {
  XvfbServer x;
  ASSERT_TRUE(x.Start()) << x.Error();
  ::Display* d = OpenDisplayWithin(x.Display(), 0);  // no second try
  ASSERT_NE(d, nullptr) << x.Display();
  CloseDisplay(d);
}

TEST(ServerStart, ADisplayThatFailsSaysWhatTheServerPrinted) {
  XvfbServer x;
  EXPECT_FALSE(x.Start({"-screen", "0", "100x100x7"}));  // no such depth
  EXPECT_EQ(x.Display(), "");
  EXPECT_NE(x.Error().find("Couldn't add screen"), std::string::npos) << x.Error();
  EXPECT_NE(x.Error().find("ended"), std::string::npos) << x.Error();
}

TEST(ServerStart, ABusThatFailsSaysWhatTheDaemonPrinted) {
  TempDir dir;
  BackgroundProcess daemon;
  std::string error;
  // The folder for its configuration and socket does not exist.
  EXPECT_EQ(StartPrivateBus(daemon, dir.path() + "/missing", &error), "");
  EXPECT_NE(error.find("Failed to start message bus"), std::string::npos) << error;

  std::string none;
  const std::string address = StartPrivateBus(daemon, dir.path(), &none);
  ASSERT_FALSE(address.empty()) << none;
  EXPECT_TRUE(Peer(address).ok());
}

}  // namespace
}  // namespace plimb2::test
