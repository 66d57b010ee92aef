/*
 * Keeps one map of awaited files by path: expect fills it, arrived and failed empty it, and the
 * lookups and hurry read it.
 */
#include "engine/core/incoming_files.h"

#include "engine/core/log.h"

namespace engine {

void IncomingFiles::expect(const std::string& path, File file) { files_[path] = file; }

void IncomingFiles::arrived(const std::string& path) { files_.erase(path); }

void IncomingFiles::failed(const std::string& path, const std::string& why) {
  // A path not awaited stops here, so repeated failures log once.
  if (files_.erase(path) == 0) return;
  log::error("the data file '" + path + "' did not arrive (" + why + "); the game goes on without it");
}

// The pointer aims into the map and dangles once its entry is erased.
const IncomingFiles::File* IncomingFiles::find(const std::string& path) const {
  const auto it = files_.find(path);
  return it == files_.end() ? nullptr : &it->second;
}

std::vector<std::string> IncomingFiles::paths() const {
  std::vector<std::string> out;
  out.reserve(files_.size());
  for (const auto& [path, file] : files_) out.push_back(path);
  return out;
}

void IncomingFiles::hurry(const std::string& path) const {
  if (hurry_ && find(path)) hurry_(path);
}

}  // namespace engine
