// POVRAY.DEF's reader on any bytes. What it reads, written back and read
// again, reads the same once leading blanks are gone.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "libpaths/povray_def.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  libpaths::LibraryPaths read = libpaths::ParsePovrayDef(bytes);
  if (read.include.size() > size || read.image.size() > size) std::abort();
  libpaths::LibraryPaths again = libpaths::ParsePovrayDef(libpaths::PovrayDefBytes(read));
  if (!(libpaths::ParsePovrayDef(libpaths::PovrayDefBytes(again)) == again)) std::abort();
  return 0;
}
