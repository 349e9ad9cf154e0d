// Unicode lower case from the C library's table of the C.UTF-8 locale.
#include <locale.h>
#include <wctype.h>

#include "platform/platform.h"

namespace platform {

namespace {

// The C library's Unicode case table, independent of the process's locale.
locale_t utf8_ctype() {
  static locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  return loc;
}

}  // namespace

char32_t lower_case(char32_t cp) {
  locale_t loc = utf8_ctype();
  return loc ? static_cast<char32_t>(towlower_l(static_cast<wint_t>(cp), loc)) : cp;
}

}  // namespace platform
