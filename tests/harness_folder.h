// A program folder of its own in /tmp for whole runs of the harness from the
// game's start: the script goes in, the dumps come out, all of it removed at
// the end. The caller puts the data folder in (a link to the build's, or its own).
#pragma once

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "harness_run.h"

class HarnessFolder {
public:
    // prefix names the folder, e.g. "simple_mode_run".
    explicit HarnessFolder(const std::string& prefix)
    {
        std::string pattern = "/tmp/" + prefix + "_XXXXXX";
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~HarnessFolder()
    {
        if (!path.empty()) std::system(("rm -rf '" + path + "'").c_str());
    }
    HarnessFolder(const HarnessFolder&) = delete;
    HarnessFolder& operator=(const HarnessFolder&) = delete;

    // The harness's exit code (-1 when it did not exit); arguments go on its
    // command line too (how it starts: --stage FILE, --quest Q:S, ...).
    int Run(const std::string& script, int frames, std::initializer_list<int> dumps,
            const std::string& arguments = "") const
    {
        std::ofstream(path + "/script.txt") << script;
        std::string command = std::string(GAME_BUILD_DIR) + "/harness --dir " + path + " --script " + path +
                              "/script.txt --frames " + std::to_string(frames) + " " + arguments;
        for (int f : dumps) command += " --dump " + std::to_string(f) + ":" + DumpPath(f);
        int status = std::system((command + " >/dev/null 2>&1").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Dump(int frame) const { return ReadTextFile(DumpPath(frame)); }
    bool HasSave() const
    {
        struct stat info;
        return stat((path + "/QX_SaveData.sav").c_str(), &info) == 0 && info.st_size > 0;
    }
    std::string DumpPath(int frame) const { return path + "/d" + std::to_string(frame) + ".json"; }

    std::string path;   // empty when the folder could not be made
};

// A shipped stage solution (tools/datagen/stages/solutions/FILE), its frames
// moved by offset; last, when given, gets its last frame.
inline std::string ShiftedSolution(const std::string& file, int offset, int* last = nullptr)
{
    std::ifstream in(std::string(GAME_SOURCE_DIR) + "/tools/datagen/stages/solutions/" + file);
    std::string line, out;
    if (last) *last = -1;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        int frame = 0;
        std::string rest;
        words >> frame;
        std::getline(words, rest);
        out += std::to_string(frame + offset) + rest + "\n";
        if (last && frame + offset > *last) *last = frame + offset;
    }
    return out;
}
