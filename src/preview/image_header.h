// What an image file's header claims, weighed against the bytes that
// follow it: a header that claims more pixels than they can hold is refused
// before the decoder allocates and fills them.
#pragma once
#include <string>
#include <string_view>

namespace preview {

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
