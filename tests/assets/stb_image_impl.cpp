// stb_image is a single header; exactly one translation unit of a program
// compiles its code. This is that unit for the asset test.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_GIF
#include <stb/stb_image.h>
