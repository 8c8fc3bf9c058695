// Shared by the tests that run the harness as a subprocess and read its dumps.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "program_folder.h"

// The harness command line for the build's game, run in the test program folder
// (whatever it writes stays there), its output silenced.
inline std::string MakeHarnessCommand(const std::string& arguments)
{
    return GAME_BUILD_DIR "/harness --dir " + TestProgramFolder() + " " + arguments + " >/dev/null 2>&1";
}

// The whole text of a file; empty when it cannot be read.
inline std::string ReadTextFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first "key":number of a dump at or after `from`, -999 when the key is missing.
inline long ReadDumpNumber(const std::string& json, const std::string& key, size_t from = 0)
{
    size_t at = json.find("\"" + key + "\":", from);
    if (at == std::string::npos) return -999;
    return std::strtol(json.c_str() + at + key.size() + 3, nullptr, 10);
}

// Every number of the dump's array "key" (nested arrays flattened), in order.
inline std::vector<long> ReadDumpNumbers(const std::string& json, const std::string& key)
{
    std::vector<long> values;
    size_t at = json.find("\"" + key + "\":[");
    if (at == std::string::npos) return values;
    const char* p = json.c_str() + at + key.size() + 4;
    int depth = 1;
    while (*p && depth > 0) {
        if (*p == '[' || *p == ']') {
            depth += *p == '[' ? 1 : -1;
            p++;
            continue;
        }
        char* end = nullptr;
        long v = std::strtol(p, &end, 10);
        if (end == p) {
            p++;
            continue;
        }
        values.push_back(v);
        p = end;
    }
    return values;
}

// The text of "key":"..." in a dump, its bytes as written (\u00XX escapes undone).
inline std::string ReadDumpText(const std::string& json, const std::string& key, size_t from = 0)
{
    size_t at = json.find("\"" + key + "\":\"", from);
    if (at == std::string::npos) return "<missing>";
    std::string text;
    for (size_t i = at + key.size() + 4; i < json.size() && json[i] != '"'; i++) {
        if (json[i] == '\\' && json[i + 1] == 'u') {
            text.push_back(static_cast<char>(std::stoi(json.substr(i + 2, 4), nullptr, 16)));
            i += 5;
        } else if (json[i] == '\\') {
            text.push_back(json[++i]);
        } else {
            text.push_back(json[i]);
        }
    }
    return text;
}
