// Nothing is allocated inside a frame: every malloc family call (C++ new ends there too, and so
// do SDL's own) made by the game thread while a frame runs is counted.
#include <gtest/gtest.h>
#include <pthread.h>

#include <cstdlib>
#include <filesystem>

#include "harness.h"
#include "headless.h"
#include "player/fires.h"
#include "player/player.h"
#include "scenes.h"
#include "shell/gamestate.h"
#include "shell/text.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TUMBRO_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TUMBRO_OWN_ALLOCATOR 1
#endif

namespace {

struct tAllocationCounter {
  bool counting = false;
  pthread_t thread = {};
  long count = 0;
};
tAllocationCounter allocations;

void noteAllocation() {
  if (allocations.counting && pthread_equal(pthread_self(), allocations.thread)) ++allocations.count;
}

void startCounting() {
  allocations.count = 0;
  allocations.thread = pthread_self();
  allocations.counting = true;
}

long stopCounting() {
  allocations.counting = false;
  return allocations.count;
}

}  // namespace

#ifndef TUMBRO_OWN_ALLOCATOR
// The C library's allocator under its own names, wrapped by the counting entry points below.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* pointer);

void* malloc(size_t size) noexcept {
  noteAllocation();
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) noexcept {
  noteAllocation();
  return __libc_calloc(count, size);
}
void* realloc(void* pointer, size_t size) noexcept {
  noteAllocation();
  return __libc_realloc(pointer, size);
}
void* memalign(size_t alignment, size_t size) noexcept {
  noteAllocation();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) noexcept {
  noteAllocation();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** result, size_t alignment, size_t size) noexcept {
  noteAllocation();
  *result = __libc_memalign(alignment, size);
  return *result ? 0 : ENOMEM;
}
void free(void* pointer) noexcept { __libc_free(pointer); }
}
#endif

namespace {

class Allocation : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef TUMBRO_OWN_ALLOCATOR
    GTEST_SKIP() << "the sanitizer owns the allocator";
#endif
    releaseAllKeys();
  }
  void TearDown() override {
    GameState.fullscreen = false;
    if (GameState.hero) GameState.hero->immortal = false;
    std::error_code ignored;
    if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
  }
  std::string dir;
};

// Without this the frame test below could pass because nothing was counted at all.
TEST_F(Allocation, TheCounterSeesTheGameThreadsAllocations) {
  startCounting();
  int* volatile number = new int(7);
  SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 32, 0, 0, 0, 0);
  const long counted = stopCounting();
  delete number;
  SDL_FreeSurface(surface);
  EXPECT_GE(counted, 2);
}

// The libraries fill caches on first use: the 8x8 font makes each glyph's surface the first
// time the glyph is drawn (so every glyph is drawn once up front), and SDL notes each picture
// on its first blit to the screen, once in the picture's life. So the first frames of the level
// run uncounted (a picture first shown later would need a longer warm-up); then a thousand
// frames, with the blood ring and the items thrown in again as the stress scene does, must
// allocate nothing. The seed makes the run the same every time.
TEST_F(Allocation, NothingIsAllocatedInAThousandStressFrames) {
  constexpr int WARMUP_FRAMES = 300;
  constexpr unsigned SEED = 20261215;
  constexpr int COUNTED_FRAMES = 1000;
  constexpr int FRAMES_PER_REFILL = 100;
  ScopedGameDir inGame;
  dir = makeScratchDir();
  cScene stress(writeStressLevel(dir), COUNTED_FRAMES, true);
  std::srand(SEED);
  stress.load();
  // The scene really is crowded: a level that loaded nothing would prove nothing.
  ASSERT_EQ(GameState.fires->count, FIRE_CAPACITY);
  ASSERT_EQ(GameState.mumpels.count, OBJECT_LIST_CAPACITY);
  ASSERT_EQ(GameState.turtles.count, OBJECT_LIST_CAPACITY);
  ASSERT_EQ(GameState.turtleFlies.count, OBJECT_LIST_CAPACITY);
  ASSERT_EQ(GameState.spinies.count, OBJECT_LIST_CAPACITY);
  for (int glyph = 1; glyph < 256; ++glyph) {
    const char text[2] = {static_cast<char>(glyph), '\0'};
    drawText(GameState.screen, 0, 0, text, HUD_COLOR);
  }
  for (int frame = 0; frame < WARMUP_FRAMES; ++frame) {
    if (frame % FRAMES_PER_REFILL == 0) stress.refill();
    stress.frame();
  }
  long total = 0;
  int framesWithAllocations = 0;
  int firstFrameWithAllocations = -1;
  for (int frame = 0; frame < COUNTED_FRAMES; ++frame) {
    if (frame % FRAMES_PER_REFILL == 0) stress.refill();
    startCounting();
    stress.frame();
    const long counted = stopCounting();
    total += counted;
    if (counted > 0 && firstFrameWithAllocations < 0) firstFrameWithAllocations = frame;
    if (counted > 0) ++framesWithAllocations;
  }
  EXPECT_EQ(total, 0) << framesWithAllocations << " frames allocated, the first of them counted frame "
                      << firstFrameWithAllocations;
}

}  // namespace
