// Screenshots as PNG files: 8-bit RGB, every row unfiltered, the image data
// deflated by zlib (the game's flat colours pack to a few tens of kilobytes).
#include "platform/internal.h"

#include <zlib.h>

#include <cstdio>
#include <vector>

namespace {

uint32_t Crc32Table[256];
bool Crc32TableMade = false;

// Entry n is what eight shift steps, low bit first, make of the byte n, so Crc32 can take a whole
// byte with one lookup.
void MakeCrc32Table() {
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    Crc32Table[n] = c;
  }
  Crc32TableMade = true;
}

// The complement on entry undoes the one on return, so an earlier result passed as crc continues
// that checksum over further bytes.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
  if (!Crc32TableMade) MakeCrc32Table();
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = Crc32Table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void PutBigEndian32(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value >> 24));
  out.push_back(static_cast<uint8_t>(value >> 16));
  out.push_back(static_cast<uint8_t>(value >> 8));
  out.push_back(static_cast<uint8_t>(value));
}

// The length field counts the data alone, while the checksum covers type and data: the 13-byte
// IHDR stores 13 but sums 17 bytes, and the empty IEND stores 0 and sums 4. The start of the type
// is kept as an index because the inserts may move the buffer.
void PutChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
  PutBigEndian32(out, static_cast<uint32_t>(data.size()));
  size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBigEndian32(out, Crc32(out.data() + typeAt, data.size() + 4));
}

}  // namespace

bool WritePngFile(const char* utf8Path, const uint32_t* pixels, int width, int height) {
  if (utf8Path == nullptr || pixels == nullptr || width <= 0 || height <= 0) return false;
  std::vector<uint8_t> raw;
  // One filter byte plus three per pixel: a 640 x 480 picture takes 480 * 1921 = 922080 bytes.
  raw.reserve(static_cast<size_t>(height) * (1 + 3 * static_cast<size_t>(width)));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);   // no filter
    for (int x = 0; x < width; ++x) {
      uint32_t p = pixels[static_cast<size_t>(y) * width + x];
      raw.push_back(static_cast<uint8_t>(p >> 16));
      raw.push_back(static_cast<uint8_t>(p >> 8));
      raw.push_back(static_cast<uint8_t>(p));
    }
  }
  // Goes into compress2 as the room available and comes back as the bytes used, hence the resize
  // after it.
  uLongf packedSize = compressBound(raw.size());
  std::vector<uint8_t> zlib(packedSize);
  if (compress2(zlib.data(), &packedSize, raw.data(), raw.size(), Z_DEFAULT_COMPRESSION) != Z_OK) return false;
  zlib.resize(packedSize);

  std::vector<uint8_t> header;
  PutBigEndian32(header, static_cast<uint32_t>(width));
  PutBigEndian32(header, static_cast<uint32_t>(height));
  header.push_back(8);   // bits per channel
  header.push_back(2);   // RGB
  header.push_back(0);   // deflate
  header.push_back(0);   // adaptive filtering
  header.push_back(0);   // no interlace

  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutChunk(file, "IHDR", header);
  PutChunk(file, "IDAT", zlib);
  PutChunk(file, "IEND", {});

  // Opened only once the whole image is packed in memory, so a failed compression leaves an
  // existing file untouched.
  FILE* out = std::fopen(utf8Path, "wb");
  if (out == nullptr) return false;
  bool ok = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  // fclose stands first so that it runs even after a short write; it also reports buffered bytes
  // that could not be flushed.
  ok = std::fclose(out) == 0 && ok;
  return ok;
}
