#include "cluster/stitch.h"

#include <algorithm>
#include <memory>
#include <new>

#include "cluster/stitch_image.h"
#include "platform/files/files.h"

namespace cluster {

namespace {

std::string Described(const BandImage& image) {
  return std::to_string(image.Width()) + "x" + std::to_string(image.Height()) + " " + image.Kind();
}

// Keeps StitchRefused's message on one line when the failure text from ReplaceFile has line
// breaks.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

std::string Rows(long first, long last) {
  return first == last ? "row " + std::to_string(first) : "rows " + std::to_string(first) + " to " + std::to_string(last);
}

// The band read up to its first row. Throws StitchRefused.
std::unique_ptr<BandImage> OpenBand(const std::string& path) {
  plat::ReadResult opened;
  plat::UniqueFd fd = plat::OpenRegularFile(path, opened);
  if (opened.missing) throw StitchRefused("band " + path + " is missing");
  if (!fd) throw StitchRefused("cannot read band " + path + ": " + opened.reason);
  try {
    return ReadBand(BandBytes(std::move(fd), static_cast<uint64_t>(opened.identity->size)));
  } catch (const BandUnreadable& e) {
    throw StitchRefused("band " + path + " cannot be joined: " + e.what());
  }
}

// The band, which must be of the first band's size and kind.
std::unique_ptr<BandImage> OpenBandLike(const BandFile& band, const BandImage& first, const std::string& firstPath) {
  std::unique_ptr<BandImage> image = OpenBand(band.path);
  if (image->Width() != first.Width() || image->Height() != first.Height() || image->Kind() != first.Kind())
    throw StitchRefused("band " + band.path + " is a " + Described(*image) + ", but the first band " + firstPath +
                        " is a " + Described(first));
  return image;
}

void CheckRows(const BandFile& band, long height) {
  if (band.lastRow < band.firstRow)
    throw StitchRefused("band " + band.path + ": its first row " + std::to_string(band.firstRow) +
                        " comes after its last row " + std::to_string(band.lastRow));
  if (band.firstRow < 1 || band.lastRow > height)
    throw StitchRefused("band " + band.path + ": rows " + std::to_string(band.firstRow) + " to " +
                        std::to_string(band.lastRow) + " are not within the image's " + std::to_string(height) +
                        " rows");
}

// The bands, top first, must meet edge to edge: a row in none or in two
// would be an image no single run writes.
void CheckBandsMeet(std::vector<BandFile> bands) {
  std::stable_sort(bands.begin(), bands.end(),
                   [](const BandFile& a, const BandFile& b) { return a.firstRow < b.firstRow; });
  for (size_t i = 1; i < bands.size(); ++i) {
    const BandFile &above = bands[i - 1], &below = bands[i];
    if (below.firstRow <= above.lastRow)
      throw StitchRefused("bands " + above.path + " and " + below.path + " both hold " +
                          Rows(below.firstRow, std::min(above.lastRow, below.lastRow)));
    if (below.firstRow > above.lastRow + 1)
      throw StitchRefused("no band holds " + Rows(above.lastRow + 1, below.firstRow - 1) + ": " + above.path +
                          " ends at row " + std::to_string(above.lastRow) + " and " + below.path +
                          " begins at row " + std::to_string(below.firstRow));
  }
}

// A band read in the file's order of rows, and how far.
struct Reading {
  BandImage& image;
  const std::string& path;
  long next = 0;

  // Reads what BandUnreadable stops as the band's refusal.
  template <class Read>
  auto Of(Read read) -> decltype(read()) {
    try {
      return read();
    } catch (const BandUnreadable& e) {
      throw StitchRefused("band " + path + " cannot be joined: " + e.what());
    }
  }
  void SkipTo(long row) {
    Of([&] {
      for (; next < row; ++next) image.SkipRow();
    });
  }
  std::string_view Row() {
    ++next;
    return Of([&] { return image.NextRow(); });
  }
  void ToEnd() {
    SkipTo(image.Height());
    Of([&] { image.ReadEnd(); });
  }
};

// The joined file through put, a band at a time in the file's order of
// rows, each read to its end; what lies outside every band comes from the
// first, which gives the joined file its head and tail.
void Join(const std::string& output, std::unique_ptr<BandImage> firstImage, const std::vector<BandFile>& bands,
          const plat::PutBytes& put) {
  BandImage& joined = *firstImage;
  auto writing = [&](auto write) {
    try {
      write();
    } catch (const BandUnreadable& e) {
      throw StitchRefused("cannot make " + output + ": " + e.what());
    }
  };
  const long height = joined.Height();
  struct Span {
    size_t band;
    long begin, end;  // the file's rows, end past the last
  };
  std::vector<Span> spans;
  for (size_t i = 0; i < bands.size(); ++i) {
    const BandFile& band = bands[i];
    spans.push_back(joined.BottomFirst() ? Span{i, height - band.lastRow, height - band.firstRow + 1}
                                         : Span{i, band.firstRow - 1, band.lastRow});
  }
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.begin < b.begin; });
  Reading first{joined, bands[0].path};
  long row = 0;
  auto copy = [&](Reading& from, long end) {
    from.SkipTo(row);
    for (; row < end; ++row) {
      std::string_view bytes = from.Row();
      writing([&] { joined.JoinRow(bytes); });
    }
  };
  writing([&] { joined.StartJoined(put); });
  for (const Span& span : spans) {
    copy(first, span.begin);
    if (span.band == 0) {
      copy(first, span.end);
      continue;
    }
    std::unique_ptr<BandImage> image = OpenBandLike(bands[span.band], joined, bands[0].path);
    Reading band{*image, bands[span.band].path};
    copy(band, span.end);
    band.ToEnd();
  }
  copy(first, height);
  first.ToEnd();
  writing([&] { joined.EndJoined(); });
}

}  // namespace

void Stitch(const std::string& output, const std::vector<BandFile>& bands) {
  if (bands.empty()) throw StitchRefused("no bands to join");
  // Every band is looked at before anything is written.
  std::unique_ptr<BandImage> first = OpenBand(bands[0].path);
  for (const BandFile& band : bands) {
    CheckRows(band, first->Height());
    if (&band != &bands[0]) OpenBandLike(band, *first, bands[0].path);
  }
  CheckBandsMeet(bands);
  std::string refusal;
  std::string failure = plat::ReplaceFileMade(output, [&](const plat::PutBytes& put) {
    try {
      Join(output, std::move(first), bands, put);
    } catch (const StitchRefused& e) {
      refusal = e.what();
    } catch (const JoinStopped&) {
      return std::string("the joined file could not be written");
    } catch (const std::bad_alloc&) {
      refusal = "out of memory";
    } catch (const std::exception& e) {
      refusal = e.what();
    }
    return refusal;
  });
  if (!refusal.empty()) throw StitchRefused(refusal);
  if (!failure.empty()) throw StitchRefused("cannot write " + output + ": " + OneLine(failure));
}

}  // namespace cluster
