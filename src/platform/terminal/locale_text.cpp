/*
 * Converts between Unicode characters and the locale's encoding, for bytes typed and text written.
 * Results follow the LC_CTYPE in force at each call, so setlocale has to come first.
 */
#include "platform/terminal/locale_text.h"

#include <langinfo.h>

#include <climits>
#include <cstring>
#include <cwchar>

#include "platform/screen/grid.h"

namespace terminal {

bool Utf8Locale() { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

wchar_t InLocale(char32_t ch) {
  if (ch < 0x80) return static_cast<wchar_t>(ch);
  char buf[MB_LEN_MAX];
  std::mbstate_t state{};
  // Characters two cells wide or of no width are refused too, even when they can be encoded.
  if (std::wcrtomb(buf, static_cast<wchar_t>(ch), &state) == static_cast<size_t>(-1) ||
      wcwidth(static_cast<wchar_t>(ch)) != 1)
    return L'?';
  return static_cast<wchar_t>(ch);
}

char32_t LocaleByte(unsigned char byte) {
  // In UTF-8 a byte such as 0xC3 is no character alone, so it gives 0.
  wint_t wc = btowc(byte);
  return wc == WEOF ? 0 : static_cast<char32_t>(wc);
}

std::string Printable(std::string_view utf8) {
  bool inUtf8 = Utf8Locale();
  std::string out;
  for (char32_t ch : look::ShownChars(utf8)) {
    if (inUtf8) {
      out += look::Utf8(ch);
      continue;
    }
    char buf[MB_LEN_MAX];
    std::mbstate_t state{};
    size_t n = std::wcrtomb(buf, InLocale(ch), &state);
    out.append(buf, n == static_cast<size_t>(-1) ? 0 : n);
  }
  return out;
}

}  // namespace terminal
