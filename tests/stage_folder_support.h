// Program folders of their own for the list and loader tests: a fresh folder
// under the test program folder made the game's ProgramDirectory, with stage
// files written into it.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "files/stage_file.h"
#include "program_folder.h"
#include "shell/frame_loop.h"

// A new empty folder (removed first if a shuffled earlier run left one) that is
// then the program folder; its system path. With withAssets its data folder
// links the pictures and sounds of the build's, but holds no stage folders.
inline std::string MakeStageProgramFolder(const std::string& name, bool withAssets = false)
{
    const std::string folder = TestProgramPath("stage_folders/" + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder + "/Data");
    if (withAssets) {
        for (const auto& item : std::filesystem::directory_iterator(TestProgramPath("Data"))) {
            const std::string leaf = item.path().filename().string();
            if (leaf == "Quest" || leaf == "Simple") continue;
            std::filesystem::create_symlink(item.path(), folder + "/Data/" + leaf);
        }
    }
    std::string game = folder;
    for (char& c : game)
        if (c == '/') c = '\\';
    std::snprintf(ProgramDirectory, sizeof ProgramDirectory, "%s", game.c_str());
    return folder;
}

inline void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

inline std::vector<uint8_t> ReadFileBytes(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        int c;
        while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
        std::fclose(f);
    }
    return bytes;
}

// A whole stage file: the signature, then a new stage named name with a wall
// at the given cell, so each file can be told apart by its content.
inline std::vector<uint8_t> StageFileImage(const char* signature, const char* name, int wallCell = 0)
{
    StageData stage;
    ResetStageData(&stage);
    std::memcpy(stage.header.name, name, std::min(std::strlen(name), sizeof stage.header.name - 1));
    stage.blockLayer.cells[wallCell] = 1;
    std::vector<uint8_t> bytes(STAGE_FILE_BYTES, 0);
    std::memcpy(bytes.data(), signature, std::strlen(signature) + 1);
    EncodeStageData(stage, bytes.data() + SIGNATURE_BYTES);
    return bytes;
}

inline void WriteStageFile(const std::string& path, const char* signature, const char* name, int wallCell = 0)
{
    WriteFileBytes(path, StageFileImage(signature, name, wallCell));
}
