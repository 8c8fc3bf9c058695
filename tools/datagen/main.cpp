// datagen BUILD_DIR STAGES_DIR: writes the game's data folder, BUILD_DIR/Data,
// with every picture, sound effect, voice and music track the game loads.
// The built-in stages come from the text maps of STAGES_DIR, a folder per
// set; a set whose folder is missing is skipped.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "tools/datagen/datagen.h"

namespace {

bool MakeFolders(const char* dataFolder) {
  for (const char* sub : {"Graphic", "Sound", "Voice", "BGM"}) {
    char path[1024];
    if (!BuildFilePath(path, sizeof path, dataFolder, sub, "")) return false;
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) {
      std::fprintf(stderr, "%s: cannot create: %s\n", path, error.message().c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

bool BuildFilePath(char* out, size_t size, const char* folder, const char* name, const char* suffix) {
  int length = std::snprintf(out, size, "%s/%s%s", folder, name, suffix);
  if (length < 0 || static_cast<size_t>(length) >= size) {
    std::fprintf(stderr, "datagen: path too long: %s/%s%s\n", folder, name, suffix);
    return false;
  }
  return true;
}

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: datagen BUILD_DIR STAGES_DIR\n");
    return 2;
  }
  char dataFolder[1024];
  if (!BuildFilePath(dataFolder, sizeof dataFolder, argv[1], "Data", "") || !MakeFolders(dataFolder)) return 1;
  bool ok = WritePictures(dataFolder) && WriteContactSheet(argv[1], dataFolder) && WriteSounds(dataFolder) &&
            WriteMusic(dataFolder) && WriteStages(dataFolder, argv[2]);
  SDL_Quit();
  return ok ? 0 : 1;
}
