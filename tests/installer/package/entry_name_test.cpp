// Entry names of a package: which names stay inside the destination, and
// the keep list.
#include "installer/package/entry_name.h"

#include <gtest/gtest.h>

using namespace velva::installer;

namespace {

// KeepListExtensions splits on '|'. A list without any '|' is one field, but once a '|' appears
// only fields ended by one count: "a|b" gives just "a", and "|" gives one empty extension.
TEST(EntryName, KeepListFields) {
  struct Case {
    std::string list;
    std::vector<std::string> extensions;
  };
  const Case cases[] = {
      {"", {}},
      {"pref", {"pref"}},
      {"pref|", {"pref"}},
      {"a|b", {"a"}},
      {"a|b|", {"a", "b"}},
      {"|", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(KeepListExtensions(c.list), c.extensions) << c.list;
  // IsKept compares the text after the name's last dot, case by case and ignoring the folder part.
  // "x.tar.gz" matches "gz", "x.PREF" misses "pref", and a name with no dot matches nothing, not
  // even "".
  EXPECT_TRUE(IsKept("dir\\x.pref", {"pref"}));
  EXPECT_FALSE(IsKept("x.PREF", {"pref"}));
  EXPECT_FALSE(IsKept("noext", {""}));
  EXPECT_TRUE(IsKept("x.tar.gz", {"gz"}));
}

// A folder entry may end in one backslash, a file entry may not, and a ".." part is refused even
// in a folder name.
TEST(EntryName, FoldersMayEndInOneSeparator) {
  EXPECT_TRUE(IsSafeEntryName("sub\\", true));
  EXPECT_FALSE(IsSafeEntryName("sub\\", false));
  EXPECT_TRUE(IsSafeEntryName("a\\b.c\\d", false));
  EXPECT_FALSE(IsSafeEntryName("a\\..", true));
}

}  // namespace
