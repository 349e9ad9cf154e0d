// Build tool: writes a C++ source that defines one std::string holding a
// file's content as standard Base64 text (no line breaks, '=' padding).
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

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
  static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string b64;
  for (size_t i = 0; i < data.size(); i += 3) {
    unsigned v = static_cast<unsigned char>(data[i]) << 16;
    if (i + 1 < data.size()) v |= static_cast<unsigned char>(data[i + 1]) << 8;
    if (i + 2 < data.size()) v |= static_cast<unsigned char>(data[i + 2]);
    b64 += abc[(v >> 18) & 63];
    b64 += abc[(v >> 12) & 63];
    b64 += i + 1 < data.size() ? abc[(v >> 6) & 63] : '=';
    b64 += i + 2 < data.size() ? abc[v & 63] : '=';
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << "// Generated from " << argv[1] << " at build time.\n#include <string>\n";
  out << "extern const std::string " << argv[3] << ";\n";
  out << "const std::string " << argv[3] << " =\n";
  for (size_t i = 0; i < b64.size(); i += 100) out << "    \"" << b64.substr(i, 100) << "\"\n";
  out << "    ;\n";
  return out ? 0 : 1;
}
