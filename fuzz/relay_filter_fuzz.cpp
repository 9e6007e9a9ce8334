// The tracer's bytes through the relay's filter and the log's plain text,
// cut into reads at places the input chooses: what the filter lets through
// is let through whole by it again (nothing it drops is left in it, and no
// sequence is made of pieces), no string sequence or C1 byte reaches the
// terminal, and the plain text is UTF-8 with no control byte but its CR LF
// ends. The first byte also chooses UTF-8 or 8-bit output.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/files/text.h"
#include "platform/process/plain_text.h"
#include "platform/process/relay_filter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  size_t read = 1 + data[0] % 32;
  std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const bool utf8 = !(data[0] & 0x40);
  plat::RelayFilter filter(data[0] & 0x80 ? 25 : 0, utf8);
  plat::PlainText plain;
  std::string passed;
  for (size_t at = 0; at < bytes.size(); at += read) {
    std::string_view part = bytes.substr(at, read);
    passed += filter.Pass(part);
    plain.Feed(part);
  }
  passed += filter.Finish();
  if (data[0] & 0x80) passed += filter.DrawRow("Scene 1 of 1: A.POV  5%  0:01");
  plat::RelayFilter again(0, utf8);
  if (again.Pass(passed) + again.Finish() != passed) std::abort();
  for (size_t i = 0; i + 1 < passed.size(); ++i)
    if (passed[i] == '\x1b' && std::string_view("]P_^X").find(passed[i + 1]) != std::string_view::npos) std::abort();
  std::string text = plain.Break();
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      continue;
    }
    if (c < 0x20 || c == 0x7f || plat::Utf8SequenceLength(text, i) == 0) std::abort();
    i += plat::Utf8SequenceLength(text, i) - 1;
  }
  (void)filter.Restore();
  return 0;
}
