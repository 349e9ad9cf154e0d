// Synthetic folder trees for the benchmarks.
#include "bench/tree_gen.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace bench {
namespace {

// xorshift64*: fast, deterministic content.
struct Rng {
  uint64_t s;
  // The product alone would turn seed 0 into state 0, from which xorshift yields nothing but
  // zeros; adding 1 makes seed 0 start at state 1.
  explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint64_t next() {
    s ^= s >> 12;
    s ^= s << 25;
    s ^= s >> 27;
    return s * 2685821657736338717ull;
  }
  // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the result
  // lies in [0, 1) and never reaches 1.
  double unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }
};

// The bytes depend only on the seed and the size, so make_tree produces an exact copy by calling
// this again with the same pair.
void write_file(const std::string& path, int64_t size, uint64_t content_seed) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + path);
  // One buffer serves all calls, so two calls must not overlap.
  static std::vector<uint64_t> buf(1 << 17);  // 1 MiB
  Rng rng(content_seed);
  int64_t left = size;
  while (left > 0) {
    const size_t n = static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(buf.size() * 8)));
    // Rounds up to whole words: for n = 10 it fills 2 words, of which 10 bytes are written.
    for (size_t w = 0; w < (n + 7) / 8; ++w) buf[w] = rng.next();
    if (write(fd, buf.data(), n) != static_cast<ssize_t>(n)) {
      close(fd);
      throw std::runtime_error("cannot write " + path);
    }
    left -= static_cast<int64_t>(n);
  }
  close(fd);
}

// Shares are weights and need not sum to 1. With shares 0.70, 0.25 and 0.05 and a draw of 0.8, x
// fails the first band, drops to 0.1 and lands in the second. The last band takes whatever
// rounding leaves over, and the + 1 makes hi reachable.
int64_t draw_size(Rng& rng, const std::vector<SizeBand>& mix) {
  double total = 0;
  for (auto& b : mix) total += b.share;
  double x = rng.unit() * total;
  for (auto& b : mix) {
    if (x < b.share || &b == &mix.back())
      return b.lo + static_cast<int64_t>(rng.unit() * static_cast<double>(b.hi - b.lo + 1));
    x -= b.share;
  }
  // Reached only with an empty mix.
  return 0;
}

}  // namespace

// The suffix is whatever stod leaves unread: "1.5K" gives 1536, a bare number is bytes, and "16KB"
// throws.
int64_t parse_size(const std::string& text) {
  size_t used = 0;
  double v = std::stod(text, &used);
  std::string unit = text.substr(used);
  if (unit == "K" || unit == "k") v *= 1024;
  else if (unit == "M" || unit == "m") v *= 1024.0 * 1024;
  else if (unit == "G" || unit == "g") v *= 1024.0 * 1024 * 1024;
  else if (!unit.empty()) throw std::invalid_argument("bad size: " + text);
  return static_cast<int64_t>(v);
}

std::vector<SizeBand> parse_size_mix(const std::string& text) {
  std::vector<SizeBand> mix;
  size_t from = 0;
  while (from <= text.size()) {
    size_t comma = text.find(',', from);
    std::string band = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    // The dash is sought after the colon, so a share such as 1e-3 keeps its own. In "0.7:0-16K"
    // the colon is at 3 and the dash at 5, giving 0.7, 0 and 16384.
    size_t colon = band.find(':'), dash = band.find('-', colon);
    if (colon == std::string::npos || dash == std::string::npos) throw std::invalid_argument("bad size band: " + band);
    mix.push_back({std::stod(band.substr(0, colon)), parse_size(band.substr(colon + 1, dash - colon - 1)),
                   parse_size(band.substr(dash + 1))});
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  return mix;
}

Tree make_tree(const std::string& root_in, const TreeSpec& spec) {
  namespace fs = std::filesystem;
  Tree tree;
  tree.root = root_in.back() == '/' ? root_in : root_in + "/";
  fs::create_directories(tree.root);

  // Leaf folders d0/d3/d7/...: file i goes to leaf i mod leaves.
  int64_t leaves = 1;
  for (int d = 0; d < spec.depth; ++d) leaves *= spec.fanout;
  // No more leaves than files, so no leaf stays empty, but at least one, since i % leaves needs a
  // nonzero divisor.
  leaves = std::max<int64_t>(1, std::min<int64_t>(leaves, spec.files));
  std::vector<std::string> leaf(static_cast<size_t>(leaves));
  for (int64_t l = 0; l < leaves; ++l) {
    std::string p = tree.root;
    int64_t x = l;
    for (int d = 0; d < spec.depth; ++d) {
      p += 'd';
      // The lowest digit comes first: with fan-out 10 and depth 3, leaf 37 is d7/d3/d0, so even a
      // few leaves spread over the top folders.
      p += std::to_string(x % spec.fanout);
      p += '/';
      x /= spec.fanout;
    }
    fs::create_directories(p);
    leaf[static_cast<size_t>(l)] = p;
  }
  // Must run before any file is written, because it counts every entry as a folder; intermediate
  // levels count, the root does not.
  for (auto it = fs::recursive_directory_iterator(tree.root); it != fs::recursive_directory_iterator(); ++it)
    ++tree.folders;

  Rng rng(spec.seed);
  std::vector<std::pair<int64_t, uint64_t>> originals;  // (size, content seed)
  tree.files.reserve(static_cast<size_t>(spec.files));
  for (int64_t i = 0; i < spec.files; ++i) {
    // The first file is always an original and uses no draw here. Later ones are copies with
    // probability dup_share, so the actual share is approximate.
    const bool copy = !originals.empty() && rng.unit() < spec.dup_share;
    int64_t size;
    uint64_t content;
    if (copy) {
      auto& o = originals[static_cast<size_t>(rng.next() % originals.size())];
      size = o.first;
      content = o.second;
    } else {
      size = draw_size(rng, spec.sizes);
      content = rng.next();
      originals.emplace_back(size, content);
    }
    std::string path = leaf[static_cast<size_t>(i % leaves)] + "f" + std::to_string(i) + ".bin";
    write_file(path, size, content);
    tree.files.push_back({path, size, copy});
    tree.total_bytes += size;
  }
  return tree;
}

// Growing each file by one byte makes the change visible by size alone. With 8 files, step 3 and
// offset 1, files 1, 4 and 7 change. The step must be positive, or the loop would not advance.
int64_t change_files(Tree& tree, int64_t step, int64_t offset, uint64_t seed) {
  Rng rng(seed);
  int64_t changed = 0;
  for (size_t i = static_cast<size_t>(offset); i < tree.files.size(); i += static_cast<size_t>(step)) {
    GeneratedFile& f = tree.files[i];
    const int64_t size = f.size + 1;
    write_file(f.path, size, rng.next());
    tree.total_bytes += size - f.size;
    f.size = size;
    f.copy = false;
    ++changed;
  }
  return changed;
}

Tree load_tree(const std::string& root_in) {
  namespace fs = std::filesystem;
  Tree tree;
  tree.root = root_in.back() == '/' ? root_in : root_in + "/";
  for (auto it = fs::recursive_directory_iterator(tree.root); it != fs::recursive_directory_iterator(); ++it) {
    // is_directory and is_regular_file follow links, hence the separate symlink tests: links are
    // neither counted nor listed.
    if (it->is_directory() && !it->is_symlink()) ++tree.folders;
    else if (it->is_regular_file() && !it->is_symlink()) {
      const auto size = static_cast<int64_t>(it->file_size());
      tree.files.push_back({it->path().string(), size, false});
      tree.total_bytes += size;
    }
  }
  // Directory order is unspecified; sorting lets change_files, which picks by index, hit the same
  // files on each run.
  std::sort(tree.files.begin(), tree.files.end(), [](auto& a, auto& b) { return a.path < b.path; });
  return tree;
}

std::string make_temp_folder(const std::string& prefix) {
  const char* t = getenv("TMPDIR");
  std::string tmpl = std::string(t && *t ? t : "/tmp") + "/" + prefix + "-XXXXXX";
  // mkdtemp replaces the X's inside tmpl itself, so tmpl then holds the real folder name.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  return tmpl;
}

void remove_tree(const std::string& path) {
  std::error_code ec;
  // With an error code, failures are ignored rather than thrown, and a missing path is no error.
  std::filesystem::remove_all(path, ec);
}

}  // namespace bench
