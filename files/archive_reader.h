// Asset archives standing in for data folders: a file under the data folder is
// looked for in an archive named after one of its folders ("Data.bin",
// "Data\Graphic.bin"...), and opened as a plain file when no archive covers it.
// The reader sits behind the kit's table of file operations.
#pragma once
#include <cstdint>

constexpr int ARCHIVE_EXTENSION_BYTES = 64;   // at most 63 characters
constexpr int ARCHIVE_KEY_STRING_BYTES = 13;  // at most 12 characters
constexpr int ARCHIVE_PATH_BYTES = 256;       // normalised paths, at most 255 characters
constexpr int ARCHIVE_TABLE_SIZE = 512;
constexpr int ARCHIVE_FILE_TABLE_SIZE = 512;

extern char ArchiveExtension[ARCHIVE_EXTENSION_BYTES];   // empty: none set ("DXA" is sought)
extern char ArchiveKeyString[ARCHIVE_KEY_STRING_BYTES];
extern uint8_t ArchiveKeyStringSet;

// The start-up settings.
void SetArchiveEnabled(int32_t on);
void SetArchiveExtension(const char* extension);
void SetArchiveKey(const char* key);

// Closes every archive no open file uses.
void ReleaseUnusedArchives();
// Closes every file and archive of the reader and forgets the last archive found
// (the kit's start and end, and tests).
void ResetArchiveReader();

// The open operation of the reader's table: a handle (top four bits set), 0 on failure.
int OpenDataFileWithArchives(const char* path, int mode);

// An absolute path in capitals with '\' separators (out: ARCHIVE_PATH_BYTES);
// false when the result would not fit.
bool NormalisePath(const char* path, char* out);

// For the harness's dump: the records in use and the last archive found.
int32_t CountOpenArchives();
int32_t CountOpenArchiveFiles();
const char* LastArchivePath();   // empty when no search found one
