// The archive writer: folders and files into one directory, the data area
// packed where it pays, everything scrambled with the key.
#include "tools/archive_pack/archive_writer.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "files/archive_format.h"

namespace {

constexpr size_t MIN_MATCH = 4;
// The longest match PutToken can express: five length bits in the control byte and eight in an
// extra byte reach 8191, and the minimum of 4 is added, giving 8195.
constexpr size_t MAX_MATCH = 4 + 31 + (255u << 5);
// The distance is stored less one in at most three bytes, so 2^24 is the largest that fits.
constexpr size_t MAX_DISTANCE = 1u << 24;
constexpr int HASH_BITS = 16;
// Caps the candidates tried per position, trading some compression for bounded time on repetitive
// data.
constexpr int CHAIN_STEPS = 64;

// One level of the tree that AddFile builds and WriteFolder walks. Keys are capitalised, so names
// differing only in case share an entry, and the maps' sorted order becomes the order in the
// archive. File pointers refer to the caller's input, which must outlive the tree.
struct Folder {
    std::map<std::string, std::unique_ptr<Folder>> folders;   // by capitalised name
    std::map<std::string, const ArchiveInputFile*> files;
    std::map<std::string, std::string> names;                 // capitalised -> as given
    // Set by the parent's WriteFolder call before this folder's own call, which fills the record
    // there.
    uint32_t recordOffset = 0;
};

// Reads four bytes, so callers must check that many remain. The top 16 bits of the product index
// the head table.
uint32_t HashAt(const uint8_t* p) {
    uint32_t v = static_cast<uint32_t>(p[0]) | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
    return (v * 2654435761u) >> (32 - HASH_BITS);
}

// Writes one match as escape, control byte, optional length byte and one to three distance bytes,
// low byte first. With escape 0x10, length 40 and distance 300, l is 36 and d is 299, so the
// control byte is 0x25, raised to 0x26, and the output is 10 26 01 2B 01.
void PutToken(std::vector<uint8_t>& out, uint8_t escape, size_t length, size_t distance) {
    const size_t l = length - MIN_MATCH;
    const size_t d = distance - 1;
    const int width = d < 0x100 ? 0 : d < 0x10000 ? 1 : 2;
    uint8_t c = static_cast<uint8_t>(((l & 31) << 3) | width | (l >= 32 ? 4 : 0));
    out.push_back(escape);
    // A doubled escape means a literal, so the control byte must never equal the escape. Values
    // from the escape upwards move up by one; the largest is 254, so this cannot overflow.
    out.push_back(c >= escape ? static_cast<uint8_t>(c + 1) : c);
    if (l >= 32) out.push_back(static_cast<uint8_t>(l >> 5));
    for (int i = 0; i <= width; i++) out.push_back(static_cast<uint8_t>(d >> (8 * i)));
}

std::string Capitalise(const std::string& text) {
    ArchiveName name;
    if (!MakeArchiveName(text.data(), text.size(), &name)) return text;
    return std::string(reinterpret_cast<const char*>(name.field), text.size());
}

bool AddFile(Folder& root, const ArchiveInputFile& file) {
    Folder* folder = &root;
    size_t start = 0;
    const std::string& path = file.path;
    // Runs one step past the end so that the last component is handled by the same code as those
    // before a backslash.
    for (size_t i = 0; i <= path.size(); i++) {
        if (i < path.size()) {
            const uint8_t c = static_cast<uint8_t>(path[i]);
            // Skips both bytes of a double-byte character, because the second can be 0x5C, the
            // code of the backslash, as in 0x95 0x5C.
            if (((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && i + 1 < path.size()) {
                i++;
                continue;
            }
            if (path[i] != '\\') continue;
        }
        const std::string component = path.substr(start, i - start);
        // Refuses a leading, trailing or doubled backslash as well as an empty path.
        if (component.empty() || component.size() > ARCHIVE_NAME_MAX_BYTES) return false;
        const std::string key = Capitalise(component);
        if (i == path.size()) {
            folder->files[key] = &file;
            folder->names[key] = component;
            return true;
        }
        std::unique_ptr<Folder>& next = folder->folders[key];
        if (!next) next = std::make_unique<Folder>();
        folder->names[key] = component;
        folder = next.get();
        start = i + 1;
    }
    return false;
}

// The parts of the archive, grown separately. Offsets kept in entries count from the start of the
// table they point into, so the tables can be joined afterwards without patching.
struct Tables {
    std::vector<uint8_t> names, files, folders, data;
    const ArchiveWriteOptions* options;
    uint32_t entryBytes;
};

uint32_t AddName(Tables& t, const std::string& component) {
    ArchiveName name;
    MakeArchiveName(component.data(), component.size(), &name);
    // Taken before appending, since the entry must point at the start of the record.
    const uint32_t offset = static_cast<uint32_t>(t.names.size());
    t.names.push_back(static_cast<uint8_t>(name.words));
    t.names.push_back(static_cast<uint8_t>(name.words >> 8));
    t.names.push_back(static_cast<uint8_t>(name.sum));
    t.names.push_back(static_cast<uint8_t>(name.sum >> 8));
    t.names.insert(t.names.end(), name.field, name.field + name.words * 4);
    return offset;
}

// Writes a folder's record and entries, then its sub-folders' (each folder's
// entries lie together in the file table).
void WriteFolder(Tables& t, Folder& folder, uint32_t parent) {
    const uint32_t entryCount = static_cast<uint32_t>(folder.folders.size() + folder.files.size());
    const uint32_t first = static_cast<uint32_t>(t.files.size());
    uint8_t record[ARCHIVE_FOLDER_RECORD_BYTES] = {};
    PutArchiveU32(record + 4, parent);
    PutArchiveU32(record + 8, entryCount);
    PutArchiveU32(record + 12, first);
    std::memcpy(t.folders.data() + folder.recordOffset, record, sizeof record);
    // Reserves all entries of this folder before any child adds its own. If the root holds one
    // folder and one file, its entries fill slots 0 and 1 and the sub-folder's begin at slot 2.
    t.files.resize(t.files.size() + size_t{entryCount} * t.entryBytes, 0);
    size_t index = 0;
    std::vector<Folder*> children;
    for (auto& [key, child] : folder.folders) {
        uint8_t* entry = t.files.data() + first + index++ * t.entryBytes;
        PutArchiveU32(entry, AddName(t, folder.names[key]));
        PutArchiveU32(entry + 4, ARCHIVE_FOLDER_ATTRIBUTE);
        // The child's record is only reserved here, because the entry needs its offset now; the
        // child's own call fills it in.
        child->recordOffset = static_cast<uint32_t>(t.folders.size());
        t.folders.resize(t.folders.size() + ARCHIVE_FOLDER_RECORD_BYTES, 0);
        PutArchiveU32(entry + 32, child->recordOffset);
        children.push_back(child.get());
    }
    for (auto& [key, file] : folder.files) {
        uint8_t* entry = t.files.data() + first + index++ * t.entryBytes;
        PutArchiveU32(entry, AddName(t, folder.names[key]));
        PutArchiveU32(entry + 4, 0x20);
        PutArchiveU32(entry + 32, static_cast<uint32_t>(t.data.size()));
        PutArchiveU32(entry + 36, static_cast<uint32_t>(file->bytes.size()));
        std::vector<uint8_t> packed;
        if (t.options->pack && t.options->version >= 2 && file->bytes.size() >= 16) packed = PackArchiveLz(file->bytes);
        // Packed data is kept only when strictly smaller than the original, its head included.
        if (!packed.empty() && packed.size() < file->bytes.size()) {
            PutArchiveU32(entry + 40, static_cast<uint32_t>(packed.size()));
            t.data.insert(t.data.end(), packed.begin(), packed.end());
        } else {
            // Shorter entries end before this field, and writing it would run into the next entry.
            if (t.entryBytes >= 44) PutArchiveU32(entry + 40, ARCHIVE_NOT_PACKED);
            t.data.insert(t.data.end(), file->bytes.begin(), file->bytes.end());
        }
    }
    // Recursion waits until both loops are done, since it resizes the file table and would split
    // this folder's entries.
    for (Folder* child : children) WriteFolder(t, *child, folder.recordOffset);
}

}  // namespace

// Greedy LZ: at each position the longest earlier match found becomes a token, otherwise the byte
// is a literal. Ten letters "a" become one literal and a match of length 9 at distance 1. Empty
// input yields the head alone.
std::vector<uint8_t> PackArchiveLz(const std::vector<uint8_t>& bytes) {
    // The escape is the rarest byte, so literals seldom need doubling.
    size_t counts[256] = {};
    for (uint8_t b : bytes) counts[b]++;
    const uint8_t escape = static_cast<uint8_t>(std::min_element(counts, counts + 256) - counts);
    std::vector<uint8_t> out(ARCHIVE_LZ_HEAD_BYTES, 0);
    // head holds the latest position for each hash and chain links each position to the previous
    // one with the same hash; -1 ends a chain.
    std::vector<int64_t> head(size_t{1} << HASH_BITS, -1), chain(bytes.size(), -1);
    const size_t n = bytes.size();
    size_t i = 0;
    auto insert = [&](size_t at) {
        if (at + MIN_MATCH > n) return;
        const uint32_t h = HashAt(&bytes[at]);
        chain[at] = head[h];
        head[h] = static_cast<int64_t>(at);
    };
    while (i < n) {
        size_t bestLength = 0, bestDistance = 0;
        if (i + MIN_MATCH <= n) {
            int64_t candidate = head[HashAt(&bytes[i])];
            for (int step = 0; candidate >= 0 && step < CHAIN_STEPS; step++, candidate = chain[candidate]) {
                const size_t distance = i - static_cast<size_t>(candidate);
                // Chains run from newest to oldest, so every later candidate would be farther
                // still.
                if (distance > MAX_DISTANCE) break;
                size_t length = 0;
                // A match may run past i into the bytes it is itself producing, so the copy has to
                // be made byte by byte, in order.
                const size_t limit = std::min(MAX_MATCH, n - i);
                while (length < limit && bytes[candidate + length] == bytes[i + length]) length++;
                // Strictly longer only, so among equal lengths the nearest one wins, and its
                // distance never needs more bytes.
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = distance;
                }
            }
        }
        if (bestLength >= MIN_MATCH) {
            PutToken(out, escape, bestLength, bestDistance);
            // Positions inside the match are indexed too, so later data can match from the middle
            // of it.
            for (size_t k = 0; k < bestLength; k++) insert(i + k);
            i += bestLength;
            continue;
        }
        out.push_back(bytes[i]);
        if (bytes[i] == escape) out.push_back(escape);
        insert(i);
        i++;
    }
    // The head is filled last because the packed size, which counts the head too, is known only
    // now.
    PutArchiveU32(out.data(), static_cast<uint32_t>(n));
    PutArchiveU32(out.data() + 4, static_cast<uint32_t>(out.size()));
    out[8] = escape;
    return out;
}

std::vector<uint8_t> BuildArchive(const std::vector<ArchiveInputFile>& files, const ArchiveWriteOptions& options) {
    Folder root;
    for (const ArchiveInputFile& file : files)
        if (!AddFile(root, file)) return {};
    Tables t;
    t.options = &options;
    t.entryBytes = ArchiveEntryBytes(options.version);
    // The root's record must exist before WriteFolder copies into it; other records are reserved
    // by their parents.
    t.folders.resize(ARCHIVE_FOLDER_RECORD_BYTES, 0);
    root.recordOffset = 0;
    WriteFolder(t, root, 0xFFFFFFFFu);

    ArchiveHeader header{};
    header.archiveTag = ARCHIVE_TAG;
    header.version = options.version;
    header.dataOffset = ARCHIVE_HEADER_BYTES;
    // The directory offset counts from the start of the archive, the two table offsets from the
    // start of the directory. With 100 bytes of names and 200 of entries, the file table is at 100
    // and the folder table at 300.
    header.directoryOffset = static_cast<uint32_t>(ARCHIVE_HEADER_BYTES + t.data.size());
    header.fileTableOffset = static_cast<uint32_t>(t.names.size());
    header.folderTableOffset = static_cast<uint32_t>(t.names.size() + t.files.size());
    header.directorySize = static_cast<uint32_t>(t.names.size() + t.files.size() + t.folders.size());

    std::vector<uint8_t> out(ARCHIVE_HEADER_BYTES);
    EncodeArchiveHeader(header, out.data());
    // The order of these appends must match the offsets computed above.
    out.insert(out.end(), t.data.begin(), t.data.end());
    out.insert(out.end(), t.names.begin(), t.names.end());
    out.insert(out.end(), t.files.begin(), t.files.end());
    out.insert(out.end(), t.folders.begin(), t.folders.end());
    uint8_t key[ARCHIVE_KEY_BYTES];
    if (options.useFallbackKey) std::memcpy(key, ArchiveFallbackKey, sizeof key);
    else DeriveArchiveKey(options.keyString, key);
    // Covers the whole file from position 0, header included, so nothing may be changed after it.
    UnscrambleArchiveBytes(out.data(), out.size(), 0, key);
    return out;
}
