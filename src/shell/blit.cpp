#include "shell/blit.h"

#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define TUMBRO_WIDE_COPY 1
#endif
#ifdef __SSE2__
#include <emmintrin.h>
#define TUMBRO_SSE2_COPY 1
#endif

#include "shell/gamestate.h"

namespace {

// A rectangle of a picture going onto the screen.
struct tPictureCopy {
  const Uint8* from;
  Uint8* to;
  int fromPitch;
  int toPitch;
  int w;
  int h;
  Uint32 key;
  Uint32 colourBits;
};

// SDL's keyed copy between two 32-bit surfaces of one layout without alpha: a pixel equal to
// the key is skipped, any other is written with its unused byte cleared.
void copyKeyedPixels(const Uint32* from, Uint32* to, int count, Uint32 key, Uint32 colourBits) {
  for (int i = 0; i < count; ++i)
    if (from[i] != key) to[i] = from[i] & colourBits;
}

// Four pixels at a time where the processor has SSE2 (every x86-64 one), one at a time elsewhere.
// A block of key pixels only (a sprite's transparent border) leaves the screen untouched: the
// screen is neither read nor written there, which the wide copies are bound by.
void copyKeyed(const tPictureCopy& c) {
#ifdef TUMBRO_SSE2_COPY
  const __m128i keys = _mm_set1_epi32(static_cast<int>(c.key));
  const __m128i bits = _mm_set1_epi32(static_cast<int>(c.colourBits));
  const int whole = c.w & ~3;
#else
  const int whole = 0;
#endif
  for (int row = 0; row < c.h; ++row) {
    const auto* from = reinterpret_cast<const Uint32*>(c.from + row * c.fromPitch);
    auto* to = reinterpret_cast<Uint32*>(c.to + row * c.toPitch);
#ifdef TUMBRO_SSE2_COPY
    for (int i = 0; i < whole; i += 4) {
      const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
      const __m128i isKey = _mm_cmpeq_epi32(source, keys);
      if (_mm_movemask_epi8(isKey) == 0xFFFF) continue;
      const __m128i target = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
      const __m128i drawn = _mm_andnot_si128(isKey, _mm_and_si128(source, bits));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_or_si128(drawn, _mm_and_si128(isKey, target)));
    }
#endif
    copyKeyedPixels(from + whole, to + whole, c.w - whole, c.key, c.colourBits);
  }
}

#ifdef TUMBRO_WIDE_COPY
// The same, eight pixels at a time; the last few pixels of a row go through masked loads and stores.
[[gnu::target("avx2")]] void copyKeyedAvx2(const tPictureCopy& c) {
  const __m256i keys = _mm256_set1_epi32(static_cast<int>(c.key));
  const __m256i bits = _mm256_set1_epi32(static_cast<int>(c.colourBits));
  const int whole = c.w & ~7;
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i tail = _mm256_cmpgt_epi32(_mm256_set1_epi32(c.w - whole), lanes);
  for (int row = 0; row < c.h; ++row) {
    const auto* from = reinterpret_cast<const int*>(c.from + row * c.fromPitch);
    auto* to = reinterpret_cast<int*>(c.to + row * c.toPitch);
    for (int i = 0; i < whole; i += 8) {
      const __m256i source = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
      const __m256i isKey = _mm256_cmpeq_epi32(source, keys);
      if (_mm256_movemask_epi8(isKey) == -1) continue;
      const __m256i target = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to + i));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i),
                          _mm256_blendv_epi8(_mm256_and_si256(source, bits), target, isKey));
    }
    if (whole == c.w) continue;
    const __m256i source = _mm256_maskload_epi32(from + whole, tail);
    const __m256i target = _mm256_maskload_epi32(to + whole, tail);
    const __m256i isKey = _mm256_cmpeq_epi32(source, keys);
    _mm256_maskstore_epi32(to + whole, tail, _mm256_blendv_epi8(_mm256_and_si256(source, bits), target, isKey));
  }
}

// Sixteen pixels at a time, and no read of the screen at all: the store's mask keeps the screen
// under key pixels, and the last pixels of a row are just a narrower mask.
[[gnu::target("avx512f")]] void copyKeyedAvx512(const tPictureCopy& c) {
  const __m512i keys = _mm512_set1_epi32(static_cast<int>(c.key));
  const __m512i bits = _mm512_set1_epi32(static_cast<int>(c.colourBits));
  const int whole = c.w & ~15;
  const __mmask16 tail = static_cast<__mmask16>((1u << (c.w - whole)) - 1u);
  for (int row = 0; row < c.h; ++row) {
    const auto* from = reinterpret_cast<const int*>(c.from + row * c.fromPitch);
    auto* to = reinterpret_cast<int*>(c.to + row * c.toPitch);
    for (int i = 0; i < whole; i += 16) {
      const __m512i source = _mm512_loadu_si512(from + i);
      const __mmask16 drawn = _mm512_cmpneq_epi32_mask(source, keys);
      _mm512_mask_storeu_epi32(to + i, drawn, _mm512_and_si512(source, bits));
    }
    if (!tail) continue;
    const __m512i source = _mm512_maskz_loadu_epi32(tail, from + whole);
    const __mmask16 drawn = _mm512_mask_cmpneq_epi32_mask(tail, source, keys);
    _mm512_mask_storeu_epi32(to + whole, drawn, _mm512_and_si512(source, bits));
  }
}
#endif

// SDL's copy of an opaque picture onto a surface of its own layout: every byte as it is. SDL's
// wide copy writes past the cache, which leaves the screen to be fetched again from memory by
// the sprites drawn over it; an ordinary copy keeps it at hand.
void copyOpaque(const tPictureCopy& c) {
  for (int row = 0; row < c.h; ++row) std::memcpy(c.to + row * c.toPitch, c.from + row * c.fromPitch, c.w * 4u);
}

bool sameColourLayout(const SDL_PixelFormat* a, const SDL_PixelFormat* b) {
  return a->BytesPerPixel == 4 && b->BytesPerPixel == 4 && a->Rmask == b->Rmask && a->Gmask == b->Gmask &&
         a->Bmask == b->Bmask && a->Amask == 0 && b->Amask == 0;
}

// Only the plain cases are drawn here: a keyed or an opaque picture in the screen's layout. A
// locked, run-length encoded or blended surface goes to SDL.
bool drawnHere(const SDL_Surface* picture, const SDL_Surface* screen) {
  return picture && screen && picture != screen && !(picture->flags & SDL_SRCALPHA) &&
         sameColourLayout(picture->format, screen->format) && picture->pixels && screen->pixels &&
         !SDL_MUSTLOCK(picture) && !SDL_MUSTLOCK(screen) && picture->locked == 0 && screen->locked == 0;
}

// The span of one axis left after clipping to [clipStart, clipStart + clipLength); moves start
// and skip (the picture's first drawn pixel) past a cut-off beginning.
int clipAxis(int& start, int& skip, int length, int clipStart, int clipLength) {
  const int before = clipStart - start;
  if (before > 0) {
    length -= before;
    start += before;
    skip += before;
  }
  const int after = start + length - clipStart - clipLength;
  if (after > 0) length -= after;
  return length;
}

}  // namespace

bool drawnWithoutSdl(const SDL_Surface* picture) { return drawnHere(picture, GameState.screen); }

int drawPicture(SDL_Surface* picture, SDL_Rect* at, tPixelCopy way) {
  SDL_Surface* screen = GameState.screen;
  if (!at || !drawnHere(picture, screen)) return SDL_BlitSurface(picture, nullptr, screen, at);
  int x = at->x;
  int y = at->y;
  int skipX = 0;
  int skipY = 0;
  const SDL_Rect& clip = screen->clip_rect;
  const int w = clipAxis(x, skipX, picture->w, clip.x, clip.w);
  const int h = clipAxis(y, skipY, picture->h, clip.y, clip.h);
  at->x = static_cast<Sint16>(x);
  at->y = static_cast<Sint16>(y);
  if (w <= 0 || h <= 0) {
    at->w = 0;
    at->h = 0;
    return 0;
  }
  at->w = static_cast<Uint16>(w);
  at->h = static_cast<Uint16>(h);
  const SDL_PixelFormat* format = picture->format;
  const tPictureCopy copy = {static_cast<const Uint8*>(picture->pixels) + skipY * picture->pitch + skipX * 4,
                           static_cast<Uint8*>(screen->pixels) + y * screen->pitch + x * 4,
                           picture->pitch,
                           screen->pitch,
                           w,
                           h,
                           format->colorkey,
                           format->Rmask | format->Gmask | format->Bmask};
  if (!(picture->flags & SDL_SRCCOLORKEY)) {
    copyOpaque(copy);
    return 0;
  }
#ifdef TUMBRO_WIDE_COPY
  if (way == tPixelCopy::widest && __builtin_cpu_supports("avx512f")) {
    copyKeyedAvx512(copy);
    return 0;
  }
  if (way != tPixelCopy::byFour && __builtin_cpu_supports("avx2")) {
    copyKeyedAvx2(copy);
    return 0;
  }
#endif
  copyKeyed(copy);
  return 0;
}
