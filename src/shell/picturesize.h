// The size a picture file declares, read from its header before anything is decoded, for every
// format the picture loader accepts. A decoder allocates what the header asks for: a few bytes can
// ask for gigabytes.
#pragma once

#include <cstdint>
#include <cstdio>

enum class tPictureSize {
  Read,          // width and height hold the declared size
  Unreadable,    // a format the loader reads, but its header is cut short or broken
  UnknownFormat, // no format the loader reads: it is not decoded at all
};

// Reads the declared size of the picture in the open file and rewinds it. For a format that
// declares more than one size (a GIF's screen and its first image) the larger of each is given.
tPictureSize declaredPictureSize(std::FILE* file, uint32_t* width, uint32_t* height);
