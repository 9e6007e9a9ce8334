// What an image file's header claims: which of the formats povray writes it
// is, if any, and whether the bytes that follow can hold it; a file of
// another format, or a header that claims more pixels than its bytes can
// hold, is refused before the decoder meets it.
#pragma once
#include <string>
#include <string_view>

namespace preview {

enum class ImageFormat { None, Png, Pnm, Tga };

// The format by its own marks, as povray writes it: PNG's signature, a
// binary PGM or PPM (P5, P6), or a TGA of true colour (image type 2, or 10
// run-length coded), with no colour map and 24 or 32 bits a pixel.
ImageFormat FormatOf(std::string_view bytes);

// A number in a PPM or PGM header too long for the decoder, which reads it
// into an int with no bound (a signed overflow).
bool PnmNumberTooLong(std::string_view bytes);

// Why a file whose header claims width x height pixels, or a PNG chunk that
// claims more bytes than follow it, cannot be what it says, or empty when it
// might. The least bytes a pixel can take: uncompressed TGA
// and PPM their whole size; run-length TGA one packet of a header byte and
// one pixel for every 128 pixels; PNG its bits over deflate's utmost
// compression of 1032 to 1.
std::string HeaderLies(std::string_view bytes, int width, int height);

}  // namespace preview
