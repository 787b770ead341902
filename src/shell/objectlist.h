// A fixed-capacity list of owned object pointers. Filled in file order by the level parser,
// never shortened during a level (dead objects keep a flag), emptied by cLevel::destroy.
#pragma once

template <class T, int N>
struct ObjectList {
  static constexpr int capacity = N;
  T* items[N] = {};
  int count = 0;

  // Takes ownership. A full list refuses the object and deletes it, so nothing is written past the end.
  bool add(T* object) {
    if (count >= N) {
      delete object;
      return false;
    }
    items[count++] = object;
    return true;
  }
  bool full() const { return count >= N; }
  // Deletes every object; the type must be complete where this is called.
  void clear() {
    for (int i = 0; i < count; ++i) {
      delete items[i];
      items[i] = nullptr;
    }
    count = 0;
  }
  T** begin() { return items; }
  T** end() { return items + count; }
};
