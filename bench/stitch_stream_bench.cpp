// The stitcher on poster-size bands, printed: bands of WIDTHxHEIGHT (20000
// x 20000 by default) made here as povray writes them (each a full-size
// image whose rows outside its band are black), joined by orvalent-stitch
// as the panel runs it, with the wall time and the most memory the run held.
// The bands are made fast (libpng at its lowest compression, a pattern of
// few bytes per row) so that the join is what takes the time.
//
//   stitch_stream_bench [--size WIDTHxHEIGHT] build/orvalent-stitch
#include <png.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "measured_run.h"

namespace {

using Clock = std::chrono::steady_clock;

// A band's pixel row: black outside its rows, and inside a pattern that
// codes about as a render does (runs of one colour, gradients, detail).
std::vector<unsigned char> PatternRow(int width, int row, bool inside) {
  std::vector<unsigned char> rgb(static_cast<size_t>(width) * 3, 0);
  if (inside)
    for (int x = 0; x < width; ++x) {
      if ((x / 256 + row / 256) % 3 == 0) continue;
      rgb[3 * x] = static_cast<unsigned char>(x + row);
      rgb[3 * x + 1] = static_cast<unsigned char>((x * row) >> 9);
      rgb[3 * x + 2] = static_cast<unsigned char>(x ^ row);
    }
  return rgb;
}

bool Inside(int row, int first, int last) { return row + 1 >= first && row + 1 <= last; }

bool WritePng(const std::string& path, int width, int height, int first, int last) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_compression_level(png, 1);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int row = 0; row < height; ++row) png_write_row(png, PatternRow(width, row, Inside(row, first, last)).data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

// Run-length coded, top row first, as povray's +fc writes it: a run packet
// for each run of one colour, a raw packet for the pixels between, each of
// at most 128 pixels.
bool WriteTga(const std::string& path, int width, int height, int first, int last) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  unsigned char header[18] = {0, 0, 10};
  header[12] = width & 0xff, header[13] = width >> 8, header[14] = height & 0xff, header[15] = height >> 8;
  header[16] = 24, header[17] = 0x20;
  std::fwrite(header, 1, sizeof header, file);
  std::vector<unsigned char> coded;
  for (int row = 0; row < height; ++row) {
    std::vector<unsigned char> rgb = PatternRow(width, row, Inside(row, first, last));
    coded.clear();
    auto same = [&](int a, int b) { return b < width && !std::memcmp(&rgb[3 * a], &rgb[3 * b], 3); };
    for (int x = 0; x < width;) {
      int run = 1;
      bool repeated = same(x, x + 1);
      while (x + run < width && run < 128 && same(x + run - 1, x + run) == repeated) ++run;
      coded.push_back(static_cast<unsigned char>((repeated ? 0x80 : 0) | (run - 1)));
      for (int p = x; p < (repeated ? x + 1 : x + run); ++p) coded.insert(coded.end(), {rgb[3 * p + 2], rgb[3 * p + 1], rgb[3 * p]});
      x += run;
    }
    std::fwrite(coded.data(), 1, coded.size(), file);
  }
  return std::fclose(file) == 0;
}

bool WritePpm(const std::string& path, int width, int height, int first, int last) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  std::fprintf(file, "P6\n%d %d\n255\n", width, height);
  for (int row = 0; row < height; ++row) {
    std::vector<unsigned char> rgb = PatternRow(width, row, Inside(row, first, last));
    std::fwrite(rgb.data(), 1, rgb.size(), file);
  }
  return std::fclose(file) == 0;
}

struct Join {
  const char* what;
  const char* extension;
  int bands;
  bool (*write)(const std::string&, int, int, int, int);
};

const Join kJoins[] = {
    {"PNG", ".png", 2, WritePng},
    {"PNG", ".png", 4, WritePng},
    {"TGA, run-length coded", ".tga", 4, WriteTga},
    {"PPM", ".ppm", 2, WritePpm},
};

}  // namespace

int main(int argc, char** argv) {
  int width = 20000, height = 20000;
  std::string stitcher;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--size") && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &width, &height);
    else stitcher = std::filesystem::absolute(argv[i]).string();
  }
  if (stitcher.empty() || width < 1 || height < 4 || width > 65535 || height > 65535) {
    std::fprintf(stderr, "usage: stitch_stream_bench [--size WIDTHxHEIGHT] build/orvalent-stitch\n");
    return 2;
  }
  char dir[] = "/var/tmp/orvalent-stitch-stream-XXXXXX";
  if (!mkdtemp(dir) || chdir(dir) != 0) return 1;
  std::printf("orvalent-stitch joining %dx%d bands (%.0f megapixels), in %s\n", width, height,
              width * static_cast<double>(height) / 1e6, dir);
  std::printf("%-24s %6s %12s %12s %10s %12s\n", "format", "bands", "bands MB", "output MB", "seconds",
              "peak RSS MB");
  for (const Join& join : kJoins) {
    std::vector<std::string> stitch = {stitcher, std::string("out") + join.extension};
    double bandsMb = 0;
    for (int band = 0; band < join.bands; ++band) {
      int first = band * height / join.bands + 1, last = (band + 1) * height / join.bands;
      std::string file = "band" + std::to_string(band) + join.extension;
      if (!join.write(file, width, height, first, last)) {
        std::fprintf(stderr, "cannot make %s\n", file.c_str());
        return 1;
      }
      bandsMb += std::filesystem::file_size(file) / 1048576.0;
      stitch.insert(stitch.end(), {file, std::to_string(first), std::to_string(last)});
    }
    Clock::time_point start = Clock::now();
    long peakKb = 0;
    if (!bench::RunProgram(stitch, peakKb)) {
      std::fprintf(stderr, "the stitcher failed on %s\n", join.what);
      return 1;
    }
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%-24s %6d %12.1f %12.1f %10.2f %12.1f\n", join.what, join.bands, bandsMb,
                std::filesystem::file_size(std::string("out") + join.extension) / 1048576.0, seconds,
                peakKb / 1024.0);
    std::fflush(stdout);
    for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove(entry.path());
  }
  std::filesystem::current_path("/");
  std::filesystem::remove_all(dir);
  return 0;
}
