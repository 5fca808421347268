// The reading of a dragged text/uri-list: the local paths it names, and the lists it refuses.
#include <gtest/gtest.h>
#include <limits.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/x11/XdndUriList.h"

namespace {

using plimb2::x11::kMaxUriListBytes;
using plimb2::x11::kMaxUriListPaths;
using plimb2::x11::LocalPathsOfUriList;
using Paths = std::vector<std::string>;

// Reading a list as a whole and taking an entry from it are separate: entries for another scheme
// or host drop out and the rest keep their order. In the escape case %20 becomes a space, %c3%a9
// and %C3%A9 both become the bytes C3 A9, and %23 and %3F end up as # and ? in the path.
TEST(XdndUriListTest, LocalFilesAreReadAndOtherPlacesSkipped) {
  struct Case {
    const char* what;
    std::string list;
    Paths expected;
  };
  const Case cases[] = {
      {"CRLF lines", "file:///tmp/a.pcg\r\nfile:///tmp/b.pcg\r\n", {"/tmp/a.pcg", "/tmp/b.pcg"}},
      {"LF lines, no end of line", "file:///tmp/a.pcg\nfile:///tmp/b.pcg", {"/tmp/a.pcg", "/tmp/b.pcg"}},
      {"comments and empty lines", "# from a file manager\r\n\r\nfile:///tmp/a.pcg\r\n\r\n", {"/tmp/a.pcg"}},
      {"localhost, in any case", "file://localhost/tmp/a\r\nFILE://LocalHost/tmp/b\r\n", {"/tmp/a", "/tmp/b"}},
      {"escapes of either case", "file:///tmp/a%20b%c3%a9%C3%A9%23%3F", {"/tmp/a b\xC3\xA9\xC3\xA9#?"}},
      {"characters a path may hold as they are", "file:///tmp/a-b_c~d!$&'()*+,;=:@e", {"/tmp/a-b_c~d!$&'()*+,;=:@e"}},
      {"other schemes skipped", "http://example.org/a\r\nfile:///tmp/a\r\nsmb://host/share/b\r\n", {"/tmp/a"}},
      {"other hosts skipped", "file://elsewhere/tmp/a\r\nfile://user@localhost/tmp/b\r\nfile:///tmp/c", {"/tmp/c"}},
      {"a file URI without a host part skipped", "file:/tmp/a\r\nfile:tmp/b\r\nfile:///tmp/c", {"/tmp/c"}},
      {"nothing but comments", "# nothing\r\n", {}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<Paths> paths = LocalPathsOfUriList(c.list);
    // A list with nothing to take still has a value, an empty vector; a refused list has none. The
    // assertion also guards the dereference below.
    ASSERT_TRUE(paths.has_value());
    EXPECT_EQ(*paths, c.expected);
  }
}

TEST(XdndUriListTest, AMalformedEntryRefusesTheWholeList) {
  // Stands before and after the bad entry, so that neither the paths already read nor those still
  // to come may be returned.
  const std::string good = "file:///tmp/a.pcg\r\n";
  struct Case {
    const char* what;
    std::string entry;
  };
  // The NUL byte case passes its length, 15, because a string built from the bare literal would
  // stop after 13 characters and be a good entry. The PATH_MAX case has a path of one slash and
  // PATH_MAX - 1 letters.
  const Case cases[] = {
      {"a truncated escape", "file:///tmp/a%2"},
      {"an escape at the end", "file:///tmp/a%"},
      {"an escape that is not hex", "file:///tmp/a%G1"},
      {"an escaped NUL", "file:///tmp/a%00b"},
      {"an escaped slash", "file:///tmp/a%2Fb"},
      {"a NUL byte", std::string("file:///tmp/a\0b", 15)},
      {"a space", "file:///tmp/a b"},
      {"a tab", "file:///tmp/a\tb"},
      {"a lone carriage return", "file:///tmp/a\rb"},
      {"a byte above ASCII", "file:///tmp/\xC3\xA9"},
      {"a query", "file:///tmp/a?x=1"},
      {"a fragment", "file:///tmp/a#part"},
      {"a relative path", "tmp/a.pcg"},
      {"an absolute path without a scheme", "/tmp/a.pcg"},
      {"a bad scheme", "1file:///tmp/a"},
      {"a file URI without a path", "file://localhost"},
      {"a dot-dot segment", "file:///tmp/../etc/passwd"},
      {"a dot segment", "file:///tmp/./a"},
      {"an escaped dot-dot segment", "file:///tmp/%2E%2E/a"},
      {"a path of PATH_MAX bytes", "file:///" + std::string(PATH_MAX - 1, 'a')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(LocalPathsOfUriList(good + c.entry + "\r\n" + good).has_value());
  }
  // The longest path there may be is still read.
  const std::string longest = "/" + std::string(PATH_MAX - 2, 'a');
  // One slash and PATH_MAX - 2 letters make PATH_MAX - 1 bytes, one below the refused length
  // above.
  EXPECT_EQ(LocalPathsOfUriList("file://" + longest), Paths{longest});
}

TEST(XdndUriListTest, ListsBeyondTheLimitsAreRefused) {
  std::string filler = "file:///tmp/a\r\n";
  while (filler.size() < kMaxUriListBytes) filler += "#";
  // The list is now exactly kMaxUriListBytes long: one entry and a comment line, which one more #
  // only lengthens. Size alone decides between the two results.
  filler.resize(kMaxUriListBytes);
  EXPECT_TRUE(LocalPathsOfUriList(filler).has_value());
  EXPECT_FALSE(LocalPathsOfUriList(filler + "#").has_value());

  std::string many;
  for (size_t i = 0; i < kMaxUriListPaths; ++i) many += "file:///a\n";
  // Each entry takes 10 bytes, so the list has 10 * kMaxUriListPaths; it has to fit the byte limit
  // for the path count to be what is tested. A repeated path counts each time.
  ASSERT_LE(many.size(), kMaxUriListBytes);
  EXPECT_EQ(LocalPathsOfUriList(many)->size(), kMaxUriListPaths);
  EXPECT_FALSE(LocalPathsOfUriList(many + "file:///a\n").has_value());
}

}  // namespace
