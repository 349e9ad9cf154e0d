// The subtree rule under both letter-case rules: the C++ test, the SQL range
// (and LIKE pattern) on a real database, and the SQL together with the level
// filter, which keeps the level key's names exact.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "store/pathlevel.h"
#include "store/subtree.h"
#include "tests/support/db_fixture.h"

namespace {

using store::LetterCase;

const LetterCase kBothRules[] = {LetterCase::exact, LetterCase::ascii_ignored};

struct SubtreeCase {
  std::string key, prefix;
  bool exact, ascii_ignored;
};

// Keys written with the backslash of Windows: the rule itself does not look
// at the separator.
const SubtreeCase kCases[] = {
    {"C:\\a\\", "C:\\a\\", true, true},  // a folder lies in its own subtree
    {"C:\\a\\b\\", "C:\\a\\", true, true},
    {"C:\\ab\\", "C:\\a\\", false, false},  // the trailing separator ends the name
    {"C:\\a\\", "C:\\a\\b\\", false, false},
    {"C:\\A\\b\\", "C:\\a\\", false, true},
    {"c:\\a\\", "C:\\A\\", false, true},  // the drive letter is a letter like any other
    {"C:\\Data\\Photos\\", "C:\\DATA\\photos\\", false, true},
    {"C:\\a_b\\x\\", "C:\\a_b\\", true, true},
    {"C:\\aXb\\", "C:\\a_b\\", false, false},  // "_" and "%" are plain characters
    {"C:\\A_B\\", "C:\\a_b\\", false, true},
    {"C:\\100x\\", "C:\\100%\\", false, false},
    {"C:\\100%\\y\\", "C:\\100%\\", true, true},
    {"C:\\a!b\\", "C:\\A!B\\", false, true},  // the pattern's escape character
    {"C:\\ab\\", "C:\\a!b\\", false, false},
    {"C:\\[\\", "C:\\{\\", false, false},  // 0x5B and 0x7B are no letters
    {"C:\\@\\", "C:\\`\\", false, false},
    {"C:\\é\\", "C:\\É\\", false, false},  // only ASCII letters ignore case
    {"C:\\日本\\x\\", "C:\\日本\\", true, true},
    {"/", "/", true, true},
    {"/home/x/", "/", true, true},
};

TEST(Subtree, PrefixTestUnderBothRules) {
  for (const SubtreeCase& c : kCases) {
    SCOPED_TRACE(c.key + " in " + c.prefix);
    EXPECT_EQ(c.exact, store::in_subtree(c.key, c.prefix, LetterCase::exact));
    EXPECT_EQ(c.ascii_ignored, store::in_subtree(c.key, c.prefix, LetterCase::ascii_ignored));
  }
}

class SubtreeSql : public FreshDbTest {
 protected:
  // Stores a folder key with its level keys, as the scan does.
  void add_key(const std::string& key) {
    const store::PathLevel lv = store::path_level(key);
    auto opt = [](const std::optional<std::string>& s) { return s ? store::Value(*s) : store::kNoValue; };
    db->execute(
        "insert into target_file (filename, pathname, pathnamel1, pathnamel2, pathnamel3, pathnamel4) values (?, ?, ?, "
        "?, ?, ?)",
        {key + "f", key, opt(lv.l1), opt(lv.l2), opt(lv.l3), opt(lv.l4)});
  }
  std::set<std::string> selected(const std::string& sql, const store::Row& params) {
    std::set<std::string> out;
    for (const store::Row& r : db->query(sql, params)) out.insert(store::as_text(r[0]));
    return out;
  }
};

TEST_F(SubtreeSql, QuerySelectsWhatThePrefixTestSelects) {
  std::set<std::string> keys, prefixes;
  for (const SubtreeCase& c : kCases) {
    keys.insert(c.key);
    keys.insert(c.prefix);
    prefixes.insert(c.prefix);
  }
  for (const std::string& k : keys) add_key(k);
  for (LetterCase rule : kBothRules) {
    for (const std::string& p : prefixes) {
      SCOPED_TRACE(p + (rule == LetterCase::exact ? " exact" : " ignoring case"));
      std::set<std::string> expected;
      for (const std::string& k : keys)
        if (store::in_subtree(k, p, rule)) expected.insert(k);
      EXPECT_EQ(expected, selected("select pathname from target_file indexed by pathname_idx where " +
                                       store::subtree_sql("pathname", 0, rule),
                                   store::subtree_params(p, 0, rule)));
      // Numbered placeholders, the test bound once and used twice.
      EXPECT_EQ(expected,
                selected("select pathname from target_file where (" + store::subtree_sql("pathname", 2, rule) +
                             ") and (pathname = ?1 or (" + store::subtree_sql("pathname", 2, rule) + "))",
                         store::concat({p}, store::subtree_params(p, 0, rule))));
    }
  }
}

// With the level filter in front, the level key's names must match exactly
// while deeper names follow the rule; the range is then narrowed to the
// level key's exact part.
TEST_F(SubtreeSql, LevelFilterKeepsTheLevelKeyExact) {
  const std::string& s = platform::kPathSeparator;
  auto key = [&](const std::vector<std::string>& names) {
    std::string k = "C:" + s;
    for (const std::string& n : names) k += n + s;
    return k;
  };
  const std::vector<std::vector<std::string>> folders = {
      {"Data"},
      {"data"},
      {"Data", "Photos"},
      {"Data", "photos"},
      {"Data", "Photos", "2020"},
      {"Data", "Photos", "2020", "Trip"},
      {"Data", "Photos", "2020", "TRIP"},
      {"Data", "Photos", "2020", "trip", "Day1"},
      {"Data", "Photos", "2020", "Tripx"},
      {"Data", "photos", "2020", "Trip"},
      {"DATA", "Photos", "2020", "Trip", "x"},
      {"Data", "Photos", "2020", "Trip", "a", "b", "c"},
  };
  std::vector<std::string> keys;
  for (const auto& f : folders) keys.push_back(key(f));
  for (const std::string& k : keys) add_key(k);

  for (LetterCase rule : kBothRules) {
    for (const std::string& p : keys) {
      SCOPED_TRACE(p + (rule == LetterCase::exact ? " exact" : " ignoring case"));
      const store::PathLevelWhere lw = store::path_level_where(p);
      std::set<std::string> expected;
      for (const std::string& k : keys) {
        // A row passes the filter when its stored key of p's level equals p's.
        const store::PathLevel kl = store::path_level(k);
        const std::optional<std::string>* at[] = {nullptr, &kl.l1, &kl.l2, &kl.l3, &kl.l4};
        const int level = store::path_level(p).level;
        const bool passes_filter = level == 0 || *at[level] == lw.value;
        if (passes_filter && store::in_subtree(k, p, rule)) expected.insert(k);
      }
      EXPECT_EQ(expected, selected("select pathname from target_file indexed by pathname_idx where " + lw.sql +
                                       store::subtree_sql("pathname", 0, rule),
                                   lw.params(store::subtree_params(p, lw.exact_head, rule))));
    }
  }
}

}  // namespace
