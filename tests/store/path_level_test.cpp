// Folder keys, their path levels and the level filter built from them.
#include <gtest/gtest.h>

#include <optional>

#include "platform/platform.h"
#include "store/folder_key.h"
#include "store/pathlevel.h"

namespace {

// Keys are written with "/" and turned into keys of this system's separator,
// so the level arithmetic is checked on both systems.
std::string k(const std::string& written) {
  std::string key;
  for (char c : written) key += c == '/' ? platform::kPathSeparator : std::string(1, c);
  return key;
}

using Opt = std::optional<std::string>;
const Opt none;

struct LevelCase {
  std::string key;
  Opt l1, l2, l3, l4;
  int level;
};

TEST(FolderKey, KeysDepthsAndAncestors) {
  // The root folder's key has one separator; a key keeps its one separator.
  EXPECT_EQ(k("/"), store::folder_key(k("/")));
  EXPECT_EQ(k("/a/b/"), store::folder_key(k("/a/b")));
  EXPECT_EQ(k("/a/b/"), store::folder_key(k("/a/b/")));

  EXPECT_EQ(0u, store::separator_count(""));
  EXPECT_EQ(3u, store::separator_count(k("/a/b/")));
  EXPECT_EQ(k("/a/b"), store::folder_at_depth(k("/a/b/c/d/"), 2));
  EXPECT_EQ(k("/a"), store::folder_at_depth(k("/a/b/"), 1));
  EXPECT_EQ(k("/a/b/"), store::folder_at_depth(k("/a/b/"), 3));  // no deeper than asked: unchanged

  EXPECT_EQ(store::folder_and_ancestor_keys(k("/a/b")), (std::vector<std::string>{k("/"), k("/a/"), k("/a/b/")}));
  EXPECT_EQ(store::folder_and_ancestor_keys(k("/")), (std::vector<std::string>{k("/")}));
}

// Written with this system's separator, so they hold on both systems.
TEST(FolderKey, AncestorsOfDriveRootsAndNetworkPaths) {
  const std::string s = platform::kPathSeparator;
  using Keys = std::vector<std::string>;
  // A drive and a folder key's trailing separator add no empty name.
  EXPECT_EQ(store::folder_and_ancestor_keys("C:" + s), (Keys{"C:" + s}));
  EXPECT_EQ(store::folder_and_ancestor_keys("C:" + s + "Data" + s + "Photos" + s),
            (Keys{"C:" + s, "C:" + s + "Data" + s, "C:" + s + "Data" + s + "Photos" + s}));
  // The two leading separators of a network path stay in every key.
  const std::string share = s + s + "srv" + s + "share";
  EXPECT_EQ(store::folder_and_ancestor_keys(share + s + "x"),
            (Keys{s, s + s, s + s + "srv" + s, share + s, share + s + "x" + s}));
}

TEST(PathLevel, KeysOfEveryDepth) {
  const LevelCase cases[] = {
      {k("/"), none, none, none, none, 0},
      {k("/a/"), k("/a/"), none, none, none, 1},
      {k("/a/b/"), k("/a/"), k("/a/b/"), none, none, 2},
      {k("/a/b/c/"), k("/a/"), k("/a/b/"), k("/a/b/c/"), none, 3},
      {k("/a/b/c/d/"), k("/a/"), k("/a/b/"), k("/a/b/c/"), k("/a/b/c/c/"), 4},
      {k("/a/b/c/d/e/"), k("/a/"), k("/a/b/"), k("/a/b/c/"), k("/a/b/c/c/"), 4},
      {k("/a"), none, none, none, none, 0},  // without its trailing separator the last name is no level
      {k("/a/b"), k("/a/"), none, none, none, 1},
      {"", none, none, none, none, 0},
      {k("/100%_x/a_b/"), k("/100%_x/"), k("/100%_x/a_b/"), none, none, 2},  // wildcards stay plain characters
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    store::PathLevel pl = store::path_level(c.key);
    EXPECT_EQ(pl.l1, c.l1);
    EXPECT_EQ(pl.l2, c.l2);
    EXPECT_EQ(pl.l3, c.l3);
    EXPECT_EQ(pl.l4, c.l4);
    EXPECT_EQ(pl.level, c.level);
  }
}

TEST(PathLevel, FourthLevelRepeatsThirdName) {
  // Every folder four or more levels below one level-3 folder shares one key.
  for (const std::string& key : {k("/a/b/c/d/"), k("/a/b/c/e/"), k("/a/b/c/d/f/g/h/")})
    EXPECT_EQ(store::path_level(key).l4, k("/a/b/c/c/"));
}

TEST(PathLevel, FilterNamesTheDeepestLevelColumn) {
  const std::pair<std::string, store::PathLevelWhere> cases[] = {
      {k("/"), {"", none}},
      {"", {"", none}},
      {k("/a/"), {"pathnamel1 = ? and ", k("/a/")}},
      {k("/a/b/"), {"pathnamel2 = ? and ", k("/a/b/")}},
      {k("/a/b/c/"), {"pathnamel3 = ? and ", k("/a/b/c/")}},
      {k("/a/b/c/d/e/"), {"pathnamel4 = ? and ", k("/a/b/c/c/")}},
  };
  for (const auto& [key, want] : cases) {
    SCOPED_TRACE(key);
    store::PathLevelWhere got = store::path_level_where(key);
    EXPECT_EQ(got.sql, want.sql);
    EXPECT_EQ(got.value, want.value);
  }
}

}  // namespace
