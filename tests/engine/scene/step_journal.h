#pragma once
// A component that writes each of its steps into a shared journal ("name.step"), so a test can read
// the exact order the scene ran them in.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace scene_test {

using Journal = std::vector<std::string>;

class Recorder : public engine::Component {
 public:
  Recorder(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}

  // Runs inside the named step, after it is written down (a test's hook into the frame).
  std::function<void()> onCreateHook, onStartHook, onUpdateHook, onDestroyHook;

 protected:
  void onCreate() override { step("create", onCreateHook); }
  void onEnable() override { step("enable", nullptr); }
  void onStart() override { step("start", onStartHook); }
  void onUpdate() override { step("update", onUpdateHook); }
  void onDisable() override { step("disable", nullptr); }
  void onDestroy() override { step("destroy", onDestroyHook); }

 private:
  void step(const char* what, const std::function<void()>& hook) {
    journal_.push_back(name_ + "." + what);
    if (hook) hook();
  }
  Journal& journal_;
  std::string name_;
};

// The entries of the journal that belong to one name, in order.
inline Journal stepsOf(const Journal& journal, const std::string& name) {
  Journal out;
  for (const std::string& entry : journal)
    if (entry.compare(0, name.size() + 1, name + ".") == 0) out.push_back(entry.substr(name.size() + 1));
  return out;
}

}  // namespace scene_test
