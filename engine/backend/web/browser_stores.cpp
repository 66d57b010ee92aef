/*
 * Keeps integers, texts and an ordered event log as prefixed keys in a TextStorage, and carries on
 * in memory when that storage refuses a write. In both stores storage_ is what reads and writes
 * use; page_ is null until the fallback, then holds the original storage until writeBack succeeds.
 * Writes made during the fallback first try to return to it. The two stores meet in a fallback
 * group, which commit and append tell about a refused write.
 */
#include "engine/backend/web/browser_stores.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr std::size_t kSequenceDigits = 10;

// The integer a stored text is, written as the store writes it ("-12"); nothing for anything else.
std::optional<int> integerIn(std::string_view text) {
  // Parsed wider than int so that 2147483648 is read and then turned down by the range check, not
  // wrapped.
  long long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check turns down trailing text such as "12a".
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
  // "007" and "-0" are someone else's writing: only the store's own form is trusted.
  if (std::to_string(value) != text) return std::nullopt;
  return static_cast<int>(value);
}

std::string shown(std::string_view text) {
  if (text.size() > 40) return fmt::format("the text '{}...'", text.substr(0, 40));
  return fmt::format("the text '{}'", text);
}

// The sequence number an entry key carries after the prefix; nothing when it carries none.
std::optional<long long> sequenceOf(std::string_view key, std::string_view prefix) {
  // The key must start with the prefix: substr throws when the key is shorter. After the prefix,
  // "0000000042" gives 42, while "42" fails the length check.
  const std::string_view digits = key.substr(prefix.size());
  if (digits.size() != kSequenceDigits) return std::nullopt;
  long long seq = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), seq);
  // A minus sign can fill one of the ten places: "-000000042" parses as -42 and is turned down
  // here.
  if (ec != std::errc() || end != digits.data() + digits.size() || seq < 0) return std::nullopt;
  return seq;
}

}  // namespace

// "save/progress.json" gives "save.progress.", and a bare "progress.json" gives "progress.". The
// extension is dropped, so files differing only in it share a prefix.
std::string storagePrefixFor(const std::filesystem::path& file) {
  const std::string folder = file.parent_path().filename().string();
  return (folder.empty() ? std::string() : folder + ".") + file.stem().string() + ".";
}

// "save.progress." becomes "save.progress-text.". Dropping the final dot keeps text keys from
// starting with the integer prefix, so a listing of one kind does not take in the other.
std::string BrowserKeyValueStore::textPrefixOf(const std::string& prefix) {
  return (!prefix.empty() && prefix.back() == '.' ? prefix.substr(0, prefix.size() - 1) : prefix) + "-text.";
}

// textPrefix_ is built from the member prefix_, not from the moved-from parameter, so prefix_ has
// to be declared first in the class.
BrowserKeyValueStore::BrowserKeyValueStore(std::shared_ptr<TextStorage> storage, std::string prefix)
    : storage_(std::move(storage)), prefix_(std::move(prefix)), textPrefix_(textPrefixOf(prefix_)) {}

std::optional<int> BrowserKeyValueStore::lookup(std::string_view key) const {
  const std::optional<std::string> text = storage_->get(prefix_ + std::string(key));
  if (!text) return std::nullopt;
  if (std::optional<int> value = integerIn(*text)) return value;
  // emplace succeeds once per key, so a bad value that is looked up often is logged a single time.
  if (reportedValues_.emplace(key).second)
    log::error(fmt::format("the store in {} holds {} under '{}{}', which is not a 32-bit integer; the key counts as "
                           "absent and its default is used",
                           storage_->name(), shown(*text), prefix_, key));
  return std::nullopt;
}

void BrowserKeyValueStore::keepInMemory() {
  // A second call must not get through: it would put the memory copy in page_ and lose hold of the
  // real storage.
  if (page_) return;
  auto memory = std::make_shared<MemoryTextStorage>();
  // Both copies read storage_, so they come before it is moved into page_.
  memory->copyFrom(*storage_, prefix_);
  memory->copyFrom(*storage_, textPrefix_);
  page_ = std::move(storage_);
  storage_ = std::move(memory);
}

bool BrowserKeyValueStore::writeBack() {
  if (!page_) return true;
  // The page's storage ends as memory has it: what memory lost is removed, the rest set. The
  // integers go first: they are small, and the player's level is among them.
  for (const std::string* prefix : {&prefix_, &textPrefix_}) {
    // With a=0 and b=2 in the page and only a=1 in memory, b is removed here and a is set to 1
    // below. A failure leaves page_ set and memory in use, so the next attempt can start over from
    // the full memory copy.
    for (const std::string& key : page_->keys(*prefix))
      if (!storage_->get(key) && !page_->remove(key)) return false;
    for (const std::string& key : storage_->keys(*prefix))
      if (!page_->set(key, storage_->get(key).value_or(""))) return false;
  }
  storage_ = std::move(page_);
  page_.reset();
  return true;
}

// An absent value means removal, while an empty text is stored as such. The name carries its
// prefix already; what only serves the messages.
void BrowserKeyValueStore::commit(const std::string& name, std::optional<std::string_view> value, const std::string& what) {
  // The outcome is not needed here: write goes to storage_, whichever storage that is after the
  // attempt.
  if (fallbackGroup().inMemory()) fallbackGroup().tryWriteBack();
  // Looks up storage_ at each call, so the second call below follows a switch made in between.
  const auto write = [&] { return value ? storage_->set(name, *value) : storage_->remove(name); };
  if (write()) return;
  // page_ is set only during the fallback, so the refusal came from memory and there is nothing
  // further to fall back to.
  if (page_) {
    log::error(fmt::format("the store could not write {} even in memory", what));
    return;
  }
  // The storage took its last write: the run goes on in memory from everything it held, and the
  // player's progress keeps moving forward instead of replaying the same level.
  log::error(fmt::format("the store could not write {} to {} (its quota may be full, or storage is off); "
                         "progress is kept in memory from now on, with the analytics log, and saved again when the "
                         "storage takes it",
                         what, storage_->name()));
  fallbackGroup().fellBack();
  write();
}

void BrowserKeyValueStore::setInt(std::string_view key, int value) {
  // std::to_string writes exactly the form that integerIn accepts on reading.
  commit(prefix_ + std::string(key), std::to_string(value), fmt::format("'{}' = {}", key, value));
}

std::optional<std::string> BrowserKeyValueStore::getText(std::string_view key) const {
  return storage_->get(textPrefix_ + std::string(key));
}

void BrowserKeyValueStore::setText(std::string_view key, std::string_view value) {
  // Turned down before commit, so a text already stored under the key stays and no fallback is
  // started.
  if (value.find('\0') != std::string_view::npos) {
    log::error(fmt::format("the text '{}' ({} bytes) holds a NUL character, which the browser's storage cannot keep; "
                           "it is not stored",
                           key, value.size()));
    return;
  }
  commit(textPrefix_ + std::string(key), value, fmt::format("the text '{}' ({} bytes)", key, value.size()));
}

void BrowserKeyValueStore::eraseText(std::string_view key) {
  commit(textPrefix_ + std::string(key), std::nullopt, "the removal of the text '" + std::string(key) + "'");
}

BrowserAnalyticsStore::BrowserAnalyticsStore(std::shared_ptr<TextStorage> storage, std::string prefix)
    : storage_(std::move(storage)), prefix_(std::move(prefix)) {
  // Numbering goes on after the highest entry and leaves gaps unfilled: entries 3 and 7 make next_
  // 8. Keys without a valid number are passed over.
  for (const std::string& key : storage_->keys(prefix_))
    if (const std::optional<long long> seq = sequenceOf(key, prefix_)) next_ = std::max(next_, *seq + 1);
}

void BrowserAnalyticsStore::keepInMemory() {
  // As in the key-value store, a repeated call would overwrite the hold on the real storage.
  if (page_) return;
  auto memory = std::make_shared<MemoryTextStorage>();
  memory->copyFrom(*storage_, prefix_);
  page_ = std::move(storage_);
  storage_ = std::move(memory);
}

bool BrowserAnalyticsStore::writeBack() {
  if (!page_) return true;
  // Entries are only ever added: what memory holds beyond the page's storage goes there.
  for (const std::string& key : storage_->keys(prefix_))
    if (!page_->get(key) && !page_->set(key, storage_->get(key).value_or(""))) return false;
  storage_ = std::move(page_);
  page_.reset();
  return true;
}

// True means the entry is in storage_, which may be memory only. next_ moves on only after a
// successful set, so a failed write uses up no number.
bool BrowserAnalyticsStore::append(const ProgressionEvent& event) {
  if (next_ > LastSequence) {
    // The next entry's key would carry eleven digits, which no reader takes for an entry: written,
    // it would be written again under the same key after the next start.
    if (lost_.count())
      log::error(fmt::format("the analytics event {} '{}' is lost: the analytics log's sequence of event numbers is "
                             "used up (its last entry is {}{}); later events are lost too (counted, and the count "
                             "logged at the end)",
                             toString(event.status), event.id, prefix_, LastSequence));
    return false;
  }
  // Tried before the new entry is written, so that earlier entries held in memory go back first.
  // Without a group the store looks after its own return, and writeBack does nothing when there
  // was no fallback.
  if (FallbackGroup* g = group(); g && g->inMemory()) g->tryWriteBack();
  else if (!g) writeBack();
  const nlohmann::json entry{{"status", std::string(toString(event.status))},
                             {"id", event.id},
                             {"wallTime", event.wallTime},
                             {"realtime", event.realtime}};
  // Padding with zeros gives the ten digits sequenceOf demands: 42 is written as 0000000042.
  const std::string key = fmt::format("{}{:0{}}", prefix_, next_, kSequenceDigits);
  if (storage_->set(key, entry.dump())) {
    ++next_;
    return true;
  }
  if (page_) {
    log::error(fmt::format("the analytics event {} '{}' is lost: it could not be kept in memory either",
                           toString(event.status), event.id));
    return false;
  }
  log::error(fmt::format("the analytics event {} '{}' could not be written to {} (its quota may be full, or storage "
                         "is off); events are kept in memory from now on, with the store's progress, and saved again "
                         "when the storage takes them",
                         toString(event.status), event.id, storage_->name()));
  // Comes after the message, which has to name the storage that refused the write and not the
  // memory copy.
  if (FallbackGroup* g = group()) g->fellBack();
  else keepInMemory();
  if (!storage_->set(key, entry.dump())) return false;
  ++next_;
  return true;
}

std::vector<ProgressionEvent> BrowserAnalyticsStore::events() const {
  std::vector<std::pair<long long, std::string>> entries;
  for (const std::string& key : storage_->keys(prefix_)) {
    const std::optional<long long> seq = sequenceOf(key, prefix_);
    if (!seq) {
      log::error("the analytics log in " + storage_->name() + " holds '" + key + "', which is no event entry; it is left out");
      continue;
    }
    entries.emplace_back(*seq, key);
  }
  // Sorted by number, so the result does not depend on the order in which the storage lists its
  // keys.
  std::sort(entries.begin(), entries.end());
  std::vector<ProgressionEvent> out;
  for (const auto& [seq, key] : entries) {
    const std::optional<std::string> text = storage_->get(key);
    // With exceptions off, broken or empty text gives a discarded value, which is not an object
    // and so fails the checks below.
    const nlohmann::json entry = nlohmann::json::parse(text.value_or(""), nullptr, false);
    ProgressionEvent event;
    const auto field = [&entry](const char* name, nlohmann::json::value_t type) {
      // contains has to come before the lookup: operator[] on a const object requires the key to
      // exist.
      return entry.is_object() && entry.contains(name) && entry[name].type() == type;
    };
    // The checks stop at the first failure, so the status is parsed only once it is known to be a
    // string. The realtime may be a whole number or a fraction.
    const bool readable = field("status", nlohmann::json::value_t::string) && field("id", nlohmann::json::value_t::string) &&
                          field("wallTime", nlohmann::json::value_t::string) && entry.contains("realtime") &&
                          entry["realtime"].is_number() &&
                          parseProgressionStatus(entry["status"].get<std::string>(), event.status);
    if (!readable) {
      log::error(fmt::format("the analytics log in {} has an entry '{}' that is not an event ({}); it is left out",
                             storage_->name(), key, shown(text.value_or(""))));
      continue;
    }
    event.id = entry["id"].get<std::string>();
    event.wallTime = entry["wallTime"].get<std::string>();
    event.realtime = entry["realtime"].get<double>();
    out.push_back(std::move(event));
  }
  return out;
}

}  // namespace engine
