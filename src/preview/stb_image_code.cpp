// The image decoder's code, built here only for the sanitizer and fuzz
// builds (the others link Debian's libstb), so that it carries their
// instrumentation. It holds only the formats the ray tracer writes: less
// code for a hostile file to reach.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_TGA
#define STBI_ONLY_PNM
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb_image.h>
