/*
 * Recognises a picture format by its first bytes and takes width and height from the header
 * without decoding any pixels. declaredPictureSize reads up to 1024 bytes, sizeByFormat picks the
 * parser by signature, and each parser ends in sized or reports Unreadable. Most parsers work on
 * that buffer alone, with the count of bytes really read as their bound. JPEG and TIFF go back to
 * the file, because their size can lie far beyond the buffer.
 */
#include "shell/picturesize.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

constexpr long JPEG_SCAN_LIMIT = 65536;  // a frame header later than this is not looked for
constexpr int PNM_HEADER_LIMIT = 1024;
constexpr int TIFF_ENTRY_LIMIT = 4096;

// The bytes 01 40 give 320 here and 16385 in littleEndian. At most four bytes fit the result.
uint32_t bigEndian(const uint8_t* p, int bytes) {
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = value << 8 | p[i];
  return value;
}

uint32_t littleEndian(const uint8_t* p, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
  return value;
}

bool readAt(std::FILE* file, long offset, uint8_t* out, size_t bytes) {
  return std::fseek(file, offset, SEEK_SET) == 0 && std::fread(out, 1, bytes, file) == bytes;
}

// The one place where the caller's width and height are set, so they keep their old values on any
// other result. The size is not judged: a declared 0 is still Read.
tPictureSize sized(uint32_t w, uint32_t h, uint32_t* width, uint32_t* height) {
  *width = w;
  *height = h;
  return tPictureSize::Read;
}

tPictureSize pngSize(const uint8_t* head, size_t got, uint32_t* w, uint32_t* h) {
  // The 8-byte signature and the first chunk's length and type take 16 bytes; the two 4-byte sides
  // follow and end at byte 24.
  if (got < 24) return tPictureSize::Unreadable;
  return sized(bigEndian(head + 16, 4), bigEndian(head + 20, 4), w, h);
}

// Windows headers hold 32-bit sides (a negative height is a top-down picture); the old OS/2 header
// of 12 bytes holds 16-bit ones.
tPictureSize bmpSize(const uint8_t* head, size_t got, uint32_t* w, uint32_t* h) {
  if (got < 26) return tPictureSize::Unreadable;
  // The info header follows the 14-byte file header and starts with its own size, which tells the
  // two layouts apart.
  if (littleEndian(head + 14, 4) == 12) return sized(littleEndian(head + 18, 2), littleEndian(head + 20, 2), w, h);
  const int32_t height = static_cast<int32_t>(littleEndian(head + 22, 4));
  // Negating as unsigned keeps the lowest 32-bit value from overflowing. A stored 0xFFFFFE20 is
  // -480 and gives 480.
  return sized(littleEndian(head + 18, 4), height < 0 ? 0u - static_cast<uint32_t>(height) : static_cast<uint32_t>(height),
               w, h);
}

// The first frame header's size; false when none is found in the first 64 KB.
tPictureSize jpegSize(std::FILE* file, uint32_t* w, uint32_t* h) {
  uint8_t head[2];
  // The signature check has already read past this point, so the scan goes back to just after the
  // two start bytes.
  if (std::fseek(file, 2, SEEK_SET) != 0) return tPictureSize::Unreadable;
  for (long scanned = 0; scanned < JPEG_SCAN_LIMIT;) {
    int c = std::fgetc(file);
    if (c == EOF) return tPictureSize::Unreadable;
    ++scanned;
    if (c != 0xFF) continue;
    // Any number of 0xFF fill bytes may stand before the marker code.
    do c = std::fgetc(file);
    while (c == 0xFF);
    if (c == EOF) return tPictureSize::Unreadable;
    // Markers without a segment: start of image, restarts, padding.
    if (c == 0xD8 || (c >= 0xD0 && c <= 0xD7) || c == 0x01 || c == 0x00) continue;
    if (std::fread(head, 1, 2, file) != 2) return tPictureSize::Unreadable;
    const long length = static_cast<long>(bigEndian(head, 2));
    // C0 to CF are frame headers except C4, C8 and CC, which lie in the same range but carry no
    // picture size.
    const bool frame = c >= 0xC0 && c <= 0xCF && c != 0xC4 && c != 0xC8 && c != 0xCC;
    if (frame) {
      uint8_t sof[5];
      if (std::fread(sof, 1, 5, file) != 5) return tPictureSize::Unreadable;
      // One precision byte comes first, then the height before the width.
      return sized(bigEndian(sof + 3, 2), bigEndian(sof + 1, 2), w, h);
    }
    // The length counts its own two bytes, which are already read, so a segment of length 16 has
    // 14 left to skip. A length below 2 would move the scan backwards.
    if (length < 2 || std::fseek(file, length - 2, SEEK_CUR) != 0) return tPictureSize::Unreadable;
    scanned += length;
  }
  return tPictureSize::Unreadable;
}

// "P1" to "P6", then width and height as decimal text, with comments from '#' to the line's end.
tPictureSize pnmSize(const uint8_t* head, size_t got, uint32_t* w, uint32_t* h) {
  uint64_t numbers[2] = {};
  size_t at = 2;
  for (uint64_t& number : numbers) {
    for (;;) {
      while (at < got && std::isspace(head[at])) ++at;
      if (at < got && head[at] == '#') {
        while (at < got && head[at] != '\n' && head[at] != '\r') ++at;
        continue;
      }
      break;
    }
    // The header must lie within the bytes read: a comment that runs past the buffer's end makes
    // the picture Unreadable. The digits are then held at UINT32_MAX, so a huge number cannot wrap
    // to a small size.
    if (at >= got || !std::isdigit(head[at])) return tPictureSize::Unreadable;
    while (at < got && std::isdigit(head[at])) number = std::min<uint64_t>(number * 10 + (head[at++] - '0'), UINT32_MAX);
  }
  return sized(static_cast<uint32_t>(numbers[0]), static_cast<uint32_t>(numbers[1]), w, h);
}

// The sides come from signed 16-bit corners; reversed corners make no picture at all.
tPictureSize pcxSize(const uint8_t* head, size_t got, uint32_t* w, uint32_t* h) {
  if (got < 12) return tPictureSize::Unreadable;
  // The corners are inclusive, hence the 1 added: 0 to 319 is 320 wide.
  const int width = static_cast<int16_t>(littleEndian(head + 8, 2)) - static_cast<int16_t>(littleEndian(head + 4, 2)) + 1;
  const int height = static_cast<int16_t>(littleEndian(head + 10, 2)) - static_cast<int16_t>(littleEndian(head + 6, 2)) + 1;
  if (width <= 0 || height <= 0) return tPictureSize::Unreadable;
  return sized(static_cast<uint32_t>(width), static_cast<uint32_t>(height), w, h);
}

// Width (tag 256) and height (tag 257) of the first directory, as SHORT or LONG values.
tPictureSize tiffSize(std::FILE* file, const uint8_t* head, uint32_t* w, uint32_t* h) {
  const bool big = head[0] == 'M';
  auto number = [big](const uint8_t* p, int bytes) { return big ? bigEndian(p, bytes) : littleEndian(p, bytes); };
  uint8_t count[2];
  const long directory = static_cast<long>(number(head + 4, 4));
  if (!readAt(file, directory, count, 2)) return tPictureSize::Unreadable;
  // Entries beyond the limit are not looked at, which bounds the number of file reads.
  const int entries = std::min<int>(static_cast<int>(number(count, 2)), TIFF_ENTRY_LIMIT);
  uint32_t sides[2] = {};
  bool found[2] = {};
  for (int i = 0; i < entries; ++i) {
    uint8_t entry[12];
    if (!readAt(file, directory + 2 + 12L * i, entry, sizeof entry)) return tPictureSize::Unreadable;
    const uint32_t tag = number(entry, 2);
    const uint32_t type = number(entry + 2, 2);
    if (tag != 256 && tag != 257) continue;
    if (type != 3 && type != 4) return tPictureSize::Unreadable;
    // A SHORT fills the first two bytes of the 4-byte value field. Reading all four in big-endian
    // order would turn 640 into 640 * 65536.
    sides[tag - 256] = number(entry + 8, type == 3 ? 2 : 4);
    found[tag - 256] = true;
  }
  if (!found[0] || !found[1]) return tPictureSize::Unreadable;
  return sized(sides[0], sides[1], w, h);
}

// The first chunk after "WEBP": a lossy frame, a lossless one or the extended header.
tPictureSize webpSize(const uint8_t* head, size_t got, uint32_t* w, uint32_t* h) {
  // The lossless header ends at byte 25; the two other kinds need 30, which is checked once
  // lossless is ruled out.
  if (got < 25) return tPictureSize::Unreadable;
  const uint8_t* chunk = head + 12;
  const uint8_t* data = head + 20;
  if (std::memcmp(chunk, "VP8L", 4) == 0) {
    // After one signature byte come two 14-bit fields, each holding the side minus one: 639 means
    // 640.
    const uint32_t bits = littleEndian(data + 1, 4);
    return sized((bits & 0x3FFF) + 1, (bits >> 14 & 0x3FFF) + 1, w, h);
  }
  if (got < 30) return tPictureSize::Unreadable;
  if (std::memcmp(chunk, "VP8 ", 4) == 0)
    return sized(littleEndian(data + 6, 2) & 0x3FFF, littleEndian(data + 8, 2) & 0x3FFF, w, h);
  if (std::memcmp(chunk, "VP8X", 4) == 0) return sized(littleEndian(data + 4, 3) + 1, littleEndian(data + 7, 3) + 1, w, h);
  return tPictureSize::Unreadable;
}

tPictureSize sizeByFormat(std::FILE* file, const uint8_t* head, size_t got, uint32_t* w, uint32_t* h) {
  // The buffer is zero-filled beyond the bytes read, so each test checks the count first and a
  // short file cannot match on padding.
  if (got >= 8 && std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) == 0) return pngSize(head, got, w, h);
  if (got >= 2 && head[0] == 0xFF && head[1] == 0xD8) return jpegSize(file, w, h);
  if (got >= 2 && head[0] == 'B' && head[1] == 'M') return bmpSize(head, got, w, h);
  if (got >= 3 && head[0] == 'P' && head[1] >= '1' && head[1] <= '6' && std::isspace(head[2]))
    return pnmSize(head, got, w, h);
  if (got >= 3 && head[0] == 10 && head[1] <= 5 && head[2] == 1) return pcxSize(head, got, w, h);
  if (got >= 8 && (std::memcmp(head, "II*\0", 4) == 0 || std::memcmp(head, "MM\0*", 4) == 0))
    return tiffSize(file, head, w, h);
  if (got >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WEBP", 4) == 0)
    return webpSize(head, got, w, h);
  return tPictureSize::UnknownFormat;
}

}  // namespace

tPictureSize declaredPictureSize(std::FILE* file, uint32_t* width, uint32_t* height) {
  uint8_t head[PNM_HEADER_LIMIT] = {};
  const size_t got = std::fread(head, 1, sizeof head, file);
  const tPictureSize result = sizeByFormat(file, head, got, width, height);
  // Leaves the file at its start whatever the result, ready for a decoder.
  std::rewind(file);
  return result;
}
