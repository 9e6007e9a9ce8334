// PNG through Debian's libpng, a row at a time: a band's rows are read as
// their samples stand (no transformation: bit depth, alpha and byte order
// kept), and the joined file is written again with the first band's chunks
// (gamma, sRGB, significant bits, background, offset, pixel size, time,
// texts) and libpng's default coding, which is what povray's own libpng
// writes. libpng reports a fault by a long jump: the functions that set its
// jump target hold no object with a destructor.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "cluster/stitch_image.h"

namespace cluster {

namespace {

// zlib makes at most about 1032 bytes of a run of one byte; a band whose
// rows could not fit in its size is refused before they are made room for.
constexpr uint64_t kMostInflation = 1032;
constexpr size_t kMostInflatedText = 64 * 1024;

struct PngFault {
  char message[160] = "";
};

void OnError(png_structp png, png_const_charp message) {
  auto* fault = static_cast<PngFault*>(png_get_error_ptr(png));
  std::snprintf(fault->message, sizeof fault->message, "%s", message);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void ReadFromBand(png_structp png, png_bytep out, size_t n) {
  auto* bytes = static_cast<BandBytes*>(png_get_io_ptr(png));
  bool taken = false;
  try {
    taken = bytes->Take(n, out);
  } catch (const BandUnreadable&) {
  }
  if (!taken) png_error(png, "the file ends early");
}

// A put that fails stops libpng; the band knows it failed.
struct Sink {
  const plat::PutBytes* put = nullptr;
  bool stopped = false;
};

void WriteToSink(png_structp png, png_bytep data, size_t n) {
  auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
  bool put = false;
  try {
    put = (*sink->put)(std::string_view(reinterpret_cast<const char*>(data), n));
  } catch (const std::bad_alloc&) {
  }
  if (!put) {
    sink->stopped = true;
    png_error(png, "the joined file could not be written");
  }
}

void FlushNothing(png_structp) {}

bool ReadInfo(png_structp png, png_infop info) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  png_read_update_info(png, info);
  return true;
}

bool ReadRow(png_structp png, png_bytep row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_row(png, row, nullptr);
  return true;
}

bool ReadToEnd(png_structp png) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_end(png, nullptr);
  return true;
}

// The chunks before the image data that povray writes, or a user's own
// libpng could: copied from the first band as they are.
void CopyChunks(png_structp from, png_infop fromInfo, png_structp to, png_infop toInfo) {
  png_fixed_point gamma;
  if (png_get_gAMA_fixed(from, fromInfo, &gamma)) png_set_gAMA_fixed(to, toInfo, gamma);
  int intent;
  if (png_get_sRGB(from, fromInfo, &intent)) png_set_sRGB(to, toInfo, intent);
  png_color_8p bits;
  if (png_get_sBIT(from, fromInfo, &bits)) png_set_sBIT(to, toInfo, bits);
  png_color_16p background;
  if (png_get_bKGD(from, fromInfo, &background)) png_set_bKGD(to, toInfo, background);
  png_int_32 x, y;
  int unit;
  if (png_get_oFFs(from, fromInfo, &x, &y, &unit)) png_set_oFFs(to, toInfo, x, y, unit);
  png_uint_32 rx32, ry32;
  if (png_get_pHYs(from, fromInfo, &rx32, &ry32, &unit)) png_set_pHYs(to, toInfo, rx32, ry32, unit);
  png_timep time;
  if (png_get_tIME(from, fromInfo, &time)) png_set_tIME(to, toInfo, time);
  png_textp texts;
  int count = 0;
  if (png_get_text(from, fromInfo, &texts, &count) && count > 0) png_set_text(to, toInfo, texts, count);
}

bool StartWrite(png_structp from, png_infop fromInfo, png_structp to, png_infop toInfo) {
  if (setjmp(png_jmpbuf(to))) return false;
  png_uint_32 width, height;
  int depth, colourType, interlace, compression, filter;
  png_get_IHDR(from, fromInfo, &width, &height, &depth, &colourType, &interlace, &compression, &filter);
  png_set_IHDR(to, toInfo, width, height, depth, colourType, interlace, compression, filter);
  CopyChunks(from, fromInfo, to, toInfo);
  png_write_info(to, toInfo);
  return true;
}

bool WriteRow(png_structp to, png_const_bytep row) {
  if (setjmp(png_jmpbuf(to))) return false;
  png_write_row(to, row);
  return true;
}

bool EndWrite(png_structp to) {
  if (setjmp(png_jmpbuf(to))) return false;
  png_write_end(to, nullptr);
  return true;
}

std::string ColourKind(int colourType) {
  switch (colourType) {
    case PNG_COLOR_TYPE_GRAY: return "grey";
    case PNG_COLOR_TYPE_GRAY_ALPHA: return "grey and alpha";
    case PNG_COLOR_TYPE_RGB: return "RGB";
    default: return "RGBA";
  }
}

// libpng's reading state, released however the band's reading ends.
struct ReadState {
  explicit ReadState(PngFault* fault)
      : png(png_create_read_struct(PNG_LIBPNG_VER_STRING, fault, OnError, OnWarning)),
        info(png ? png_create_info_struct(png) : nullptr) {}
  ~ReadState() { png_destroy_read_struct(&png, &info, nullptr); }
  ReadState(const ReadState&) = delete;
  ReadState& operator=(const ReadState&) = delete;
  png_structp png;
  png_infop info;
};

// libpng's writing state, released however the joined file's writing ends.
struct WriteState {
  explicit WriteState(PngFault* fault)
      : png(png_create_write_struct(PNG_LIBPNG_VER_STRING, fault, OnError, OnWarning)),
        info(png ? png_create_info_struct(png) : nullptr) {}
  ~WriteState() { png_destroy_write_struct(&png, &info); }
  WriteState(const WriteState&) = delete;
  WriteState& operator=(const WriteState&) = delete;
  png_structp png;
  png_infop info;
};

class PngBand : public BandImage {
 public:
  // Throws BandUnreadable.
  PngBand(BandBytes bytes, std::string start) : bytes_(std::move(bytes)), state_(&fault_) {
    png_structp png = state_.png;
    png_infop info = state_.info;
    if (!info) throw std::bad_alloc();
    png_set_read_fn(png, &bytes_, ReadFromBand);
    png_set_sig_bytes(png, static_cast<int>(start.size()));
    // A chunk is no larger than the file; a compressed text may inflate a
    // little past it. libpng only warns of a larger one, and makes room for
    // it, unless such faults stop it.
    png_set_chunk_malloc_max(png, bytes_.Size() + kMostInflatedText);
    png_set_benign_errors(png, 0);
    if (!ReadInfo(png, info)) throw Damaged();
    const int colourType = png_get_color_type(png, info);
    if (colourType == PNG_COLOR_TYPE_PALETTE)
      throw BandUnreadable("it is a PNG of palette colours, which povray does not write");
    // An interlaced image's rows come in seven passes over the whole image.
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE)
      throw BandUnreadable("it is an interlaced PNG, which povray does not write");
    const size_t rowBytes = png_get_rowbytes(png, info), height = png_get_image_height(png, info);
    if (uint64_t{rowBytes} * height > kMostInflation * bytes_.Size())
      throw BandUnreadable("its PNG data is too short for its rows");
    Describe(static_cast<int>(png_get_image_width(png, info)), static_cast<int>(height),
             std::to_string(png_get_bit_depth(png, info)) + "-bit " + ColourKind(colourType) + " PNG");
    row_.assign(rowBytes, '\0');
  }

  std::string_view NextRow() override {
    if (!ReadRow(state_.png, reinterpret_cast<png_bytep>(&row_[0]))) throw Damaged();
    return row_;
  }

  void ReadEnd() override {
    if (!ReadToEnd(state_.png)) throw Damaged();
  }

  void StartJoined(const plat::PutBytes& put) override {
    writing_ = std::make_unique<WriteState>(&writeFault_);
    if (!writing_->info) throw std::bad_alloc();
    sink_.put = &put;
    png_set_write_fn(writing_->png, &sink_, WriteToSink, FlushNothing);
    Written(StartWrite(state_.png, state_.info, writing_->png, writing_->info));
  }

  void JoinRow(std::string_view row) override {
    Written(WriteRow(writing_->png, reinterpret_cast<png_const_bytep>(row.data())));
  }

  void EndJoined() override { Written(EndWrite(writing_->png)); }

 private:
  BandUnreadable Damaged() const { return BandUnreadable(std::string("its PNG data is damaged: ") + fault_.message); }

  void Written(bool written) const {
    if (sink_.stopped) throw JoinStopped();
    if (!written) throw BandUnreadable(std::string("libpng could not write it: ") + writeFault_.message);
  }

  BandBytes bytes_;
  PngFault fault_;
  ReadState state_;
  std::string row_;
  PngFault writeFault_;
  Sink sink_;
  std::unique_ptr<WriteState> writing_;
};

}  // namespace

std::unique_ptr<BandImage> ReadPngBand(BandBytes bytes, std::string start) {
  return std::make_unique<PngBand>(std::move(bytes), std::move(start));
}

}  // namespace cluster
