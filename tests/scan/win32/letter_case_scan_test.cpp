// On Windows a folder's subtree takes in the keys that differ from its key
// only in the case of ASCII letters (names are looked up without regard to
// case): a scan removes the rows recorded under another case once their
// files are gone, digests what it recorded, and un-marking drops them; a
// key that only begins with the same letters is another folder's, and so is
// one that differs in the case of a letter outside ASCII (the rule folds
// ASCII letters only).
#include "scan/hash.h"
#include "scan/marked_list.h"
#include "scan/scan_dir.h"
#include "tests/scan/scan_fixture.h"

namespace {

using LetterCaseScan = ScanTest;

TEST_F(LetterCaseScan, RowsUnderAnotherCaseOfTheFolderBelongToIt) {
  tmp.write("data/Photos/2020/kept.jpg", "k");
  tmp.write("data/Phötos/p.jpg", "p");
  put_row(data + "photos/2020/gone.jpg", 1, store::kNoValue);  // recorded before the folder was renamed
  put_row(data + "PHOTOS/old.jpg", 1, store::kNoValue);
  put_row(data + "Photos2/other.jpg", 1, store::kNoValue);  // a neighbour, not a sub-folder
  put_row(data + "PHÖTOS/other.jpg", 1, store::kNoValue);   // Ö is no ASCII letter: not Phötos's

  const std::string folder = data + "Photos\\";
  scan::record_folder(*db, rep, folder);
  scan::hash_folder(*db, rep, folder);
  EXPECT_FALSE(row(data + "photos/2020/gone.jpg"));
  EXPECT_FALSE(row(data + "PHOTOS/old.jpg"));
  EXPECT_EQ(128u, digest(data + "Photos/2020/kept.jpg").size());
  EXPECT_TRUE(row(data + "Photos2/other.jpg"));
  EXPECT_TRUE(row(data + "PHÖTOS/other.jpg"));
  scan::record_folder(*db, rep, data + "Phötos\\");
  EXPECT_TRUE(row(data + "PHÖTOS/other.jpg"));
  EXPECT_TRUE(row(data + "Phötos/p.jpg"));

  put_row(data + "photos/again.jpg", 1, store::kNoValue);
  scan::unmark_folder(*db, data + "PHOTOS\\");
  EXPECT_EQ(3, count_rows());  // the neighbours
  EXPECT_TRUE(row(data + "Photos2/other.jpg"));
  EXPECT_TRUE(row(data + "PHÖTOS/other.jpg"));
  EXPECT_TRUE(row(data + "Phötos/p.jpg"));
}

}  // namespace
