/*
 * Reads the page's JSON list in one pass, passing well-formed entries on and gathering a complaint
 * for each of the others.
 */
#include "engine/backend/web/incoming_list.h"

#include <nlohmann/json.hpp>

namespace engine {

std::string expectIncomingFiles(IncomingFiles& incoming, std::string_view json) {
  // With exceptions off, unparsable text yields a discarded value, which the array test below
  // turns away too.
  const nlohmann::json list = nlohmann::json::parse(json, nullptr, false);
  if (!list.is_array()) return "the page's list of files to come is not a JSON array";
  std::string problems;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& entry = list[i];
    const auto whole = [&](std::size_t k) {
      return entry[k].is_number_unsigned() && entry[k].get<std::uint64_t>() <= (std::uint64_t{1} << 40);
    };
    // The size test must precede whole(), which indexes the entry. The 1 << 20 limit keeps
    // get<int>() in range; -1 and 2.5 fail as not unsigned.
    if (!entry.is_array() || entry.size() != 4 || !entry[0].is_string() || entry[0].get<std::string>().empty() ||
        !whole(1) || !whole(2) || !whole(3) || entry[2].get<std::uint64_t>() > 1u << 20 ||
        entry[3].get<std::uint64_t>() > 1u << 20) {
      problems += (problems.empty() ? "" : "; ") + ("entry " + std::to_string(i) + " is not [path, bytes, width, height]");
      continue;
    }
    incoming.expect(entry[0].get<std::string>(), {entry[1].get<std::uintmax_t>(), entry[2].get<int>(), entry[3].get<int>()});
  }
  return problems;
}

}  // namespace engine
