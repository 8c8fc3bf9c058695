// The archive reader behind the kit's file table. Archives are sought only for
// paths inside the program's data folder: a stray archive beside some other
// folder (the program folder, a download folder) never replaces the save file,
// a custom stage or a replay.
#include "files/archive_reader.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "files/archive_format.h"
#include "platform/kit.h"
#include "shell/frame_loop.h"   // ProgramDirectory

// Serves opens inside the data folder from an archive where one stands in for a folder, and passes
// the others on to plain files. An open makes the path absolute and capitalised, looks for an
// archive from the outermost folder inwards, finds the entry in its unscrambled directory and
// fills a file slot whose number becomes the handle. The read, seek, tell and close functions lead
// from that handle back to the slot. Files share an archive through a use count, and at zero it
// stays open until it is released. Key and extension settings have to be in place before the
// archive is opened.
char ArchiveExtension[ARCHIVE_EXTENSION_BYTES];
char ArchiveKeyString[ARCHIVE_KEY_STRING_BYTES];
// Tells an unset key from a stored one, though DeriveArchiveKey treats an empty string like none.
uint8_t ArchiveKeyStringSet;

namespace {

// The top four bits mark the reader's own handles and keep slot 0 apart from 0, the result of a
// failed open.
constexpr uint32_t HANDLE_TAG = 0xF0000000u;
constexpr uint32_t HANDLE_INDEX_MASK = 0x0FFFFFFFu;
// Nothing in our data comes near this; a larger size in a directory is damage.
constexpr uint32_t LARGEST_ARCHIVE_FILE = 256u * 1024u * 1024u;
const char DEFAULT_EXTENSION[] = "DXA";

// One open archive. ArchiveCount must follow used, since the search for a free slot relies on the
// count.
struct ArchiveRecord {
    bool used;
    char path[ARCHIVE_PATH_BYTES + ARCHIVE_EXTENSION_BYTES];   // normalised folder, '.', extension
    // Uses held by open files; at zero the archive stays open for the next one.
    int32_t useCount;
    ArchiveHeader header;
    int plainHandle;
    uint64_t fileSize;
    // The whole directory, already unscrambled; the header's two table offsets count from its
    // start.
    std::vector<uint8_t> directory;
    // Kept per archive, because either the derived key or the fallback key may have fitted.
    uint8_t key[ARCHIVE_KEY_BYTES];
};

// One open file; inArchive tells whether plainHandle or the archive fields count.
struct FileRecord {
    bool used;
    bool inArchive;
    int plainHandle;            // a plain file
    int archive;                // a file in an archive: its record...
    uint64_t dataAt;            // ...the file offset of its data...
    uint32_t dataSize;          // ...its expanded size
    bool packed;
    // The full contents of a packed file, filled when it is opened; empty for an unpacked one.
    std::vector<uint8_t> expanded;
    int32_t position;
    // Set by a read that starts at the end, not by the read that reaches it; a seek clears it.
    bool atEnd;
};

ArchiveRecord Archives[ARCHIVE_TABLE_SIZE];
int ArchiveCount;
FileRecord Files[ARCHIVE_FILE_TABLE_SIZE];
int FileCount;

// Remembers the folder whose archive was found last, so that its other files skip the walk over
// the folders. record is just a hint and may be out of date; archivePath decides.
struct LastFolder {
    bool set;
    char archivePath[sizeof(ArchiveRecord::path)];
    // Length without the following separator; archivePath begins with these same bytes.
    size_t folderLength;
    int record;
};
LastFolder LastArchiveFolder;

// Must never be ArchiveFileOps, whose open would call back into this reader without end.
const FileOperations& Plain() { return *GetPlainFileOperations(); }

// The Shift-JIS lead byte ranges. The second byte of a pair can equal a backslash or a small
// letter, so the path loops step over both bytes together.
bool IsLeadByte(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// ---- Paths ----

struct PathParts {
    std::string drive;                    // "C:" or empty (the root of this system)
    std::vector<std::string> components;  // as written
};

// Splits text into components at separators, never inside a double-byte
// character. Stops at an empty component (two separators in a row); a
// trailing separator adds nothing.
void AppendComponents(const char* text, PathParts* parts) {
    std::string component;
    for (size_t i = 0; text[i] != '\0'; i++) {
        uint8_t c = static_cast<uint8_t>(text[i]);
        if (IsLeadByte(c) && text[i + 1] != '\0') {
            component += text[i];
            component += text[++i];
            continue;
        }
        if (!IsSeparator(text[i])) {
            component += text[i];
            continue;
        }
        if (component.empty()) return;
        if (component == "..") {
            // At the root there is nothing to remove, and the ".." is dropped.
            if (!parts->components.empty()) parts->components.pop_back();
        } else if (component != ".") {
            parts->components.push_back(component);
        }
        component.clear();
    }
    if (component == "..") {
        if (!parts->components.empty()) parts->components.pop_back();
    } else if (!component.empty() && component != ".") {
        parts->components.push_back(component);
    }
}

// Never changes the length, so an index into the capitals fits the original text as well.
std::string Capitalise(const std::string& text) {
    std::string out = text;
    for (size_t i = 0; i < out.size(); i++) {
        uint8_t c = static_cast<uint8_t>(out[i]);
        if (IsLeadByte(c) && i + 1 < out.size()) {
            i++;
            continue;
        }
        if (c >= 'a' && c <= 'z') out[i] = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

// The path made absolute, in its own letters and in capitals; both have the same
// length and the same separators. False when it does not fit.
bool NormaliseBoth(const char* path, std::string* same, std::string* upper) {
    char cwd[260];
    // When the folder does not fit, the call returns the size it needs, which the next test
    // catches.
    int length = GetCurrentDirectoryA(sizeof cwd, cwd);
    if (length <= 0 || length >= static_cast<int>(sizeof cwd)) return false;
    PathParts parts;
    const bool cwdHasDrive = cwd[0] != '\0' && cwd[1] == ':';
    const char* rest = path;
    // A leading separator means the root of the current drive.
    if (IsSeparator(path[0])) {
        if (cwdHasDrive) parts.drive.assign(cwd, 2);
        rest = path + 1;
    } else if (path[0] != '\0' && path[1] == ':') {
        // A drive letter counts as absolute even without a separator: C:a.txt becomes C:\a.txt.
        parts.drive.assign(path, 2);
        rest = path + 2;
        if (IsSeparator(*rest)) rest++;
    } else {
        if (cwdHasDrive) parts.drive.assign(cwd, 2);
        // The current folder's components go in first, so ".." in path can climb out of it: in
        // C:\GAME, Data\..\a.txt becomes C:\GAME\a.txt.
        AppendComponents(cwd + (cwdHasDrive ? 2 : 0) + (IsSeparator(cwd[cwdHasDrive ? 2 : 0]) ? 1 : 0), &parts);
    }
    AppendComponents(rest, &parts);
    std::string out = parts.drive;
    for (const std::string& component : parts.components) out += "\\" + component;
    if (out.empty() || out.size() == 2) out += "\\";   // the root itself
    // Leaves room for the terminating zero in a buffer of ARCHIVE_PATH_BYTES, on which
    // NormalisePath relies.
    if (out.size() >= ARCHIVE_PATH_BYTES) return false;
    *same = out;
    *upper = Capitalise(out);
    // The drive letter becomes a capital in the as-written form too.
    if (upper->size() >= 2 && (*upper)[1] == ':') *same = std::string(1, (*upper)[0]) + same->substr(1);
    return true;
}

// The normalised data folder, where archives may stand in for folders.
bool DataFolder(std::string* upper) {
    // Without a program directory the data folder is taken to lie below the current folder.
    std::string root = ProgramDirectory[0] != '\0' ? std::string(ProgramDirectory) + "\\Data" : "Data";
    std::string same;
    return NormaliseBoth(root.c_str(), &same, upper);
}

const char* Extension() { return ArchiveExtension[0] != '\0' ? ArchiveExtension : DEFAULT_EXTENSION; }

// ---- Archives ----

bool ReadPlainAt(int handle, uint64_t at, void* buffer, size_t bytes) {
    // seek takes a long, which has 32 bits on Windows.
    if (at > 0x7FFFFFFFu) return false;
    if (Plain().seek(handle, static_cast<long>(at), 0) != 0) return false;
    return Plain().read(buffer, 1, bytes, handle) == bytes;
}

// The tag doubles as a test of the key: a key that does not fit the first two bytes fails here.
bool ReadHeader(int handle, const uint8_t key[ARCHIVE_KEY_BYTES], ArchiveHeader* header) {
    uint8_t bytes[ARCHIVE_HEADER_BYTES];
    if (!ReadPlainAt(handle, 0, bytes, sizeof bytes)) return false;
    UnscrambleArchiveBytes(bytes, sizeof bytes, 0, key);
    DecodeArchiveHeader(bytes, header);
    return header->archiveTag == ARCHIVE_TAG;
}

// Takes a record in use, as the count goes down on each call.
void CloseArchive(ArchiveRecord& archive) {
    if (archive.plainHandle != 0) Plain().close(archive.plainHandle);
    archive.used = false;
    archive.plainHandle = 0;
    archive.directory.clear();
    archive.directory.shrink_to_fit();
    ArchiveCount--;
}

// Opens and checks one archive into record (not yet marked used); false when
// it does not open or its header or directory cannot be trusted.
bool OpenArchive(const char* openPath, ArchiveRecord& record) {
    int handle = Plain().open(openPath, 0);
    if (handle == 0) return false;
    record.plainHandle = handle;
    long size = -1;
    // If seeking fails, size stays -1 and the test below refuses the archive.
    if (Plain().seek(handle, 0, 2) == 0) size = Plain().tell(handle);
    bool ok = size >= ARCHIVE_HEADER_BYTES;
    if (ok) {
        record.fileSize = static_cast<uint64_t>(size);
        DeriveArchiveKey(ArchiveKeyStringSet ? ArchiveKeyString : nullptr, record.key);
        if (!ReadHeader(handle, record.key, &record.header)) {
            std::memcpy(record.key, ArchiveFallbackKey, ARCHIVE_KEY_BYTES);
            // The result is not needed, because the tag is tested again below.
            ReadHeader(handle, record.key, &record.header);
        }
        const ArchiveHeader& h = record.header;
        // The 64-bit sum keeps a huge offset from wrapping round to a small one and passing. After
        // these tests both tables start within the directory.
        ok = h.archiveTag == ARCHIVE_TAG && h.version <= ARCHIVE_LAST_VERSION &&
             uint64_t{h.directoryOffset} + h.directorySize <= record.fileSize && h.dataOffset <= record.fileSize &&
             h.fileTableOffset <= h.directorySize && h.folderTableOffset <= h.directorySize;
    }
    if (ok) {
        record.directory.assign(record.header.directorySize, 0);
        ok = record.header.directorySize == 0 ||
             ReadPlainAt(handle, record.header.directoryOffset, record.directory.data(), record.directory.size());
        // The directory's place in the file sets the phase of the key.
        if (ok) UnscrambleArchiveBytes(record.directory.data(), record.directory.size(), record.header.directoryOffset,
                                       record.key);
    }
    // A refused archive leaves no handle in the record, so the slot can be tried again.
    if (!ok) {
        Plain().close(handle);
        record.plainHandle = 0;
        record.directory.clear();
    }
    return ok;
}

bool SameArchive(int index, const char* path) {
    return index >= 0 && index < ARCHIVE_TABLE_SIZE && Archives[index].used && std::strcmp(Archives[index].path, path) == 0;
}

// The archive of path (comparing the normalised archive path), opened through
// openPath when it is not open yet; its record, or -1.
int OpenArchiveByPath(const char* path, const char* openPath, int hint) {
    if (SameArchive(hint, path)) {
        Archives[hint].useCount++;
        return hint;
    }
    for (int i = 0; i < ARCHIVE_TABLE_SIZE; i++) {
        if (SameArchive(i, path)) {
            Archives[i].useCount++;
            return i;
        }
    }
    // A full table may hold idle archives; closing those can make room. If none is idle, the open
    // fails with -1.
    if (ArchiveCount >= ARCHIVE_TABLE_SIZE) ReleaseUnusedArchives();
    if (ArchiveCount >= ARCHIVE_TABLE_SIZE) return -1;
    // The count is below the table size here, so the search meets a free slot.
    int slot = 0;
    while (Archives[slot].used) slot++;
    ArchiveRecord& record = Archives[slot];
    if (!OpenArchive(openPath, record)) return -1;
    record.used = true;
    record.useCount = 1;
    std::snprintf(record.path, sizeof record.path, "%s", path);
    ArchiveCount++;
    return slot;
}

// Does not close the archive at zero, so the next file from it needs no new open.
void DropArchiveUse(int index) {
    if (index >= 0 && index < ARCHIVE_TABLE_SIZE && Archives[index].used && Archives[index].useCount > 0)
        Archives[index].useCount--;
}

// The directory's bytes at offset, when bytes of them lie inside it.
const uint8_t* DirectoryAt(const ArchiveRecord& archive, uint64_t offset, uint64_t bytes) {
    // Compares with the bytes left after offset, because offset + bytes could wrap.
    if (offset > archive.directory.size() || bytes > archive.directory.size() - offset) return nullptr;
    return archive.directory.data() + offset;
}

// Searches one folder's entries for a name; the entry's offset in the file
// table, or -1.
int64_t FindInFolder(const ArchiveRecord& archive, uint32_t folderOffset, const ArchiveName& name, bool folder) {
    const ArchiveHeader& h = archive.header;
    const uint8_t* record = DirectoryAt(archive, uint64_t{h.folderTableOffset} + folderOffset, ARCHIVE_FOLDER_RECORD_BYTES);
    if (record == nullptr) return -1;
    // A folder record holds the number of its entries at 8 and, at 12, the offset of the first
    // from the start of the file table.
    const uint32_t count = ReadArchiveU32(record + 8);
    const uint32_t first = ReadArchiveU32(record + 12);
    const uint32_t entryBytes = ArchiveEntryBytes(h.version);
    for (uint32_t i = 0; i < count; i++) {
        // With first 88 and 44-byte entries, entry 3 lies at 88 + 3 * 44 = 220.
        const uint64_t entryOffset = uint64_t{first} + uint64_t{i} * entryBytes;
        const uint8_t* entry = DirectoryAt(archive, h.fileTableOffset + entryOffset, entryBytes);
        if (entry == nullptr) return -1;   // the folder claims more entries than the table holds
        const bool isFolder = (ReadArchiveU32(entry + 4) & ARCHIVE_FOLDER_ATTRIBUTE) != 0;
        // A file and a folder may share a name, so the kind has to match too.
        if (isFolder != folder) continue;
        const uint32_t nameOffset = ReadArchiveU32(entry);
        // Name offsets count from the start of the directory. One that points outside skips this
        // entry alone, and the test also keeps the size passed below from wrapping.
        const uint8_t* stored = DirectoryAt(archive, nameOffset, 4);
        if (stored == nullptr) continue;
        if (ArchiveNameMatches(name, stored, archive.directory.size() - nameOffset)) return static_cast<int64_t>(entryOffset);
    }
    return -1;
}

// The file entry of relative (capitals, '\' separators), as an offset into the
// file table, or -1.
int64_t FindArchiveEntry(const ArchiveRecord& archive, const std::string& relative) {
    if (relative.empty() || relative.back() == '\\') return -1;
    uint32_t folder = 0;   // the root's record
    size_t start = 0;
    // Runs one step past the end so the last component is handled like the others: BGM\A.OGG looks
    // up the folder BGM at i = 3 and the file A.OGG at i = 9.
    for (size_t i = 0; i <= relative.size(); i++) {
        if (i < relative.size() && IsLeadByte(static_cast<uint8_t>(relative[i])) && i + 1 < relative.size()) {
            i++;
            continue;
        }
        if (i < relative.size() && relative[i] != '\\') continue;
        ArchiveName name;
        if (!MakeArchiveName(relative.data() + start, i - start, &name)) return -1;
        const bool last = i == relative.size();
        int64_t entry = FindInFolder(archive, folder, name, !last);
        if (entry < 0) return -1;
        if (last) return entry;
        const uint8_t* at = DirectoryAt(archive, archive.header.fileTableOffset + static_cast<uint64_t>(entry), 36);
        if (at == nullptr) return -1;
        // In a folder's entry the number at 32 is the offset of its record in the folder table; in
        // a file's entry it is the data address.
        folder = ReadArchiveU32(at + 32);
        start = i + 1;
    }
    return -1;
}

// ---- Files ----

int HandleOf(int index) { return static_cast<int>(HANDLE_TAG | static_cast<uint32_t>(index)); }

// Null for a handle without the tag, beyond the table or already closed.
FileRecord* FindFile(int handle) {
    const uint32_t bits = static_cast<uint32_t>(handle);
    if ((bits & HANDLE_TAG) != HANDLE_TAG) return nullptr;
    const uint32_t index = bits & HANDLE_INDEX_MASK;
    if (index >= ARCHIVE_FILE_TABLE_SIZE || !Files[index].used) return nullptr;
    return &Files[index];
}

// Leaves the plain handle and the archive's use count to the caller.
void FreeFile(FileRecord& file) {
    file.used = false;
    file.expanded.clear();
    file.expanded.shrink_to_fit();
    FileCount--;
}

// Fills a file record from its entry; false when the entry points outside the
// archive or its packed data does not expand to its stated size.
bool OpenArchiveFile(FileRecord& file, int archiveIndex, int64_t entryOffset) {
    ArchiveRecord& archive = Archives[archiveIndex];
    const ArchiveHeader& h = archive.header;
    const uint32_t entryBytes = ArchiveEntryBytes(h.version);
    const uint8_t* entry = DirectoryAt(archive, h.fileTableOffset + static_cast<uint64_t>(entryOffset), entryBytes);
    if (entry == nullptr) return false;
    const uint32_t address = ReadArchiveU32(entry + 32);
    const uint32_t size = ReadArchiveU32(entry + 36);
    // Entries before version 2 have no packed size, so their files count as unpacked.
    const uint32_t packedSize = h.version >= 2 ? ReadArchiveU32(entry + 40) : ARCHIVE_NOT_PACKED;
    const uint64_t at = uint64_t{h.dataOffset} + address;
    if (size > LARGEST_ARCHIVE_FILE) return false;
    file.inArchive = true;
    file.archive = archiveIndex;
    file.dataAt = at;
    file.dataSize = size;
    file.position = 0;
    file.atEnd = false;
    file.packed = packedSize != ARCHIVE_NOT_PACKED;
    // Unpacked data stays in the archive and is read on demand, so testing its bounds is enough
    // here.
    if (!file.packed) return at + size <= archive.fileSize;
    if (packedSize < ARCHIVE_LZ_HEAD_BYTES || packedSize > LARGEST_ARCHIVE_FILE || at + packedSize > archive.fileSize)
        return false;
    std::vector<uint8_t> packed(packedSize);
    if (!ReadPlainAt(archive.plainHandle, at, packed.data(), packed.size())) return false;
    UnscrambleArchiveBytes(packed.data(), packed.size(), at, archive.key);
    // The size in the packed head must agree with the entry before the output is allocated.
    if (DecodeArchiveLz(packed.data(), packed.size(), nullptr, 0) != size) return false;
    file.expanded.assign(size, 0);
    return DecodeArchiveLz(packed.data(), packed.size(), file.expanded.data(), file.expanded.size()) == size;
}

// Finds the archive that covers upper (a folder of it at or below the data
// folder, the outermost first); its record and the length of its folder part,
// or -1.
int SearchArchive(const std::string& same, const std::string& upper, size_t* folderLength) {
    std::string data;
    if (!DataFolder(&data)) return -1;
    // Demands a separator after the data folder, so C:\GAME\DATABASE\A.TXT does not pass as part
    // of C:\GAME\DATA.
    if (upper.size() <= data.size() || upper.compare(0, data.size(), data) != 0 || upper[data.size()] != '\\')
        return -1;
    // Starts at the data folder itself: with the default extension, C:\GAME\DATA\BGM\A.OGG tries
    // C:\GAME\DATA.DXA, then C:\GAME\DATA\BGM.DXA.
    for (size_t i = data.size(); i < upper.size(); i++) {
        if (IsLeadByte(static_cast<uint8_t>(upper[i])) && i + 1 < upper.size()) {
            i++;
            continue;
        }
        if (upper[i] != '\\') continue;
        const std::string archivePath = upper.substr(0, i) + "." + Extension();
        // Opened in the letters given, for file systems that tell capitals apart; i fits both
        // strings.
        const std::string openPath = same.substr(0, i) + "." + Extension();
        int record = OpenArchiveByPath(archivePath.c_str(), openPath.c_str(), -1);
        if (record < 0) continue;
        LastArchiveFolder.set = true;
        std::snprintf(LastArchiveFolder.archivePath, sizeof LastArchiveFolder.archivePath, "%s", archivePath.c_str());
        LastArchiveFolder.folderLength = i;
        LastArchiveFolder.record = record;
        *folderLength = i;
        return record;
    }
    return -1;
}

int CloseReaderFile(int handle) {
    FileRecord* file = FindFile(handle);
    if (file == nullptr) return -1;
    if (file->inArchive) DropArchiveUse(file->archive);
    else Plain().close(file->plainHandle);
    FreeFile(*file);
    return 0;
}

long TellReaderFile(int handle) {
    FileRecord* file = FindFile(handle);
    if (file == nullptr) return -1;
    return file->inArchive ? file->position : Plain().tell(file->plainHandle);
}

int SeekReaderFile(int handle, long offset, int origin) {
    FileRecord* file = FindFile(handle);
    if (file == nullptr) return -1;
    if (!file->inArchive) return Plain().seek(file->plainHandle, offset, origin);
    // Origins work as in fseek, and the position is held within the file: with 100 bytes, -10 from
    // the end gives 90 and +20 from the end gives 100.
    int64_t target = offset;
    if (origin == 1) target += file->position;
    if (origin == 2) target += file->dataSize;
    if (target < 0) target = 0;
    if (target > file->dataSize) target = file->dataSize;
    file->position = static_cast<int32_t>(target);
    file->atEnd = false;
    return 0;
}

// For a file in an archive the result counts bytes, not items: size 4 and count 10 with 30 bytes
// left give 30.
size_t ReadReaderFile(void* buffer, size_t size, size_t count, int handle) {
    FileRecord* file = FindFile(handle);
    if (file == nullptr || buffer == nullptr) return 0;
    if (!file->inArchive) return Plain().read(buffer, size, count, file->plainHandle);
    if (file->atEnd) return 0;
    if (static_cast<uint32_t>(file->position) == file->dataSize) {
        file->atEnd = true;
        return 0;
    }
    size_t wanted = 0;
    // An overflowing product becomes the largest size, and the bytes left then cut it down.
    if (__builtin_mul_overflow(size, count, &wanted)) wanted = SIZE_MAX;
    size_t n = file->dataSize - static_cast<uint32_t>(file->position);
    if (wanted < n) n = wanted;
    if (file->packed) {
        std::memcpy(buffer, file->expanded.data() + file->position, n);
    } else {
        const ArchiveRecord& archive = Archives[file->archive];
        const uint64_t at = file->dataAt + static_cast<uint32_t>(file->position);
        // Files of one archive share its handle, so each read seeks first instead of relying on
        // where the last one ended.
        if (!ReadPlainAt(archive.plainHandle, at, buffer, n)) return 0;
        UnscrambleArchiveBytes(static_cast<uint8_t*>(buffer), n, at, archive.key);
    }
    file->position += static_cast<int32_t>(n);
    file->atEnd = false;
    return n;
}

// An unknown handle also reports the end, which stops a loop that reads until then.
int IsReaderFileEnd(int handle) {
    FileRecord* file = FindFile(handle);
    if (file == nullptr) return -1;
    if (!file->inArchive) return Plain().atEnd(file->plainHandle);
    return file->atEnd ? -1 : 0;
}

// ReadReaderFile does its work before it returns, so there is nothing to wait for.
int IsReaderReadFinished(int) { return 1; }
int ChangeReaderFolder(const char* path) {
    SetCurrentDirectoryA(path);
    return 0;
}
// buffer must hold 256 bytes.
int ReadReaderFolder(char* buffer) {
    GetCurrentDirectoryA(256, buffer);
    return 0;
}

// Filled by position, so the order must match the members of FileOperations.
const FileOperations ArchiveFileOps = {
    OpenDataFileWithArchives, CloseReaderFile,      TellReaderFile,     SeekReaderFile,   ReadReaderFile,
    IsReaderFileEnd,          IsReaderReadFinished, ChangeReaderFolder, ReadReaderFolder,
};

}  // namespace

void SetArchiveEnabled(int32_t on) { SetFileOperations(on != 0 ? &ArchiveFileOps : nullptr); }

// Null, empty or too long text brings back DEFAULT_EXTENSION. The text comes without a dot, which
// SearchArchive adds.
void SetArchiveExtension(const char* extension) {
    size_t length = extension == nullptr ? 0 : strnlen(extension, ARCHIVE_EXTENSION_BYTES);
    if (length == 0 || length >= ARCHIVE_EXTENSION_BYTES) {
        ArchiveExtension[0] = '\0';
        return;
    }
    std::memcpy(ArchiveExtension, extension, length);
    ArchiveExtension[length] = '\0';
}

// The copy stops one byte short, so the zeroed buffer keeps its terminator. Archives already open
// keep the key they have.
void SetArchiveKey(const char* key) {
    ArchiveKeyStringSet = key != nullptr;
    std::memset(ArchiveKeyString, 0, sizeof ArchiveKeyString);
    if (key != nullptr) std::memcpy(ArchiveKeyString, key, strnlen(key, ARCHIVE_KEY_STRING_BYTES - 1));
}

void ReleaseUnusedArchives() {
    for (ArchiveRecord& archive : Archives)
        if (archive.used && archive.useCount <= 0) CloseArchive(archive);
    // The path and folder length stay valid for opening the archive again; just the slot number is
    // dropped.
    if (LastArchiveFolder.set && !SameArchive(LastArchiveFolder.record, LastArchiveFolder.archivePath))
        LastArchiveFolder.record = -1;   // reopened by path when next needed
}

void ResetArchiveReader() {
    // Files in archives do not hand back their uses, because the loop below closes archives
    // whatever their count.
    for (FileRecord& file : Files) {
        if (!file.used) continue;
        if (!file.inArchive) Plain().close(file.plainHandle);
        FreeFile(file);
    }
    for (ArchiveRecord& archive : Archives)
        if (archive.used) CloseArchive(archive);
    FileCount = 0;
    ArchiveCount = 0;
    LastArchiveFolder = LastFolder{};
    // 0 would name a real slot.
    LastArchiveFolder.record = -1;
}

int OpenDataFileWithArchives(const char* path, int mode) {
    if (path == nullptr) return 0;
    if (FileCount >= ARCHIVE_FILE_TABLE_SIZE) return 0;   // too many files open at once
    int slot = 0;
    while (Files[slot].used) slot++;
    FileRecord& file = Files[slot];
    // Clears whatever an earlier file or a failed open left in the slot.
    file = FileRecord{};
    std::string same, upper;
    int archive = -1;
    size_t folderLength = 0;
    if (NormaliseBoth(path, &same, &upper)) {
        // The separator test keeps a remembered folder C:\GAME\DATA\BG from matching
        // C:\GAME\DATA\BGM\A.OGG.
        if (LastArchiveFolder.set && upper.size() > LastArchiveFolder.folderLength &&
            upper.compare(0, LastArchiveFolder.folderLength, LastArchiveFolder.archivePath,
                          LastArchiveFolder.folderLength) == 0 &&
            upper[LastArchiveFolder.folderLength] == '\\') {
            const std::string openPath = same.substr(0, LastArchiveFolder.folderLength) + "." + Extension();
            archive = OpenArchiveByPath(LastArchiveFolder.archivePath, openPath.c_str(), LastArchiveFolder.record);
            if (archive >= 0) {
                LastArchiveFolder.record = archive;
                folderLength = LastArchiveFolder.folderLength;
            }
        } else {
            archive = SearchArchive(same, upper, &folderLength);
        }
    }
    // folderLength leaves out the separator, hence the + 1 that yields the path inside the
    // archive.
    if (archive >= 0) {
        // A path an archive covers is never read from a plain file.
        int64_t entry = FindArchiveEntry(Archives[archive], upper.substr(folderLength + 1));
        if (entry < 0 || !OpenArchiveFile(file, archive, entry)) {
            // Hands back the use that OpenArchiveByPath added.
            DropArchiveUse(archive);
            file = FileRecord{};
            return 0;
        }
        file.used = true;
        FileCount++;
        return HandleOf(slot);
    }
    // Opens the path as given, not the normalised one; mode matters only here.
    int plain = Plain().open(path, mode);
    if (plain == 0) return 0;
    file.used = true;
    file.inArchive = false;
    file.plainHandle = plain;
    FileCount++;
    return HandleOf(slot);
}

// out must hold ARCHIVE_PATH_BYTES and is left untouched on failure.
bool NormalisePath(const char* path, char* out) {
    std::string same, upper;
    if (path == nullptr || !NormaliseBoth(path, &same, &upper)) return false;
    std::memcpy(out, upper.c_str(), upper.size() + 1);
    return true;
}

// Includes archives that no file uses at the moment.
int32_t CountOpenArchives() { return ArchiveCount; }
int32_t CountOpenArchiveFiles() { return FileCount; }
// Points into LastArchiveFolder, so the text changes when a search finds another archive.
const char* LastArchivePath() { return LastArchiveFolder.set ? LastArchiveFolder.archivePath : ""; }
