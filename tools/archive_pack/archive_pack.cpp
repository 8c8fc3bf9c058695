// archive_pack FOLDER OUT [--key TEXT | --no-key | --fallback-key] [--store] [--version N]
// Writes the files under FOLDER into one archive OUT that the game reads in
// place of that folder (for the data folder: "Data.bin" beside the program).
#include <iconv.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/archive_pack/archive_writer.h"

namespace {

// File names on this system are UTF-8; the archive holds Shift-JIS names.
bool ToShiftJis(const std::string& utf8, std::string* out) {
    // iconv_open takes the target encoding first, then the source. CP932 is the Windows form of
    // Shift-JIS.
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    // Twice the input plus four is always enough: a CP932 character takes at most two bytes and
    // never more than its UTF-8 form. A three-byte kana followed by ".txt" goes in as 7 bytes and
    // comes out as 6.
    std::string buffer(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* to = buffer.data();
    size_t toLeft = buffer.size();
    // iconv returns -1 for malformed UTF-8 or a character CP932 lacks, and the output is then
    // incomplete, so it is dropped.
    const bool ok = iconv(cd, &in, &inLeft, &to, &toLeft) != static_cast<size_t>(-1);
    iconv_close(cd);
    if (!ok) return false;
    // iconv has moved the output pointer past the last byte it wrote, so the difference is the
    // converted length and the zero padding stays behind.
    out->assign(buffer.data(), to - buffer.data());
    return true;
}

// Exit code 2 marks a bad command line; failures while packing return 1.
int Usage() {
    std::fprintf(stderr, "usage: archive_pack FOLDER OUT [--key TEXT | --no-key | --fallback-key] [--store] [--version N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    namespace fs = std::filesystem;
    const fs::path folder = argv[1];
    ArchiveWriteOptions options;
    std::string key;
    for (int i = 3; i < argc; i++) {
        // An option that needs a value but stands last fails the second test and falls through to
        // the usage message.
        if (std::strcmp(argv[i], "--key") == 0 && i + 1 < argc) {
            key = argv[++i];
            // The option holds a bare pointer into the local string, so the string has to live
            // until BuildArchive has run.
            options.keyString = key.c_str();
        } else if (std::strcmp(argv[i], "--no-key") == 0) {
            options.keyString = nullptr;
        } else if (std::strcmp(argv[i], "--fallback-key") == 0) {
            // This wins over --key and --no-key in any order, because BuildArchive tests the flag
            // before it looks at the key string.
            options.useFallbackKey = true;
        } else if (std::strcmp(argv[i], "--store") == 0) {
            options.pack = false;
        } else if (std::strcmp(argv[i], "--version") == 0 && i + 1 < argc) {
            options.version = static_cast<uint16_t>(std::atoi(argv[++i]));
            if (options.version > 3) return Usage();
        } else {
            return Usage();
        }
    }
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        std::fprintf(stderr, "archive_pack: %s is not a folder\n", argv[1]);
        return 1;
    }
    std::vector<ArchiveInputFile> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        // Folders are not recorded themselves; AddFile recreates them from the file paths, so an
        // empty folder leaves no trace in the archive.
        if (!entry.is_regular_file()) continue;
        std::string relative = fs::relative(entry.path(), folder).generic_string();
        ArchiveInputFile file;
        if (!ToShiftJis(relative, &file.path)) {
            std::fprintf(stderr, "archive_pack: %s: the name has no Shift-JIS form\n", relative.c_str());
            return 1;
        }
        for (char& c : file.path)
            if (c == '/') c = '\\';   // '/' is never the second byte of a double-byte character
        std::ifstream in(entry.path(), std::ios::binary);
        file.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // A file that cannot be opened sets the fail bit without the end-of-file bit and is caught
        // here, while an empty file passes.
        if (!in.good() && !in.eof()) {
            std::fprintf(stderr, "archive_pack: cannot read %s\n", entry.path().c_str());
            return 1;
        }
        files.push_back(std::move(file));
    }
    std::vector<uint8_t> archive = BuildArchive(files, options);
    // Even with no input files the archive has a header and a root record, so an empty result can
    // only mean a refused name.
    if (archive.empty()) {
        std::fprintf(stderr, "archive_pack: a name cannot be stored (empty or longer than 255 bytes)\n");
        return 1;
    }
    // Writing to a neighbouring name and renaming at the end keeps a half-written archive from
    // ever standing under OUT.
    const std::string temporary = std::string(argv[2]) + ".part";
    {
        // The enclosing block closes the stream, and so flushes it, before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
        if (!out) {
            std::fprintf(stderr, "archive_pack: cannot write %s\n", temporary.c_str());
            return 1;
        }
    }
    fs::rename(temporary, argv[2], error);
    if (error) {
        std::fprintf(stderr, "archive_pack: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%zu files, %zu bytes\n", files.size(), archive.size());
    return 0;
}
