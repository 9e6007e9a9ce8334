/*
 * Checks the image preview from bytes to screen: test images built in memory go through
 * DecodeImage, which gives either an image or a fault text, and PictureOf turns an image into
 * cells, sixels or kitty graphics for a terminal kind. The panel tests then press F3 or call
 * ShowImagesThrough, and read back the boxes and pictures that the headless ui recorded.
 * TheLastImages is state shared with the panel: a test fills it directly, lets a TRACE fill it, or
 * leaves the log to supply the names. Answers and picture keys are queued before the press that
 * uses them, since a press runs its boxes and shows to their end.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "preview/image_file.h"
#include "preview/image_picture.h"
#include "preview/image_show.h"
#include "support/fake_tracer.h"
#include "support/panel_fixture.h"
#include "support/test_images.h"
#include "trace/last_images.h"
#include "tracer/tracer.h"

namespace {

using headless::BoxRecord;
using namespace testing_support;
using plat::ColourDepth;

// The colour a cell shows all over, or -2 when it shows two.
int Solid(const plat::PictureCell& c) {
  // A space paints only its background and a full block only its foreground, so each shows one
  // colour. With equal colours the glyph does not matter. The -2 stays apart from -1, which a cell
  // holds for the terminal's own colour.
  if (c.ch == U' ') return c.back;
  if (c.ch == U'█' || c.fore == c.back) return c.fore;
  return -2;
}

// One way to write an image file: the name appears only in failure messages, and make takes width,
// height and the colouring function.
struct Format {
  const char* name;
  std::string (*make)(int, int, const Colouring&);
};
// TgaImage takes a fourth argument for run-length packing, so these two wrappers fix it to fit the
// pointer type in Format.
std::string PlainTga(int w, int h, const Colouring& c) { return TgaImage(w, h, c, false); }
std::string RunLengthTga(int w, int h, const Colouring& c) { return TgaImage(w, h, c, true); }
const Format kFormats[] = {{"ppm", PpmImage}, {"tga", PlainTga}, {"rle.tga", RunLengthTga}, {"png", PngImage}};

TEST(PreviewCells, EachFormatShowsRedCellsOnTheLeftAndBlueOnTheRight) {
  struct Depth {
    ColourDepth depth;
    int red, blue;
  };
  // The same two colours as each depth numbers them. In the 256-colour cube red is 16 + 36 * 5 =
  // 196 and blue 16 + 5 = 21; among the sixteen, 9 and 12 are the bright forms of 1 and 4.
  const Depth depths[] = {{ColourDepth::Direct, 0xff0000, 0x0000ff},
                          {ColourDepth::Indexed256, 196, 21},
                          {ColourDepth::Sixteen, 9, 12},
                          {ColourDepth::Eight, 1, 4}};
  for (const Format& f : kFormats) {
    // Decoded once for each format and then drawn at every depth, so a failure at one depth alone
    // points to the drawing and not to the decoder.
    preview::ImageRead read = preview::DecodeImage(f.make(64, 32, HalfRedHalfBlue(64)));
    ASSERT_TRUE(read.image) << f.name << ": " << read.fault;
    EXPECT_EQ(read.image->width, 64);
    EXPECT_EQ(read.image->height, 32);
    for (const Depth& d : depths) {
      plat::TerminalKind kind;
      kind.depth = d.depth;
      plat::Picture p = preview::PictureOf(*read.image, 80, 24, kind);
      ASSERT_EQ(p.cols, 80) << f.name;  // 64x32 pixels with cells twice as tall as wide
      ASSERT_EQ(p.rows, 20) << f.name;
      // Columns 0, 20, 60 and 79 of 80: both edges and the middle of each half. The colours meet
      // at column 40, where a cell might rightly mix them, and no sample is taken beside it.
      for (int r = 0; r < p.rows; ++r)
        for (int c : {0, p.cols / 4, p.cols * 3 / 4, p.cols - 1})
          EXPECT_EQ(Solid(p.At(r, c)), c < p.cols / 2 ? d.red : d.blue)
              << f.name << " depth " << static_cast<int>(d.depth) << " cell " << r << "," << c;
    }
  }
}

// A header that claims more pixels than the bytes after it can hold, or a
// PNG chunk more bytes, is refused before the decoder makes room for them;
// a run-length TGA packed as tight as it can be is not.
TEST(ImageHeader, ALyingHeaderIsRefusedBeforeDecodingAndATightFileIsNot) {
  // Takes the bytes by value, so each case patches its own copy and the well-formed file stays as
  // it was for the next one.
  auto with = [](std::string bytes, std::initializer_list<std::pair<size_t, int>> set) {
    for (auto [at, value] : set) bytes[at] = static_cast<char>(value);
    return bytes;
  };
  const std::string tga = TgaImage(4, 2, HalfRedHalfBlue(4), false), rle = TgaImage(4, 2, HalfRedHalfBlue(4), true);
  const std::string png = PngImage(4, 2, HalfRedHalfBlue(4));
  // One colour over 4096x1 pixels: 32 packets, each a byte for 128 repeats and a pixel.
  std::string tight = with(std::string(18, '\0'), {{2, 10}, {12, 0}, {13, 16}, {14, 1}, {16, 24}});
  // The length 4 is given because the literal holds zero bytes, at which a plain C string would
  // end. 0xff is a repeat packet of 127 + 1 = 128 pixels, and 32 of them make 4096; the pixel is
  // stored as blue, green, red, so 00 ff 00 is green.
  for (int k = 0; k < 32; ++k) tight += std::string("\xff\x00\xff\x00", 4);
  struct Case {
    const char* what;
    std::string bytes, fault;
  };
  // A TGA keeps width in bytes 12 and 13 and height in 14 and 15, low byte first, so 0 and 16 give
  // 16 * 256 = 4096. A PNG keeps them high byte first, width in 16 to 19 and height in 20 to 23,
  // so there the 16 goes in byte 18 or 22.
  std::vector<Case> cases = {
      {"a run-length TGA header alone that claims 255x65535",
       with(rle.substr(0, 18), {{12, 255}, {13, 0}, {14, 255}, {15, 255}}),
       "its header claims 255x65535 pixels, more than its 18 bytes can hold"},
      {"run-length TGA that claims 4096x4096", with(rle, {{12, 0}, {13, 16}, {14, 0}, {15, 16}}),
       "its header claims 4096x4096 pixels, more than its " + std::to_string(rle.size()) + " bytes can hold"},
      {"plain TGA that claims 4x3", with(tga, {{14, 3}}),
       "its header claims 4x3 pixels, more than its " + std::to_string(tga.size()) + " bytes can hold"},
      {"PPM that claims 4000x4000", "P6\n4000 4000\n255\n" + std::string(30, 'p'),
       "its header claims 4000x4000 pixels, more than its 47 bytes can hold"},
      {"PNG that claims 4096x4096", with(png, {{18, 16}, {19, 0}, {22, 16}, {23, 0}}),
       "its header claims 4096x4096 pixels, more than its " + std::to_string(png.size()) + " bytes can hold"},
  };
  // A data chunk that claims nearly 2 GB: the decoder would have made room for all of it.
  const size_t idat = png.find("IDAT") - 4;
  // The four length bytes stand just before the chunk's type, hence the 4 taken from where IDAT is
  // found. 7f ff ff 00 is 2147483392. The fault counts what follows the length and the type, which
  // are 8 bytes together.
  cases.push_back({"PNG whose data chunk claims 2147483392 bytes",
                   with(png, {{idat, 0x7f}, {idat + 1, 0xff}, {idat + 2, 0xff}, {idat + 3, 0x00}}),
                   "a chunk of it claims 2147483392 bytes, more than the " + std::to_string(png.size() - idat - 8) +
                       " after it"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    preview::ImageRead read = preview::DecodeImage(c.bytes);
    EXPECT_FALSE(read.image);
    EXPECT_EQ(read.fault, c.fault);
  }
  // The file is 18 + 32 * 4 = 146 bytes for 4096 pixels. A bound that reckoned three bytes for
  // each pixel, as for a plain TGA, would wrongly refuse it.
  preview::ImageRead read = preview::DecodeImage(tight);
  ASSERT_TRUE(read.image) << read.fault;
  EXPECT_EQ(read.image->width, 4096);
  // Pixel 4095 is the last of the row and 1 is its green byte. Reading it shows that all 32
  // packets were unpacked, not just that the size was taken from the header.
  EXPECT_EQ(read.image->rgb[3 * 4095 + 1], 255) << "green to its last pixel";
}

// Debian's decoder would show these, whatever their name; povray writes none of them.
TEST(ImageFile, OnlyTheFormatsPovrayWritesReachTheDecoder) {
  const std::string tga = TgaImage(4, 2, HalfRedHalfBlue(4), false);
  // Changes one header byte of a plain TGA that is otherwise well formed: byte 2 is the image
  // type, byte 1 says whether there is a colour map, and byte 16 is the bits in a pixel. Each case
  // is thus refused for that byte alone.
  auto tgaWith = [&](size_t at, char value) {
    std::string bytes = tga;
    bytes[at] = value;
    return bytes;
  };
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"BMP", BmpImage(4, 2, HalfRedHalfBlue(4))},
      {"GIF", GifImage()},
      {"JPEG", JpegImage(8, 8, HalfRedHalfBlue(8))},
      {"grey TGA", tgaWith(2, 3)},
      {"colour-mapped TGA", tgaWith(1, 1)},
      {"TGA of 16 bits a pixel", tgaWith(16, 16)},
      {"text", "#version 3.7;\n"},
      {"nothing", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    preview::ImageRead read = preview::DecodeImage(c.bytes);
    EXPECT_FALSE(read.image);
    // One fault text serves all the cases, empty input included, so a file of a known but unwanted
    // kind reads the same as plain text.
    EXPECT_EQ(read.fault, "it is not an image povray writes (PNG, TGA or PPM)");
  }
}

// 16-bit and grey files come out as 8-bit RGB: the decoder's own change of
// channel count overruns its buffer on a 16-bit PNM, which the sanitizer
// build shows.
TEST(ImageFile, SixteenBitAndGreyFilesBecomeEightBitRgb) {
  // The explicit string lengths keep the zero bytes in the samples; the first is 13 bytes of
  // header and 4 of pixels, 17. A 16-bit sample has its high byte first, so 80 80 out of 65535
  // becomes 128 out of 255. A grey sample is repeated for red, green and blue.
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<uint8_t> rgb;
  } cases[] = {
      {"16-bit grey PGM", std::string("P5\n2 1\n65535\n\xff\xff\x00\x00", 17), {255, 255, 255, 0, 0, 0}},
      {"16-bit PPM", std::string("P6\n1 1\n65535\n\xff\xff\x00\x00\x80\x80", 19), {255, 0, 128}},
      {"8-bit grey PGM", std::string("P5\n2 1\n255\n\x10\x20", 13), {16, 16, 16, 32, 32, 32}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    preview::ImageRead read = preview::DecodeImage(c.bytes);
    ASSERT_TRUE(read.image) << read.fault;
    EXPECT_EQ(read.image->rgb, c.rgb);
  }
}

TEST(PreviewCells, TheAspectIsKeptAndTheScreenFilled) {
  struct Case {
    int width, height, cols, rows, wantCols, wantRows;
  };
  // A cell counts as one unit wide and two high, so 24 rows are 48 units. 320x200 at that height
  // is 48 * 320 / 200 = 76.8 wide, cut to 76; 80x60 gives 64. 400x50 is bound by the width
  // instead: 80 * 50 / 400 = 10 units, which is 5 rows.
  const Case cases[] = {
      {320, 200, 80, 24, 76, 24},  // as tall as the screen allows
      {80, 60, 80, 24, 64, 24},    // small images grow
      {400, 50, 80, 24, 80, 5},    // as wide as it allows
  };
  for (const Case& k : cases) {
    // An even grey, three bytes to a pixel, because only the size of the picture is looked at
    // here.
    preview::Image image{k.width, k.height,
                         std::vector<uint8_t>(static_cast<size_t>(k.width * k.height * 3), 128)};
    plat::Picture p = preview::PictureOf(image, k.cols, k.rows, plat::TerminalKind());
    EXPECT_EQ(p.cols, k.wantCols) << k.width << "x" << k.height;
    EXPECT_EQ(p.rows, k.wantRows) << k.width << "x" << k.height;
  }
}

TEST(PreviewCells, TerminalsWithGraphicsGetTheImageAsSixelsOrKittyGraphics) {
  preview::ImageRead read = preview::DecodeImage(PpmImage(64, 32, HalfRedHalfBlue(64)));
  ASSERT_TRUE(read.image);
  plat::TerminalKind kind;
  kind.graphics = plat::Graphics::Sixel;
  plat::Picture sixels = preview::PictureOf(*read.image, 80, 24, kind);
  const std::string& s = sixels.graphics;
  // Asserted first, because the substr calls below throw on a string too short for them and would
  // hide what was wrong.
  ASSERT_GE(s.size(), 4u);
  EXPECT_EQ(s.substr(0, 2), "\x1bP") << "a device control string";
  EXPECT_NE(s.find('q'), std::string::npos) << "of sixels";
  EXPECT_EQ(s.substr(s.size() - 2), "\x1b\\");
  // The colour registers in percent: full red and full blue are among them.
  EXPECT_NE(s.find(";2;100;0;0"), std::string::npos) << s.substr(0, 200);
  // In a sixel colour register the 2 chooses red, green and blue, each from 0 to 100, so 255 must
  // come out as 100.
  EXPECT_NE(s.find(";2;0;0;100"), std::string::npos) << s.substr(0, 200);
  EXPECT_EQ(sixels.cols, 80);
  EXPECT_EQ(sixels.rows, 20) << "cells of 10x20 pixels: a 2:1 image is 80 cells wide and 20 high";

  kind.graphics = plat::Graphics::Kitty;
  const std::string k = preview::PictureOf(*read.image, 80, 24, kind).graphics;
  ASSERT_GE(k.size(), 5u);
  EXPECT_EQ(k.substr(0, 3), "\x1b_G") << "an application program command of the graphics protocol";
  EXPECT_EQ(k.substr(k.size() - 2), "\x1b\\");
}

TEST(PreviewCells, WithoutColoursTheShapesAloneShowTheHalves) {
  // Black on the left, white on the right: the terminal's own colours, and
  // the blocks stand where the white is.
  Colouring halves = [](int x, int) { return x < 32 ? Rgb{0, 0, 0} : Rgb{255, 255, 255}; };
  preview::ImageRead read = preview::DecodeImage(PpmImage(64, 32, halves));
  ASSERT_TRUE(read.image);
  plat::TerminalKind kind;
  kind.depth = ColourDepth::None;
  plat::Picture p = preview::PictureOf(*read.image, 80, 24, kind);
  for (const plat::PictureCell& c : p.cells) {
    EXPECT_EQ(c.fore, -1);
    EXPECT_EQ(c.back, -1);
  }
  // With both colours at -1 only the glyph can tell black from white, so the first and last cells
  // of a row must differ in it.
  EXPECT_NE(p.At(0, 0).ch, p.At(0, p.cols - 1).ch);
}

TEST(TracerOutputFile, TheNamesPovrayWrites) {
  struct Case {
    const char* output;
    const char* options;
    const char* file;
  };
  // What the expectations pin down: an extension that already fits the format is kept, another one
  // gets the right one added after it, and a name without one gains it. The comparison minds case,
  // so ball.TGA becomes ball.TGA.tga. Options are read in order, so a later one overrides an
  // earlier one, and an empty result means that there is no image to show.
  const Case cases[] = {
      {"ball.tga", "-d +ft +w80 +h60 ", "ball.tga"},
      {"ball", "-d +fC +w80 +h60 ", "ball.tga"},  // the combo's own text: compressed TGA
      {"ball.TGA", "+ft ", "ball.TGA.tga"},
      {"ball.qrt", "+fd ", "ball.qrt.ppm"},       // dump is written as PPM
      {"ball.raw", "+fr ", "ball.raw.ppm"},
      {"ball.png", "+w80 ", "ball.png"},          // PNG without a format option
      {"ball", "+fn16 ", "ball.png"},
      {"ball", "+ft +fp ", "ball.ppm"},           // the last one counts
      {"ball", "+fn -f ", ""},                    // no image at all
      {"ball", "+fQ ", ""},                       // no such format: the run fails
  };
  for (const Case& k : cases)
    EXPECT_EQ(plat::TracerOutputFile({"ball.pov", k.output, k.options}), k.file) << k.output << " " << k.options;
}

// Adds to the panel fixture the few steps that the F3 tests share.
class Preview : public PanelTest {
 protected:
  // Stands in for a finished TRACE. The flag is set even for an empty list, which is how the panel
  // tells a TRACE that wrote nothing from no TRACE at all.
  void LastImages(std::vector<std::string> files) { panel::TheLastImages() = {true, std::move(files)}; }
  void PressF3() { Press(look::Key::F3); }
  // Uses at() so that a show or picture that was never recorded throws and fails the test instead
  // of being read out of bounds.
  std::string Caption(size_t show, size_t picture) { return ui.shows.at(show).at(picture).caption; }
};

TEST_F(Preview, BeforeAnyTraceAndAfterOneThatWroteNothingF3Advises) {
  StartPanel();
  ui.Answer(plat::kResultOk);
  PressF3();
  LastImages({});
  ui.Answer(plat::kResultOk);
  PressF3();
  // The two presses differ only in the LastImages call between them, so the texts show that the
  // panel looks at the flag as well as at the list.
  EXPECT_EQ(ui.boxes, (std::vector<BoxRecord>{{"No images yet: TRACE first.", 0, "ADVICE", false},
                                              {"The last TRACE wrote no images.", 0, "ADVICE", false}}));
  EXPECT_TRUE(ui.shows.empty());
}

TEST_F(Preview, ArrowsStepRoundTheImagesF1ListsTheKeysAndAnyOtherKeyEndsTheShow) {
  dir.Write("one.tga", TgaImage(32, 16, HalfRedHalfBlue(32), true));
  dir.Write("two.png", PngImage(40, 20, HalfRedHalfBlue(40)));
  StartPanel();
  LastImages({"one.tga", "two.png"});
  using look::Input;
  using look::Key;
  // Each input is taken after a picture is put up, so six inputs leave six pictures. Right goes to
  // 2/2, Right again wraps to 1/2, and Left wraps back to 2/2. Help and the mouse release both
  // leave 2/2 in place, and the typed q ends the show.
  ui.PictureKeys({Input::Press(Key::Right), Input::Press(Key::Right), Input::Press(Key::Left),
                  Input::Press(Key::Help), Input::At(look::Mouse::Release, 3, 3), Input::Typed("q")});
  // This answers the box of keys that Help opens in the middle of the show.
  ui.Answer(plat::kResultOk);
  PressF3();
  ASSERT_EQ(ui.shows.size(), 1u);
  std::vector<std::string> captions;
  for (const plat::Picture& p : ui.shows[0]) captions.push_back(p.caption);
  const std::string keys = "  F1 Keys  Arrows: other image  Other keys: back";
  EXPECT_EQ(captions, (std::vector<std::string>{"one.tga  32x16  1/2" + keys, "two.png  40x20  2/2" + keys,
                                                "one.tga  32x16  1/2" + keys, "two.png  40x20  2/2" + keys,
                                                "two.png  40x20  2/2" + keys, "two.png  40x20  2/2" + keys}));
  // F1 lists the show's keys and the same image comes back.
  EXPECT_EQ(ui.boxes, (std::vector<headless::BoxRecord>{{"Key                    Action\r\n"
                                                         "---                    ------\r\n"
                                                         "Left, Up               the image before\r\n"
                                                         "Right, Down            the next image\r\n"
                                                         "Any other key          back to the panel\r\n"
                                                         "\r\n"
                                                         "Mouse                  Action\r\n"
                                                         "-----                  ------\r\n"
                                                         "A click                back to the panel",
                                                         plat::kOkOnly, "Keys", false}}));
  // Centred in the rows above the caption.
  const plat::Picture& first = ui.shows[0][0];
  // A 2:1 image in 80 by 24 cells takes 80 by 20, which leaves 4 rows over: 2 above it and none at
  // the sides.
  EXPECT_EQ(first.top, (24 - first.rows) / 2);
  EXPECT_EQ(first.left, (80 - first.cols) / 2);
}

TEST_F(Preview, UnreadableImagesAreNamedWithTheirReasonAndTheOthersShown) {
  std::string png = PngImage(16, 8, HalfRedHalfBlue(16));
  std::string tga = TgaImage(16, 8, HalfRedHalfBlue(16), false);
  std::string rle = TgaImage(16, 8, HalfRedHalfBlue(16), true);
  std::string ppm = PpmImage(16, 8, HalfRedHalfBlue(16));
  dir.Write("cut.png", png.substr(0, png.size() / 2));
  // A plain 16x8 TGA is 18 + 16 * 8 * 3 = 402 bytes, so one byte less already fails the check of
  // the header against the size. The run-length file below loses a byte too, but its size could
  // still hold the image, so that fault shows only while decoding.
  dir.Write("cut.tga", tga.substr(0, tga.size() - 1));
  dir.Write("cut.rle.tga", rle.substr(0, rle.size() - 1));
  dir.Write("cut.ppm", ppm.substr(0, ppm.size() - 1));
  dir.Write("notes.tga", "#version 3.7;\n");
  std::string huge = TgaImage(1, 1, HalfRedHalfBlue(1), false);
  // The file has pixels for 1x1 only, so it breaks both the limit on pixels and the check against
  // its size. The expected text is the one about the limit, which therefore has to be tested
  // first.
  huge[12] = huge[13] = huge[14] = huge[15] = static_cast<char>(0xff);  // 65535x65535
  dir.Write("huge.tga", huge);
  // Eleven digits do not fit a 32-bit number, so the header must be refused while it is read,
  // before any size is worked out from it.
  dir.Write("long.ppm", "P6\n# the decoder would overflow\n33333333333 1\n255\n");
  dir.Write("good.ppm", ppm);
  StartPanel();
  LastImages({"gone.tga", "cut.png", "cut.tga", "cut.rle.tga", "cut.ppm", "notes.tga", "huge.tga", "long.ppm", "good.ppm"});
  ui.Answer(plat::kResultOk);
  PressF3();
  // All the faults come in a single box, in the order of the list, and each file is named with its
  // own reason. A file that fails does not stop those after it.
  EXPECT_EQ(ui.boxes, (std::vector<BoxRecord>{
                          {"Cannot show gone.tga: No such file or directory.\r\n"
                           "Cannot show cut.png: a chunk of it claims 25 bytes, more than the 0 after it.\r\n"
                           "Cannot show cut.tga: its header claims 16x8 pixels, more than its 401 bytes can hold.\r\n"
                           "Cannot show cut.rle.tga: the file ends before the image does.\r\n"
                           "Cannot show cut.ppm: its header claims 16x8 pixels, more than its 402 bytes can hold.\r\n"
                           "Cannot show notes.tga: it is not an image povray writes (PNG, TGA or PPM).\r\n"
                           "Cannot show huge.tga: the image is 65535x65535 pixels, more than 16777216 (4096x4096).\r\n"
                           "Cannot show long.ppm: a number in its header is too long.",
                           0, "WARNING", true}}));
  ASSERT_EQ(ui.shows.size(), 1u);
  ASSERT_EQ(ui.shows[0].size(), 1u);
  // The count is 1/1 and not 9/9: only images that could be read take part in the show.
  EXPECT_EQ(ui.shows[0][0].caption.substr(0, 20), "good.ppm  16x8  1/1 ");
}

TEST_F(Preview, NoImageReadableGivesTheWarningAndNoShow) {
  StartPanel();
  LastImages({"gone.png"});
  ui.Answer(plat::kResultOk);
  PressF3();
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Cannot show gone.png: No such file or directory.");
  EXPECT_TRUE(ui.shows.empty());
}

TEST_F(Preview, TraceKeepsTheImagesOfTheRunsThatSucceeded) {
  FakeTracerOnPath tracer;
  StartPanel();
  RAY::Work_Files[0] = "ball.pov";
  RAY::Work_Files[1] = "glass.pov";
  RAY::Work_Count = 2;
  Ray1("File_Txt").SetText("ball.pov");
  Ray1("For_Cmb").Choose(0);  // t Targa
  Ray1("Res_Cmb").Choose(0);
  Ray1("Tr_Cmd").Click();
  // The list holds one image for each work file, named after its scene with the extension of the
  // chosen format, though File_Txt names only the first.
  EXPECT_EQ(panel::TheLastImages().files, (std::vector<std::string>{"ball.tga", "glass.tga"}));
  tracer.Do("fail");
  ui.Answer(plat::kResultOk);
  Ray1("Tr_Cmd").Click();
  // A TRACE that fails replaces the list instead of leaving the earlier one, so F3 cannot show old
  // images as if they were new. The flag stays set, which leads to the advice that nothing was
  // written.
  EXPECT_TRUE(panel::TheLastImages().traced);
  EXPECT_TRUE(panel::TheLastImages().files.empty());
}

TEST_F(Preview, AfterARestartF3ShowsTheImagesThatTheLogRecordsWhereTheyAreStillThere) {
  dir.Write("one.tga", TgaImage(32, 16, HalfRedHalfBlue(32), true));
  // Only an "Image:" line after a run's end names an image, and only a bare name.
  dir.Write("ORVALENT.LOG",
            "Run 1 of 3\r\nOutput:\r\nImage: /etc/passwd\r\nImage: two.png\r\nEnded: exit status 0, after 1.00 s\r\n"
            "Image: one.tga\r\n\r\nRun 2 of 3\r\nOutput:\r\nEnded: exit status 1, after 1.00 s\r\n\r\n"
            "Run 3 of 3\r\nOutput:\r\nEnded: exit status 0, after 1.00 s\r\nImage: gone.tga\r\n\r\n");
  // No list is set here, so the names can come only from the log. Run 1 gives one.tga; its two
  // earlier Image: lines stand before Ended: and count as the tracer's output. Run 2 records none,
  // and gone.tga from run 3 is passed over without a warning because no such file exists.
  StartPanel();
  ui.PictureKeys({look::Input::Typed("q")});
  PressF3();
  ASSERT_EQ(ui.shows.size(), 1u);
  ASSERT_EQ(ui.shows[0].size(), 1u);
  EXPECT_EQ(ui.shows[0][0].caption, "one.tga  32x16  1/1  F1 Keys  Arrows: other image  Other keys: back");
  EXPECT_TRUE(ui.boxes.empty());
  // Its images gone, or none recorded.
  unlink("one.tga");
  ui.Answer(plat::kResultOk);
  PressF3();
  dir.Write("ORVALENT.LOG", "Run 1 of 1\r\nOutput:\r\nEnded: exit status 3, after 1.00 s\r\n\r\n");
  ui.Answer(plat::kResultOk);
  PressF3();
  // The log is written anew between the two presses and the second text differs, so the panel
  // reads it again at each F3 and not just at the start.
  EXPECT_EQ(ui.boxes, (std::vector<BoxRecord>{{"The images of the last TRACE are no longer there.", 0, "ADVICE", false},
                                              {"The last TRACE wrote no images.", 0, "ADVICE", false}}));
}

// A file's name goes to the preview program as it is, not as an option.
TEST_F(Preview, AnImageNamedLikeAnOptionIsShownAsAFile) {
  dir.Write("--help.tga", TgaImage(32, 16, HalfRedHalfBlue(32), true));
  StartPanel();
  LastImages({"--help.tga"});
  PressF3();
  ASSERT_EQ(ui.shows.size(), 1u);
  EXPECT_EQ(Caption(0, 0), "--help.tga  32x16  1/1  F1 Keys  Arrows: other image  Other keys: back");
  EXPECT_TRUE(ui.boxes.empty());
}

// The preview program in place of orvalent-preview: one that ends before it
// has read the images, and one that reads them and is killed at the first
// picture asked of it. The panel says how it ended and goes on.
TEST_F(Preview, APreviewProgramThatEndsIsReportedAndThePanelGoesOn) {
  // The octal bytes are three four-byte numbers, low byte first: 1, 32 and 16. The last two are
  // the size that the caption shows.
  const std::string answersOne32x16 = "printf '\\001\\000\\000\\000\\040\\000\\000\\000\\020\\000\\000\\000'\n";
  dir.Write("exits", "#!/bin/sh\nexit 3\n");
  // The answer is written before anything is read, so it waits in the pipe for the panel. head
  // then holds the script until 32 bytes have come in, and only after that does the shell kill
  // itself, which puts its end after the images were announced.
  dir.Write("killed", "#!/bin/sh\n" + answersOne32x16 + "head -c 32 >/dev/null\nkill -KILL $$\n");
  // The panel starts these as programs, so they need the execute bit as well as their first line.
  for (const char* program : {"exits", "killed"}) chmod((dir.path() + "/" + program).c_str(), 0755);
  StartPanel();
  ui.Answer(plat::kResultOk);
  // This program ends without an answer, so there is no image to show and its end is told in a
  // box.
  preview::ShowImagesThrough(dir.path() + "/exits", {"one.tga"});
  EXPECT_EQ(ui.boxes, (std::vector<BoxRecord>{
                          {"Cannot show the images: orvalent-preview ended: exit status 3.", 0, "WARNING", true}}));
  EXPECT_TRUE(ui.shows.empty());
  // Two keys, two pictures: Right has no other image to go to but still puts the picture up again,
  // now that the program is gone, and q ends the show.
  ui.PictureKeys({look::Input::Press(look::Key::Right), look::Input::Typed("q")});
  preview::ShowImagesThrough(dir.path() + "/killed", {"one.tga"});
  ASSERT_EQ(ui.shows.size(), 1u);
  ASSERT_EQ(ui.shows[0].size(), 2u);
  for (const plat::Picture& p : ui.shows[0]) {
    EXPECT_EQ(p.caption, "one.tga  32x16  1/1  orvalent-preview ended: signal SIGKILL.  Esc: back");
    EXPECT_TRUE(p.cells.empty());
  }
  // Still the one box from the first program: once a show is up, the end of the program is told in
  // the caption, over a picture without cells.
  EXPECT_EQ(ui.boxes.size(), 1u);
}

}  // namespace
