// The archive format's fixed values and its small codecs.
#include "files/archive_format.h"

#include <cstring>

namespace {

// Converts between the archive's raw bytes and the values the reader and packer work with: key,
// header, names and packed data. DeriveArchiveKey yields the key that UnscrambleArchiveBytes
// applies, and scrambled bytes must pass through it before the header, name or LZ functions can
// make sense of them. Numbers are stored low byte first and put together byte by byte, so neither
// the machine's byte order nor alignment matters. Nothing here keeps state between calls.
constexpr uint8_t KEY_FILL = 0xAA;   // the key bytes when no key string is set

// The shift works on an int and the cast drops what lies above eight bits: 0x81 rotated by 1 is
// 0x102 | 0x01, cut to 0x03.
uint8_t RotateLeft(uint8_t b, int bits) { return static_cast<uint8_t>((b << bits) | (b >> (8 - bits))); }

// One fixed operation for each byte of the key.
uint8_t ChangeKeyByte(int index, uint8_t b) {
    switch (index) {
    case 0: return static_cast<uint8_t>(~b);
    case 1: return RotateLeft(b, 4);
    case 2: return b ^ 0x8A;
    case 3: return static_cast<uint8_t>(~RotateLeft(b, 2));
    case 4: return RotateLeft(b, 5) ^ 0x3C;
    case 5: return static_cast<uint8_t>(~b);
    case 6: return b ^ 0x5E;
    case 7: return RotateLeft(b, 1);
    case 8: return static_cast<uint8_t>(~RotateLeft(b, 6));
    case 9: return b ^ 0xC3;
    case 10: return RotateLeft(b, 3) ^ 0x71;
    default: return RotateLeft(b, 7);
    }
}

uint16_t ReadU16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | (at[1] << 8)); }
void PutU16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

bool IsLeadByte(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

}  // namespace

const uint8_t ArchiveFallbackKey[ARCHIVE_KEY_BYTES] = {0x3D, 0xA1, 0x5C, 0x7E, 0x02, 0xC8,
                                                      0x91, 0x4F, 0xB6, 0x23, 0xE7, 0x68};

// Repeats the key string over the twelve bytes, then changes each byte by its index; "AB" is laid
// out as A, B, A, B and so on first. Characters past the twelfth have no effect.
void DeriveArchiveKey(const char* keyString, uint8_t key[ARCHIVE_KEY_BYTES]) {
    size_t length = keyString == nullptr ? 0 : strnlen(keyString, ARCHIVE_KEY_BYTES);
    for (int i = 0; i < ARCHIVE_KEY_BYTES; i++) {
        // An empty key string counts as none: there is nothing to repeat.
        uint8_t b = length == 0 ? KEY_FILL : static_cast<uint8_t>(keyString[i % length]);
        key[i] = ChangeKeyByte(i, b);
    }
}

void UnscrambleArchiveBytes(uint8_t* buffer, size_t length, uint64_t filePosition,
                            const uint8_t key[ARCHIVE_KEY_BYTES]) {
    // The key's phase comes from the file position, not the buffer, so a piece from the middle
    // decodes alone: position 100 starts at key byte 100 % 12 = 4.
    size_t k = static_cast<size_t>(filePosition % ARCHIVE_KEY_BYTES);
    for (size_t i = 0; i < length; i++) {
        buffer[i] ^= key[k];
        if (++k == ARCHIVE_KEY_BYTES) k = 0;
    }
}

// The four extra bytes hold the packed size.
uint32_t ArchiveEntryBytes(uint16_t version) { return version >= 2 ? 44 : 40; }

uint32_t ReadArchiveU32(const uint8_t* at) {
    // The casts come before the shifts because a byte of 0x80 or more shifted by 24 would overflow
    // a signed int.
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) | (static_cast<uint32_t>(at[2]) << 16) |
           (static_cast<uint32_t>(at[3]) << 24);
}

void PutArchiveU32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; i++) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

void DecodeArchiveHeader(const uint8_t in[ARCHIVE_HEADER_BYTES], ArchiveHeader* header) {
    header->archiveTag = ReadU16(in);
    header->version = ReadU16(in + 2);
    header->directorySize = ReadArchiveU32(in + 4);
    header->dataOffset = ReadArchiveU32(in + 8);
    header->directoryOffset = ReadArchiveU32(in + 12);
    header->fileTableOffset = ReadArchiveU32(in + 16);
    header->folderTableOffset = ReadArchiveU32(in + 20);
}

void EncodeArchiveHeader(const ArchiveHeader& header, uint8_t out[ARCHIVE_HEADER_BYTES]) {
    PutU16(out, header.archiveTag);
    PutU16(out + 2, header.version);
    PutArchiveU32(out + 4, header.directorySize);
    PutArchiveU32(out + 8, header.dataOffset);
    PutArchiveU32(out + 12, header.directoryOffset);
    PutArchiveU32(out + 16, header.fileTableOffset);
    PutArchiveU32(out + 20, header.folderTableOffset);
}

bool MakeArchiveName(const char* component, size_t length, ArchiveName* name) {
    if (length == 0 || length > ARCHIVE_NAME_MAX_BYTES) return false;
    // ArchiveNameMatches compares the padding too, so it has to be zero.
    std::memset(name->field, 0, sizeof name->field);
    uint16_t sum = 0;
    for (size_t i = 0; i < length; i++) {
        uint8_t c = static_cast<uint8_t>(component[i]);
        if (IsLeadByte(c) && i + 1 < length) {
            // A double-byte character keeps both bytes, whatever the second is.
            name->field[i] = c;
            name->field[i + 1] = static_cast<uint8_t>(component[i + 1]);
            sum = static_cast<uint16_t>(sum + c + name->field[i + 1]);
            i++;
            continue;
        }
        if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 'a' + 'A');
        name->field[i] = c;
        sum = static_cast<uint16_t>(sum + c);
    }
    // Leaves room for at least one zero: 3 bytes give 1 word, 4 bytes give 2.
    name->words = static_cast<uint16_t>((length + 4) / 4);
    name->sum = sum;
    return true;
}

bool ArchiveNameMatches(const ArchiveName& name, const uint8_t* stored, size_t bytes) {
    if (bytes < 4) return false;
    if (ReadU16(stored) != name.words || ReadU16(stored + 2) != name.sum) return false;
    size_t field = static_cast<size_t>(name.words) * 4;
    // bytes is at least 4 here, so the subtraction does not wrap.
    if (bytes - 4 < field) return false;
    return std::memcmp(stored + 4, name.field, field) == 0;
}

int64_t DecodeArchiveLz(const uint8_t* packed, size_t packedBytes, uint8_t* destination,
                        size_t destinationBytes) {
    if (packed == nullptr || packedBytes < ARCHIVE_LZ_HEAD_BYTES) return -1;
    const uint32_t unpackedSize = ReadArchiveU32(packed);
    const uint32_t total = ReadArchiveU32(packed + 4);
    const uint8_t escape = packed[8];
    // A size query needs just the head; the stream is not checked.
    if (destination == nullptr) return unpackedSize;
    if (total < ARCHIVE_LZ_HEAD_BYTES || total > packedBytes) return -1;
    const size_t limit = destinationBytes < unpackedSize ? destinationBytes : unpackedSize;
    size_t in = ARCHIVE_LZ_HEAD_BYTES;
    size_t out = 0;
    while (in < total) {
        uint8_t b = packed[in++];
        if (b != escape) {
            if (out >= limit) return -1;
            destination[out++] = b;
            continue;
        }
        if (in >= total) return -1;
        uint8_t c = packed[in++];
        if (c == escape) {
            if (out >= limit) return -1;
            destination[out++] = escape;
            continue;
        }
        // A code equal to the escape byte would read as a literal, so codes from that value up are
        // stored one higher: with escape 0x10, code 0x10 is stored as 0x11.
        if (c > escape) c--;
        size_t length = c >> 3;
        if (c & 4) {
            if (in >= total) return -1;
            // The code gives the low five bits and this byte the ones above: code 0x0C followed by
            // 2 gives 1 | 64 = 65, then 69 with the minimum of 4 added.
            length |= static_cast<size_t>(packed[in++]) << 5;
        }
        length += 4;
        const int width = (c & 3) + 1;
        if (width == 4 || in + width > total) return -1;   // width 3 means nothing
        size_t distance = 0;
        for (int i = 0; i < width; i++) distance |= static_cast<size_t>(packed[in++]) << (8 * i);
        distance += 1;
        // out never exceeds limit, so limit - out does not wrap.
        if (distance > out || length > limit - out) return -1;
        // Copies forwards byte by byte because source and output may overlap: distance 1 and
        // length 5 repeat the last byte five times.
        for (size_t i = 0; i < length; i++, out++) destination[out] = destination[out - distance];
    }
    if (out != unpackedSize) return -1;
    return unpackedSize;
}
