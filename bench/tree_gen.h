// Synthetic folder trees for the benchmarks: a given number of files spread
// over a tree of given depth and fan-out, a share of them exact copies of
// others, sizes drawn from a mix of ranges. Deterministic for one seed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// One band of the size mix: this share of the files gets a size in [lo, hi].
struct SizeBand {
  double share;
  int64_t lo, hi;
};

struct TreeSpec {
  int64_t files = 10000;
  double dup_share = 0.2;  // share of the files that are copies of an earlier file
  std::vector<SizeBand> sizes = {
      {0.70, 0, 16 * 1024}, {0.25, 16 * 1024, 1024 * 1024}, {0.05, 1024 * 1024, 8 * 1024 * 1024}};
  int depth = 3;    // folder levels below the root that hold the files
  int fanout = 10;  // sub-folders per folder
  uint64_t seed = 1;
};

struct GeneratedFile {
  std::string path;
  int64_t size;
  bool copy;  // an exact copy of an earlier file
};

struct Tree {
  std::string root;  // ends with "/"
  std::vector<GeneratedFile> files;
  int64_t total_bytes = 0;
  int64_t folders = 0;
};

// "0.7:0-16K,0.25:16K-1M,0.05:1M-8M"; sizes take the suffixes K, M and G.
std::vector<SizeBand> parse_size_mix(const std::string& text);
int64_t parse_size(const std::string& text);

// Creates the tree under root (made when missing; must be empty).
Tree make_tree(const std::string& root, const TreeSpec& spec);

// The regular files of an existing tree, sorted by path (copies unknown).
Tree load_tree(const std::string& root);

// Rewrites every step-th file, starting at `offset`, with new content of a
// new size, so a rescan sees it changed. Returns the number of files changed.
int64_t change_files(Tree& tree, int64_t step, int64_t offset, uint64_t seed);

// A fresh folder under $TMPDIR (or /tmp) named prefix-XXXXXX.
std::string make_temp_folder(const std::string& prefix);
// Removes a folder with everything in it.
void remove_tree(const std::string& path);

}  // namespace bench
