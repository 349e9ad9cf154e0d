// Build tool: writes a C++ source that defines one std::string holding a
// file's content as standard Base64 text (no line breaks, '=' padding).
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include <openssl/evp.h>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: embed_base64 INPUT OUTPUT VARIABLE\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "cannot read " << argv[1] << "\n";
    return 1;
  }
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // EVP_EncodeBlock writes 4 characters per 3 bytes (the last group padded
  // with '=') and a final NUL, without line breaks.
  std::string b64(4 * ((data.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(b64.data()),
                                reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
  b64.resize(static_cast<size_t>(n));
  std::ofstream out(argv[2], std::ios::binary);
  out << "// Generated from " << argv[1] << " at build time.\n#include <string>\n";
  out << "extern const std::string " << argv[3] << ";\n";
  out << "const std::string " << argv[3] << " =\n";
  for (size_t i = 0; i < b64.size(); i += 100) out << "    \"" << b64.substr(i, 100) << "\"\n";
  out << "    ;\n";
  return out ? 0 : 1;
}
