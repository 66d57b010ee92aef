#include "game/board/SavedLevel.h"

#include <exception>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/quoted.h"

namespace tq::vorn::game {

using framework::io::FileSystem;

namespace {

// A JSON reader's account of the text's structure alone, to refuse what nests deeper than a saved
// level does before anything is built from it: the full parse keeps no depth limit of its own, and
// what walks the result afterwards (writing it, destroying it) goes as deep as it nests.
class NestingCheck {
 public:
  explicit NestingCheck(int limit) : limit_(limit) {}
  bool tooDeep() const { return tooDeep_; }

  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(nlohmann::json::number_integer_t) { return true; }
  bool number_unsigned(nlohmann::json::number_unsigned_t) { return true; }
  bool number_float(nlohmann::json::number_float_t, const std::string&) { return true; }
  bool string(std::string&) { return true; }
  bool binary(nlohmann::json::binary_t&) { return true; }
  bool start_object(std::size_t) { return enter(); }
  bool key(std::string&) { return true; }
  bool end_object() { return leave(); }
  bool start_array(std::size_t) { return enter(); }
  bool end_array() { return leave(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& e) {
    error_ = e.what();
    return false;
  }
  const std::string& error() const { return error_; }

 private:
  bool enter() {
    tooDeep_ = ++depth_ > limit_;
    return !tooDeep_;
  }
  bool leave() {
    --depth_;
    return true;
  }

  int limit_;
  int depth_ = 0;
  bool tooDeep_ = false;
  std::string error_;
};

// What a value is, in words, without writing out what it holds.
std::string Described(const nlohmann::json& value) {
  if (value.is_structured()) return value.is_object() ? "a record" : "a list";
  return value.dump();
}

// The JSON reader's message, as long as a log line should be: a token it quotes can be the whole text.
std::string Bounded(std::string_view message) {
  constexpr std::size_t kMost = 160;
  if (message.size() <= kMost) return std::string(message);
  return std::string(message.substr(0, kMost)) + "...";
}

}  // namespace

std::string SavedLevel::ToText() const { return nlohmann::json(*this).dump(); }

bool SavedLevel::IsWon() const {
  return Spawn.empty() && !Board.empty() && Completed > 0;
}

SavedLevelRead ReadSavedLevel(std::string_view text) {
  SavedLevelRead read;
  const auto refuse = [&](std::string problem) {
    read.problem = fmt::format("{}; it begins {}", problem, engine::quotedPrefix(text));
    return read;
  };
  if (text.size() > SavedLevel::MaxBytes)
    return refuse(fmt::format("it is {} bytes, more than the {} a saved level may have", text.size(),
                              SavedLevel::MaxBytes));
  NestingCheck nesting(SavedLevel::MaxNesting);
  if (!nlohmann::json::sax_parse(text, &nesting)) {
    if (nesting.tooDeep())
      return refuse(fmt::format("it nests deeper than {} levels, and a saved level nests 4", SavedLevel::MaxNesting));
    return refuse(fmt::format("it is not JSON ({})", Bounded(nesting.error())));
  }
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(text);
  } catch (const std::exception& e) {
    return refuse(fmt::format("it is not JSON ({})", Bounded(e.what())));
  }
  if (!json.is_object()) return refuse(fmt::format("it is {}, not a record", json.type_name()));
  // Another version's record may mean other things by the same keys.
  if (const auto version = json.find("Version"); version == json.end() || !version->is_number_integer() ||
                                                 version->get<long long>() != SavedLevel::CurrentVersion) {
    return refuse(fmt::format("it is not of version {} of the record (its Version is {})", SavedLevel::CurrentVersion,
                              version == json.end() ? "missing" : Described(*version)));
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
    read.problem = Bounded(e.what());
  }
  return read;
}

}  // namespace tq::vorn::game
