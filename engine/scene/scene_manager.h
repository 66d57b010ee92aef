#pragma once
// Scenes registered by build index. A load is carried out at the end of the frame it was asked in:
// the old scene's objects go (but those kept on scene change), the new one is built, its components'
// creation steps run at once and their first-frame steps before its first frame.

#include <functional>
#include <map>
#include <string>

namespace engine {

class Engine;
class Scene;

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  explicit SceneManager(Engine& engine) : engine_(engine) {}

  void add(int buildIndex, std::string name, Builder build);
  bool has(int buildIndex) const { return scenes_.count(buildIndex) != 0; }

  // Asks for a load at the end of this frame; the last request of a frame wins. An index that was
  // never registered is logged as an error and nothing is loaded.
  void load(int buildIndex);
  bool loadPending() const { return pending_ >= 0; }
  // The scene loaded last: its build index (-1 before any) and name.
  int activeIndex() const { return active_; }
  const std::string& activeName() const;

  // Carries out a pending load (the engine calls it at the end of the frame).
  void applyPendingLoad();

 private:
  struct Entry {
    std::string name;
    Builder build;
  };
  Engine& engine_;
  std::map<int, Entry> scenes_;
  int pending_ = -1;
  int active_ = -1;
};

}  // namespace engine
