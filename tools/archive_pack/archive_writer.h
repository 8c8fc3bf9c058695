// Writes asset archives of a folder tree in the format the game reads.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct ArchiveInputFile {
    std::string path;             // relative, '\' separators, Shift-JIS bytes
    std::vector<uint8_t> bytes;
};

struct ArchiveWriteOptions {
    const char* keyString = "Tolmak";   // nullptr: no key string
    bool useFallbackKey = false;        // scramble with the format's second key instead
    bool pack = true;                   // pack files where that makes them smaller
    uint16_t version = 3;               // 0..3; packing needs 2 or more
};

// The whole archive file; an empty result when a path cannot be stored (an
// empty component, or one longer than a name record holds).
std::vector<uint8_t> BuildArchive(const std::vector<ArchiveInputFile>& files, const ArchiveWriteOptions& options);

// Packs bytes with the archive's LZ scheme, head included.
std::vector<uint8_t> PackArchiveLz(const std::vector<uint8_t>& bytes);
