// A small deterministic generator: the data must come out the same on every build.
#pragma once

#include <cstdint>
#include <string>

class cRandom {
 public:
  explicit cRandom(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
  // Seeded from a name, so each picture or sound has its own repeatable stream.
  explicit cRandom(const std::string& name) : cRandom(hashName(name)) {}

  uint32_t next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  // Uniform in [0, 1).
  float unit() { return (next() >> 8) * (1.0f / 16777216.0f); }
  int below(int n) { return n > 0 ? static_cast<int>(next() % static_cast<uint32_t>(n)) : 0; }
  float between(float a, float b) { return a + (b - a) * unit(); }

 private:
  static uint32_t hashName(const std::string& name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h;
  }
  uint32_t state;
};
