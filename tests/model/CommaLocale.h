#pragma once
// A locale with a comma as decimal separator (and '.' between thousands), switched on for the
// whole process the way a host's GUI toolkit does: setlocale (LC_ALL) and the global C++ locale.
// The C library's locale is made for the tests with localedef into a private folder (LOCPATH), so
// it does not depend on the machine's installed locales. The global C++ locale gets the same
// number punctuation as a facet: a named std::locale goes through glibc's newlocale, which leaks
// the LOCPATH folder list.
//
//   class Fixture : public CommaLocaleTest {};   // skips with the reason when none can be made
//   TEST_F(Fixture, ...) { ... runs under the comma locale ... }
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <locale>
#include <string>

class CommaLocaleTest : public ::testing::Test {
 public:
  // German number punctuation: "1.234,5".
  struct CommaNumbers : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
  };
  static std::locale CommaCppLocale() { return std::locale(std::locale::classic(), new CommaNumbers); }

  static constexpr const char* kName = "de_DE.ISO-8859-1";

  static void SetUpTestSuite() {
    char dir[] = "/tmp/plimb2-locale-XXXXXX";
    if (!mkdtemp(dir)) {
      Reason() = "no temporary folder for the locale";
      return;
    }
    Folder() = dir;
    const std::string command = "localedef -c -i de_DE -f ISO-8859-1 '" + Folder() + "/" + kName +
                                "' > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    setenv("LOCPATH", dir, 1);
    if (!std::setlocale(LC_ALL, kName)) {
      Reason() = "localedef could not make a de_DE locale (status " + std::to_string(status) +
                 "; the package \"locales\" provides its sources)";
      return;
    }
    std::setlocale(LC_ALL, "C");
  }
  static void TearDownTestSuite() {
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
    if (!Folder().empty()) std::system(("rm -rf '" + Folder() + "'").c_str());
    Folder().clear();
  }

 protected:
  void SetUp() override {
    if (!Reason().empty()) GTEST_SKIP() << Reason();
    ASSERT_NE(std::setlocale(LC_ALL, kName), nullptr);
    std::locale::global(CommaCppLocale());
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  }
  void TearDown() override {
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");
  }

 private:
  static std::string& Folder() {
    static std::string folder;
    return folder;
  }
  static std::string& Reason() {
    static std::string reason;
    return reason;
  }
};
