// Fuzzes the reader of the saved level in progress, which the game reads at every start: whatever
// text the store holds (an attack, a broken disk), the read must end in bounded time and stack with a
// record or a short problem, and a record that comes back must write a text that reads back the same.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "game/board/SavedLevel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const tq::vorn::game::SavedLevelRead read = tq::vorn::game::ReadSavedLevel(text);
  if (!read.level) {
    if (read.problem.empty()) fuzz::fail("ReadSavedLevel refused a text without saying why");
    // The warning quotes the problem: it must stay a line, whatever the text.
    if (read.problem.size() > 512) fuzz::fail("ReadSavedLevel gave a problem longer than a log line");
    return 0;
  }
  const std::string again = read.level->ToText();
  const tq::vorn::game::SavedLevelRead reread = tq::vorn::game::ReadSavedLevel(again);
  if (!reread.level || reread.level->ToText() != again) fuzz::fail("a saved level read back does not write the same text");
  return 0;
}
