/*
 * Moves a set of members between file and memory as one: a failed write sends them all to memory,
 * and a later attempt brings them back only if each succeeds.
 */
#include "engine/store/fallback_group.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/log.h"

namespace engine {

void FallbackGroup::join(Member& member) {
  members_.push_back(&member);
  if (inMemory_) member.keepInMemory();
}

void FallbackGroup::leave(Member& member) { std::erase(members_, &member); }

void FallbackGroup::fellBack() {
  inMemory_ = true;
  // The loop walks a copy, so a member joining or leaving during a call cannot invalidate it.
  for (Member* member : std::vector<Member*>(members_)) member->keepInMemory();
}

bool FallbackGroup::tryWriteBack() {
  if (!inMemory_) return true;
  // A member writing back writes through its own commit, which would ask again.
  if (writingBack_) return false;
  writingBack_ = true;
  std::vector<Member*> written;
  bool all = true;
  for (Member* member : std::vector<Member*>(members_)) {
    if (!member->writeBack()) {
      all = false;
      break;
    }
    written.push_back(member);
  }
  // With two members, if the second refuses, `written` holds just the first, which returns to
  // memory; the second never left it.
  if (!all)
    for (Member* member : written) member->keepInMemory();
  writingBack_ = false;
  if (!all) return false;
  inMemory_ = false;
  std::string names;
  for (const Member* member : members_) names += (names.empty() ? "" : " and ") + member->fallbackName();
  log::info(fmt::format("{} can be written again: everything of this run is saved in {}", names,
                        members_.size() == 1 ? "it" : "them"));
  return true;
}

}  // namespace engine
