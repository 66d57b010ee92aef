#include "engine/backend/web/web_files.h"

#include <emscripten/emscripten.h>

#include <utility>

#include "engine/backend/web/js_imports.h"
#include "engine/render/picture_file.h"

namespace engine::web_files {
namespace {

// The page has one picker; what it hands over waits here for the backend's next frame.
std::vector<GivenFile>& picked() {
  static std::vector<GivenFile> files;
  return files;
}

}  // namespace

bool openPicker() {
  return picstack_files_open_picker(static_cast<double>(PictureLimits{}.maxBytes)) != 0;
}

std::vector<GivenFile> takePicked() { return std::exchange(picked(), {}); }

void saveUserFolder() { picstack_files_save_user_folder(); }

}  // namespace engine::web_files

// The page's picker hands a picture over: where it wrote it, the name the player knows it by, and,
// when it could not take it (too large to read, unreadable), why, with an empty path.
extern "C" EMSCRIPTEN_KEEPALIVE void picstack_picture_picked(const char* path, const char* name, const char* problem) {
  engine::web_files::picked().push_back({path ? path : "", name ? name : "", problem ? problem : ""});
}
