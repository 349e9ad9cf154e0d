// SHA-512 of one file, through libcrypto's EVP or Windows CNG (bcrypt), reading 1 MiB at a time;
// prints the digest and the seconds spent. Usage: sha512_bench evp|cng FILE
#include <windows.h>
#include <bcrypt.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include <openssl/evp.h>

namespace {

// Hashes one file in chunks through either of two SHA-512 implementations behind a common
// interface, so that the read loop is the same for both. Construction starts the digest, update
// takes the chunks in file order, and finish is called once, after the last chunk, to write the 64
// bytes.
struct Hasher {
  virtual ~Hasher() = default;
  virtual void update(const unsigned char* p, DWORD n) = 0;
  virtual void finish(unsigned char out[64]) = 0;
};

struct Evp : Hasher {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  Evp() { EVP_DigestInit_ex(ctx, EVP_sha512(), nullptr); }
  ~Evp() override { EVP_MD_CTX_free(ctx); }
  void update(const unsigned char* p, DWORD n) override { EVP_DigestUpdate(ctx, p, n); }
  void finish(unsigned char out[64]) override { EVP_DigestFinal_ex(ctx, out, nullptr); }
};

struct Cng : Hasher {
  BCRYPT_ALG_HANDLE alg = nullptr;
  BCRYPT_HASH_HANDLE hash = nullptr;
  Cng() {
    BCryptOpenAlgorithmProvider(&alg, BCRYPT_SHA512_ALGORITHM, nullptr, 0);
    BCryptCreateHash(alg, &hash, nullptr, 0, nullptr, 0, 0);
  }
  ~Cng() override {
    // The hash object goes before the provider it was created from.
    BCryptDestroyHash(hash);
    BCryptCloseAlgorithmProvider(alg, 0);
  }
  void update(const unsigned char* p, DWORD n) override { BCryptHashData(hash, const_cast<PUCHAR>(p), n, 0); }
  void finish(unsigned char out[64]) override { BCryptFinishHash(hash, out, 64, 0); }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: sha512_bench evp|cng FILE\n");
    return 2;
  }
  // The clock starts before both hashers are constructed and the file is opened, so the printed
  // seconds include that setup as well as reading and hashing.
  auto start = std::chrono::steady_clock::now();
  Evp evp;
  Cng cng;
  // strcmp gives 0 only for "cng"; any other word selects evp. The cast gives both branches the
  // common base type.
  Hasher& h = std::strcmp(argv[1], "cng") ? static_cast<Hasher&>(evp) : cng;
  HANDLE f =
      CreateFileA(argv[2], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (f == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "cannot open %s\n", argv[2]);
    return 1;
  }
  std::vector<unsigned char> buf(1 << 20);
  // A successful read of 0 bytes marks the end of the file.
  DWORD got = 0;
  while (ReadFile(f, buf.data(), DWORD(buf.size()), &got, nullptr) && got > 0) h.update(buf.data(), got);
  CloseHandle(f);
  unsigned char md[64];
  h.finish(md);
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (unsigned char c : md) std::printf("%02x", c);
  std::printf(" %.3f\n", s);
  return 0;
}
