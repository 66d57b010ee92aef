#pragma once
// The page's files: the photo picker (an <input type=file accept=image/*>, which on a phone offers
// the camera and the gallery), whose picture the page writes into the module's file system and
// hands over here; and the user folder, which lives in the module's memory over the browser's
// IndexedDB (web_files.js mounts and loads it before the game starts) and is copied back whenever
// the game has written to it.

#include <vector>

#include "engine/backend/backend.h"

namespace engine::web_files {

// Opens the page's photo picker; the picture comes back through takePicked.
bool openPicker();
// The pictures picked (or refused by the page: too large, unreadable) since the last call.
std::vector<GivenFile> takePicked();
// Copies the user folder to IndexedDB, in the background.
void saveUserFolder();

}  // namespace engine::web_files
