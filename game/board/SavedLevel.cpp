#include "game/board/SavedLevel.h"

#include <exception>
#include <stdexcept>

#include <fmt/format.h>

namespace tq::vorn::game {

using framework::io::FileSystem;

std::string SavedLevel::ToText() const { return nlohmann::json(*this).dump(); }

bool SavedLevel::IsWon() const {
  return Spawn.empty() && !Board.empty() && Completed > 0;
}

SavedLevelRead ReadSavedLevel(std::string_view text) {
  SavedLevelRead read;
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(text);
  } catch (const std::exception& e) {
    read.problem = fmt::format("it is not JSON ({})", e.what());
    return read;
  }
  if (!json.is_object()) {
    read.problem = fmt::format("it is {}, not a record", json.type_name());
    return read;
  }
  // Another version's record may mean other things by the same keys.
  if (const auto version = json.find("Version"); version == json.end() || !version->is_number_integer() ||
                                                 version->get<long long>() != SavedLevel::CurrentVersion) {
    read.problem = fmt::format("it is not of version {} of the record (its Version is {})",
                               SavedLevel::CurrentVersion, version == json.end() ? "missing" : version->dump());
    return read;
  }
  try {
    // Each stack first, so that what is wrong in one is told with its place.
    for (const char* list : {"Board", "Spawn"}) {
      const auto stacks = json.find(list);
      if (stacks == json.end() || !stacks->is_array()) continue;
      for (std::size_t i = 0; i < stacks->size(); ++i) {
        try {
          FileSystem::FromJson<SavedStack>((*stacks)[i]);
        } catch (const framework::io::JsonNumberError& e) {
          throw std::runtime_error(fmt::format("{}[{}].{}", list, i, e.what()));
        } catch (const std::exception& e) {
          throw std::runtime_error(fmt::format("{}[{}]: {}", list, i, e.what()));
        }
      }
    }
    read.level = FileSystem::FromJson<SavedLevel>(json);
  } catch (const std::exception& e) {
    read.problem = e.what();
  }
  return read;
}

}  // namespace tq::vorn::game
