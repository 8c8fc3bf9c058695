// The asset archive's format, shared by the reader and the packer: the header,
// the scrambling key, name records and the LZ scheme of packed files.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr uint16_t ARCHIVE_TAG = 0x5844;           // the bytes 'D' 'X'
constexpr uint16_t ARCHIVE_LAST_VERSION = 3;
constexpr int ARCHIVE_KEY_BYTES = 12;
constexpr int ARCHIVE_HEADER_BYTES = 24;
constexpr int ARCHIVE_FOLDER_RECORD_BYTES = 16;
constexpr uint32_t ARCHIVE_FOLDER_ATTRIBUTE = 0x10;
constexpr uint32_t ARCHIVE_NOT_PACKED = 0xFFFFFFFFu;
constexpr int ARCHIVE_LZ_HEAD_BYTES = 9;
constexpr int ARCHIVE_NAME_MAX_BYTES = 255;
// Longest name field: a 255-byte name and its zero, rounded up to words.
constexpr int ARCHIVE_NAME_FIELD_MAX = (ARCHIVE_NAME_MAX_BYTES + 4) / 4 * 4;

struct ArchiveHeader {
    uint16_t archiveTag;
    uint16_t version;
    uint32_t directorySize;
    uint32_t dataOffset;
    uint32_t directoryOffset;
    uint32_t fileTableOffset;
    uint32_t folderTableOffset;
};

// A name as the directory stores it: capitals, zero-padded to whole words.
struct ArchiveName {
    uint16_t words;
    uint16_t sum;
    uint8_t field[ARCHIVE_NAME_FIELD_MAX];
};

// The key's per-byte operations and the fallback key belong to the format:
// the packer and the reader share them through this file.
extern const uint8_t ArchiveFallbackKey[ARCHIVE_KEY_BYTES];

// keyString null: no key string set.
void DeriveArchiveKey(const char* keyString, uint8_t key[ARCHIVE_KEY_BYTES]);
// XOR with the key by file position; the same call scrambles and restores.
void UnscrambleArchiveBytes(uint8_t* buffer, size_t length, uint64_t filePosition,
                            const uint8_t key[ARCHIVE_KEY_BYTES]);

// Entry size of a version's file table (40 bytes up to version 1, 44 after).
uint32_t ArchiveEntryBytes(uint16_t version);
void DecodeArchiveHeader(const uint8_t in[ARCHIVE_HEADER_BYTES], ArchiveHeader* header);
void EncodeArchiveHeader(const ArchiveHeader& header, uint8_t out[ARCHIVE_HEADER_BYTES]);
uint32_t ReadArchiveU32(const uint8_t* at);
void PutArchiveU32(uint8_t* at, uint32_t value);

// One path component (length bytes, no separator) as a name record; false when
// it is empty or longer than ARCHIVE_NAME_MAX_BYTES.
bool MakeArchiveName(const char* component, size_t length, ArchiveName* name);
// True when the record at the start of stored (bytes available) equals name.
bool ArchiveNameMatches(const ArchiveName& name, const uint8_t* stored, size_t bytes);

// Expands packed data (its 9-byte head first). Without a destination only the
// head's unpacked size is returned. With one, the expanded size, or -1 when
// the data is damaged: a reference before the start, output beyond the
// destination or the stated size, an unknown distance width, a stream that
// does not end exactly. The destination is never written past its size.
int64_t DecodeArchiveLz(const uint8_t* packed, size_t packedBytes, uint8_t* destination,
                        size_t destinationBytes);
