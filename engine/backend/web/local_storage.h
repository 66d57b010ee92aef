#pragma once
// LocalStorage: the page's window.localStorage as a TextStorage. The browser keeps it for the page's
// origin across reloads and restarts; a write is in it when set returns.

#include <memory>
#include <string>

#include "engine/backend/web/text_storage.h"

namespace engine {

class LocalStorage final : public TextStorage {
 public:
  // The page's storage; null, with the browser's reason in `why`, when the page may keep none
  // (storage switched off, a sandboxed frame).
  static std::shared_ptr<LocalStorage> open(std::string* why);

  std::optional<std::string> get(std::string_view key) const override;
  bool set(std::string_view key, std::string_view value) override;
  bool remove(std::string_view key) override;
  std::vector<std::string> keys(std::string_view prefix) const override;
  std::string name() const override { return "the browser's storage"; }
};

}  // namespace engine
