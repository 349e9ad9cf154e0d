// Folder keys, their path levels and the level filter built from them.
#include <gtest/gtest.h>

#include <optional>

#include "store/folder_key.h"
#include "store/pathlevel.h"
#include "tests/support/test_files.h"

namespace {

using test_files::os_path;

using Opt = std::optional<std::string>;
const Opt none;

struct LevelCase {
  std::string key;
  Opt l1, l2, l3, l4;
  int level;
};

TEST(FolderKey, KeysDepthsAndAncestors) {
  // The root folder's key has one separator; a key keeps its one separator.
  EXPECT_EQ(os_path("/"), store::folder_key(os_path("/")));
  EXPECT_EQ(os_path("/a/b/"), store::folder_key(os_path("/a/b")));
  EXPECT_EQ(os_path("/a/b/"), store::folder_key(os_path("/a/b/")));

  EXPECT_EQ(0u, store::separator_count(""));
  EXPECT_EQ(3u, store::separator_count(os_path("/a/b/")));
  EXPECT_EQ(os_path("/a/b"), store::folder_at_depth(os_path("/a/b/c/d/"), 2));
  EXPECT_EQ(os_path("/a"), store::folder_at_depth(os_path("/a/b/"), 1));
  EXPECT_EQ(os_path("/a/b/"), store::folder_at_depth(os_path("/a/b/"), 3));  // no deeper than asked: unchanged

  EXPECT_EQ(store::folder_and_ancestor_keys(os_path("/a/b")), (std::vector<std::string>{os_path("/"), os_path("/a/"), os_path("/a/b/")}));
  EXPECT_EQ(store::folder_and_ancestor_keys(os_path("/")), (std::vector<std::string>{os_path("/")}));
}

TEST(PathLevel, KeysOfEveryDepth) {
  const LevelCase cases[] = {
      {os_path("/"), none, none, none, none, 0},
      {os_path("/a/"), os_path("/a/"), none, none, none, 1},
      {os_path("/a/b/"), os_path("/a/"), os_path("/a/b/"), none, none, 2},
      {os_path("/a/b/c/"), os_path("/a/"), os_path("/a/b/"), os_path("/a/b/c/"), none, 3},
      {os_path("/a/b/c/d/"), os_path("/a/"), os_path("/a/b/"), os_path("/a/b/c/"), os_path("/a/b/c/c/"), 4},
      {os_path("/a/b/c/d/e/"), os_path("/a/"), os_path("/a/b/"), os_path("/a/b/c/"), os_path("/a/b/c/c/"), 4},
      {os_path("/a"), none, none, none, none, 0},  // without its trailing separator the last name is no level
      {os_path("/a/b"), os_path("/a/"), none, none, none, 1},
      {"", none, none, none, none, 0},
      {os_path("/100%_x/a_b/"), os_path("/100%_x/"), os_path("/100%_x/a_b/"), none, none, 2},  // wildcards stay plain characters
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
  for (const std::string& key : {os_path("/a/b/c/d/"), os_path("/a/b/c/e/"), os_path("/a/b/c/d/f/g/h/")}) EXPECT_EQ(store::path_level(key).l4, os_path("/a/b/c/c/"));
}

TEST(PathLevel, FilterNamesTheDeepestLevelColumn) {
  const std::pair<std::string, store::PathLevelWhere> cases[] = {
      {os_path("/"), {"", none}},
      {"", {"", none}},
      {os_path("/a/"), {"pathnamel1 = ? and ", os_path("/a/")}},
      {os_path("/a/b/"), {"pathnamel2 = ? and ", os_path("/a/b/")}},
      {os_path("/a/b/c/"), {"pathnamel3 = ? and ", os_path("/a/b/c/")}},
      {os_path("/a/b/c/d/e/"), {"pathnamel4 = ? and ", os_path("/a/b/c/c/")}},
  };
  for (const auto& [key, want] : cases) {
    SCOPED_TRACE(key);
    store::PathLevelWhere got = store::path_level_where(key);
    EXPECT_EQ(got.sql, want.sql);
    EXPECT_EQ(got.value, want.value);
  }
}

}  // namespace
