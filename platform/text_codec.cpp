// Shift-JIS (the Windows code page 932) <-> UTF-8 at the edge of the system:
// file names, the window title, message boxes and kit-font text.
#include "platform/internal.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace {

// Converts through iconv; a byte sequence the converter refuses becomes '?'
// and the conversion goes on after it.
std::string ConvertWithIconv(const char* from, const char* to, const char* text) {
  std::string out;
  if (text == nullptr) return out;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    out = text;
    return out;
  }
  size_t inLeft = std::strlen(text);
  char* in = const_cast<char*>(text);
  char buffer[256];
  while (inLeft > 0) {
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    size_t r = iconv(cd, &in, &inLeft, &dst, &dstLeft);
    out.append(buffer, dst - buffer);
    if (r == static_cast<size_t>(-1)) {
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL (a cut-off sequence at the end): skip one byte.
      out.push_back('?');
      ++in;
      --inLeft;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  char* dst = buffer;
  size_t dstLeft = sizeof buffer;
  iconv(cd, nullptr, nullptr, &dst, &dstLeft);
  out.append(buffer, dst - buffer);
  iconv_close(cd);
  return out;
}

bool IsSjisLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

}  // namespace

std::string ConvertSjisToUtf8(const char* sjis) { return ConvertWithIconv("CP932", "UTF-8", sjis); }

std::string ConvertUtf8ToSjis(const char* utf8) { return ConvertWithIconv("UTF-8", "CP932", utf8); }

std::string ToSystemPath(const char* gamePath) {
  if (gamePath == nullptr) return std::string();
  std::string slashed;
  for (const char* p = gamePath; *p != '\0'; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (IsSjisLeadByte(c) && p[1] != '\0') {
      // A double-byte character: its trail byte may be 0x5C and is no separator.
      slashed.push_back(*p);
      slashed.push_back(p[1]);
      ++p;
    } else if (c == '\\') {
      slashed.push_back('/');
    } else {
      slashed.push_back(*p);
    }
  }
  return ConvertSjisToUtf8(slashed.c_str());
}
