// The size a picture file declares, read from its header before anything is decoded, for every
// format the picture loader accepts: PNG, JPEG, BMP, PNM, PCX, TIFF and WEBP. A decoder allocates
// what the header asks for: a few bytes can ask for gigabytes. Other formats are not decoded at
// all; the library's XPM decoder crashes and its GIF decoder hangs on a file cut short.
#pragma once

#include <cstdint>
#include <cstdio>

enum class tPictureSize {
  Read,          // width and height hold the declared size
  Unreadable,    // a format the loader reads, but its header is cut short or broken
  UnknownFormat, // not a format the loader reads: it is not decoded at all
};

// Reads the declared size of the picture in the open file and rewinds it.
tPictureSize declaredPictureSize(std::FILE* file, uint32_t* width, uint32_t* height);
