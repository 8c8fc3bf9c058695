// The built-in stages: every text map of the stage folder becomes a stage file
// with the built-in signature, written by the game's own stage writer. A set's
// folder decides where its stages go in the data folder.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tools/datagen/datagen.h"
#include "tools/stagemap/stagemap.h"

namespace {

struct StageSet {
  const char* mapFolder;   // below the stage folder
  const char* dataFolder;  // below Data, or beside it when custom
  bool custom;             // the battle stages: custom stage files in the program's "Battle" folder
};

const StageSet STAGE_SETS[] = {
    {"simple", "Simple", false},
    {"survival", "Quest", false},
    {"tower", "Quest", false},
    {"ending", "Quest", false},
    {"quest", "Quest", false},
    {"spquest", "Quest", false},
    {"battle", "Battle", true},
};

bool WriteStageSet(const char* dataRoot, const std::filesystem::path& maps, const StageSet& set) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path source = maps / set.mapFolder;
  if (!fs::is_directory(source, error)) return true;
  fs::path data = fs::path(dataRoot);
  if (!data.has_filename()) data = data.parent_path();   // "Data/" names the folder too
  fs::path target = set.custom ? data.parent_path() / set.dataFolder : data / set.dataFolder;
  fs::create_directories(target, error);
  if (error) {
    std::fprintf(stderr, "%s: cannot create: %s\n", target.c_str(), error.message().c_str());
    return false;
  }
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(source, error))
    if (entry.is_regular_file() && entry.path().extension() == ".txt") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    StageData stage;
    char message[512] = {};
    if (!LoadStageMapFile(file.c_str(), &stage, message, sizeof message)) {
      std::fprintf(stderr, "%s\n", message);
      return false;
    }
    fs::path out = target / (file.stem().string() + ".qxsd");
    const FileResult written = set.custom ? WriteStageMapStage(stage, out.c_str()) : WriteOfficialStageFile(stage, out.c_str());
    if (written != FILE_OK) {
      std::fprintf(stderr, "%s: cannot write\n", out.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

bool WriteStages(const char* dataFolder, const char* stagesFolder) {
  for (const StageSet& set : STAGE_SETS)
    if (!WriteStageSet(dataFolder, stagesFolder, set)) return false;
  return true;
}
