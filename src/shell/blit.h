// Drawing a picture onto the screen, as SDL_BlitSurface(picture, nullptr, screen, at) does.
// The game's sprites (colour-keyed, in the screen's own layout) are copied here, many pixels
// at a time where the processor can, without SDL's per-pixel loop and per-call set-up, and so
// are opaque pictures of that layout (tiles, backgrounds); every other picture goes to SDL.
// Either way the screen ends up the same to the bit, and `at` is written back clipped to the
// screen's clip rectangle exactly as SDL writes it back.
#pragma once

#include <SDL.h>

// How drawPicture copies the pixels of a keyed picture: the widest way the processor offers
// (sixteen pixels at a time with AVX-512, eight with AVX2), eight at a time at most (as on a
// processor without AVX-512), or four (SSE2, as without AVX2; one at a time without SSE2).
// The tests hold every way to SDL.
enum class tPixelCopy { widest, byEight, byFour };

int drawPicture(SDL_Surface* picture, SDL_Rect* at, tPixelCopy way = tPixelCopy::widest);
// True when drawPicture copies this picture itself instead of handing it to SDL.
bool drawnWithoutSdl(const SDL_Surface* picture);
