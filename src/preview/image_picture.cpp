/*
 * Scales an image to a grid of terminal cells with chafa and returns it as one string of graphics
 * data or as a symbol and colours per cell. PictureOf fits the size first, sets up a config from
 * the helpers that map the terminal's kind to chafa's modes, then draws on a canvas made from it.
 * Sixel and kitty output leaves through Printed; otherwise the cells are read back one by one.
 */
#include "preview/image_picture.h"

#include <chafa.h>

#include <memory>

namespace preview {

namespace {

// The unref function is part of the deleter's type, so each chafa object gives up its reference on
// either return of PictureOf.
template <typename T, void (*Free)(T*)>
struct Freed {
  void operator()(T* p) const { Free(p); }
};
using Config = std::unique_ptr<ChafaCanvasConfig, Freed<ChafaCanvasConfig, chafa_canvas_config_unref>>;
using Canvas = std::unique_ptr<ChafaCanvas, Freed<ChafaCanvas, chafa_canvas_unref>>;
using SymbolMap = std::unique_ptr<ChafaSymbolMap, Freed<ChafaSymbolMap, chafa_symbol_map_unref>>;

// Sixels and kitty graphics have colours of their own (sixel registers that
// the image's colours are put into, kitty's true colour), whatever terminfo
// says of the text's.
ChafaCanvasMode CanvasMode(const plat::TerminalKind& kind) {
  if (kind.graphics != plat::Graphics::None) return CHAFA_CANVAS_MODE_TRUECOLOR;
  switch (kind.depth) {
    case plat::ColourDepth::Direct: return CHAFA_CANVAS_MODE_TRUECOLOR;
    // The 16 colours below 16 are the terminal's own, set by its user's theme.
    case plat::ColourDepth::Indexed256: return CHAFA_CANVAS_MODE_INDEXED_240;
    case plat::ColourDepth::Sixteen: return CHAFA_CANVAS_MODE_INDEXED_16;
    case plat::ColourDepth::Eight: return CHAFA_CANVAS_MODE_INDEXED_8;
    case plat::ColourDepth::None: break;
  }
  // Depth None ends here, with no colours to choose; PictureOf then leaves each cell's colours as
  // they were made.
  return CHAFA_CANVAS_MODE_FGBG;
}

ChafaPixelMode PixelMode(plat::Graphics graphics) {
  switch (graphics) {
    case plat::Graphics::Sixel: return CHAFA_PIXEL_MODE_SIXELS;
    case plat::Graphics::Kitty: return CHAFA_PIXEL_MODE_KITTY;
    case plat::Graphics::None: break;
  }
  return CHAFA_PIXEL_MODE_SYMBOLS;
}

// Blocks where the locale writes them; else letters and blanks, the
// colours doing most of the work.
ChafaSymbolTags Symbols(bool utf8) {
  return utf8 ? static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE |
                                             CHAFA_SYMBOL_TAG_SOLID)
              : static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_ASCII | CHAFA_SYMBOL_TAG_SPACE);
}

// Copies by the GString's own length, and before g_string_free, whose TRUE releases the characters
// as well.
std::string Printed(ChafaCanvas* canvas) {
  ChafaTermInfo* info = chafa_term_db_get_fallback_info(chafa_term_db_get_default());
  GString* printed = chafa_canvas_print(canvas, info);
  std::string bytes(printed->str, printed->len);
  g_string_free(printed, TRUE);
  chafa_term_info_unref(info);
  return bytes;
}

}  // namespace

plat::Picture PictureOf(const Image& image, int cols, int rows, const plat::TerminalKind& kind) {
  plat::Picture picture;
  // A one-row screen arrives here as rows 0, because ImageShow keeps a row for the caption.
  if (cols <= 0 || rows <= 0 || image.width <= 0 || image.height <= 0) return picture;
  int cellW = kind.cellWidth > 0 ? kind.cellWidth : 10, cellH = kind.cellHeight > 0 ? kind.cellHeight : 20;
  int w = cols, h = rows;
  // w and h go in as the room there is and come out as the size to use. With cells of 10 by 20
  // pixels, a 100x100 image in 80x24 cells becomes 48x24. TRUE lets a small image grow; FALSE
  // keeps its aspect.
  chafa_calc_canvas_geometry(image.width, image.height, &w, &h,
                             static_cast<float>(cellW) / static_cast<float>(cellH), TRUE, FALSE);
  Config config(chafa_canvas_config_new());
  chafa_canvas_config_set_geometry(config.get(), w, h);
  chafa_canvas_config_set_canvas_mode(config.get(), CanvasMode(kind));
  chafa_canvas_config_set_pixel_mode(config.get(), PixelMode(kind.graphics));
  if (kind.graphics != plat::Graphics::None) chafa_canvas_config_set_cell_geometry(config.get(), cellW, cellH);
  SymbolMap symbols(chafa_symbol_map_new());
  chafa_symbol_map_add_by_tags(symbols.get(), Symbols(kind.utf8));
  chafa_canvas_config_set_symbol_map(config.get(), symbols.get());
  Canvas canvas(chafa_canvas_new(config.get()));
  chafa_canvas_draw_all_pixels(canvas.get(), CHAFA_PIXEL_RGB8, image.rgb.data(), image.width,
                               image.height, image.width * 3);
  picture.cols = w;
  picture.rows = h;
  if (kind.graphics != plat::Graphics::None) {
    picture.graphics = Printed(canvas.get());
    return picture;
  }
  picture.cells.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      // Cells lie row by row at the fitted width w, not cols: with w 48, row 2, column 3 is cell
      // 99.
      plat::PictureCell& cell = picture.cells[static_cast<size_t>(r * w + c)];
      cell.ch = chafa_canvas_get_char_at(canvas.get(), c, r);
      if (kind.depth == plat::ColourDepth::None) continue;
      // Direct colour takes packed RGB; the indexed depths need palette numbers, which the raw
      // call gives.
      if (kind.depth == plat::ColourDepth::Direct)
        chafa_canvas_get_colors_at(canvas.get(), c, r, &cell.fore, &cell.back);
      else
        chafa_canvas_get_raw_colors_at(canvas.get(), c, r, &cell.fore, &cell.back);
    }
  return picture;
}

}  // namespace preview
