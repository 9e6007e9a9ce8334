// The image writer's code, for the tests' own images.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
