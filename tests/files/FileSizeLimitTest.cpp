// Saves that run into the file-size limit with SIGXFSZ left at its default action, which ends the
// process (in a host, the host): they fail, and the process lives on.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "files/SafeFile.h"
#include "platform/fs/FileSizeSignal.h"

namespace {

namespace fs = std::filesystem;

class FileSizeLimitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    char name[] = "/tmp/plimb2-fsize-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    dir = name;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  static std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // In the child of a death test: the limit at 4 KiB, SIGXFSZ at its default action.
  static void Limit() {
    struct rlimit small {};
    ::getrlimit(RLIMIT_FSIZE, &small);
    small.rlim_cur = 4096;
    std::signal(SIGXFSZ, SIG_DFL);
    if (::setrlimit(RLIMIT_FSIZE, &small) != 0) std::_Exit(10);
  }
  // SIGXFSZ neither blocked in this thread, nor pending, nor handled otherwise than by default.
  static bool SignalAsItWas() {
    struct sigaction now {};
    sigaction(SIGXFSZ, nullptr, &now);
    sigset_t mask, pending;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    sigpending(&pending);
    return now.sa_handler == SIG_DFL && !sigismember(&mask, SIGXFSZ) && !sigismember(&pending, SIGXFSZ);
  }
  fs::path dir;
};

TEST_F(FileSizeLimitTest, TwoThreadsSavingIntoTheLimitAtOnceFailAndTheProcessLivesOn) {
  const fs::path a = dir / "a.PMB2all", b = dir / "b.PMB2all";
  std::ofstream(a) << "precious a";
  std::ofstream(b) << "precious b";
  const auto body = [&] {
    Limit();
    std::string ma, mb;
    bool wa = true, wb = true;
    const std::string big(100000, 'x');
    const auto save = [&big](const fs::path& p, bool& ok, std::string& m) {
      ok = Q52730::files::WriteFileAtomically(p, reinterpret_cast<const uint8_t*>(big.data()), big.size(), m);
    };
    std::thread ta(save, a, std::ref(wa), std::ref(ma));
    std::thread tb(save, b, std::ref(wb), std::ref(mb));
    ta.join();
    tb.join();
    if (wa || wb) std::_Exit(11);
    if (ma.find("File too large") == std::string::npos || mb.find("File too large") == std::string::npos)
      std::_Exit(12);
    if (Contents(a) != "precious a" || Contents(b) != "precious b") std::_Exit(13);
    int names = 0;
    for (const auto& e : fs::directory_iterator(dir)) names += e.path() == a || e.path() == b ? 1 : 100;
    if (names != 2) std::_Exit(14);  // no temporary file left
    if (!SignalAsItWas()) std::_Exit(15);
    std::_Exit(0);
  };
  EXPECT_EXIT(body(), ::testing::ExitedWithCode(0), "");
}

// The block leaves a signal that was pending before it for its owner, and another thread's mask
// as it was.
TEST_F(FileSizeLimitTest, TheBlockTakesOnlyTheSignalsOfItsOwnTime) {
  const auto body = [] {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGXFSZ);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    raise(SIGXFSZ);  // pending before the block
    {
      plimb2::fs::FileSizeSignalBlock block;
    }
    sigset_t pending;
    sigpending(&pending);
    if (!sigismember(&pending, SIGXFSZ)) std::_Exit(20);
    const timespec now{0, 0};
    sigtimedwait(&set, nullptr, &now);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    bool otherBlocked = true;
    std::thread other([&] {
      sigset_t mask;
      pthread_sigmask(SIG_SETMASK, nullptr, &mask);
      otherBlocked = sigismember(&mask, SIGXFSZ);
    });
    {
      plimb2::fs::FileSizeSignalBlock block;
      other.join();
    }
    if (otherBlocked) std::_Exit(21);
    if (!SignalAsItWas()) std::_Exit(22);
    std::_Exit(0);
  };
  EXPECT_EXIT(body(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
