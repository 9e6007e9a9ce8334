// orvalent-stitch OUTPUT BAND_FILE FIRST_ROW LAST_ROW [BAND_FILE FIRST_ROW LAST_ROW ...]
// The panel's companion that joins a scene's bands into one image. It is a
// program of its own so that the panel's process never loads libpng.
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "cluster/stitch.h"

namespace {

const char kUsage[] = "usage: orvalent-stitch OUTPUT BAND_FILE FIRST_ROW LAST_ROW [BAND_FILE FIRST_ROW LAST_ROW ...]";

// A row number as povray takes it: digits only, from 1.
long RowNumber(const std::string& text) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    throw cluster::StitchRefused("\"" + text + "\" is not a row number; " + kUsage);
  return std::stol(text);
}

std::vector<cluster::BandFile> Bands(int argc, char** argv) {
  if (argc < 5 || (argc - 2) % 3 != 0) throw cluster::StitchRefused(kUsage);
  std::vector<cluster::BandFile> bands;
  for (int i = 2; i < argc; i += 3) bands.push_back({argv[i], RowNumber(argv[i + 1]), RowNumber(argv[i + 2])});
  return bands;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    cluster::Stitch(argc > 1 ? argv[1] : "", Bands(argc, argv));
    return 0;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "orvalent-stitch: out of memory\n");
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "orvalent-stitch: %s\n", e.what());
    return 1;
  }
}
