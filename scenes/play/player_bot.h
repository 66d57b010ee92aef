#pragma once
// PlayerBot: plays the game scene the way a person does, through fingers only. Each frame it reads
// the board (the stacks dealt on the spawn slots, the board slots they belong to) and drives one
// finger: down on a stack, a drag across the screen to the cell that takes it, up, then it waits
// until the stack has landed and the next one is dealt. When the win screen offers the next-level
// button it taps it. It never calls the board or drag managers; it only reads them.
//
// It queues its pointer events with Engine::queuePointer, so it drives headless and windowed runs
// alike. Call tick() once before every engine frame:
//
//   scenes::PlayerBot bot(engine);
//   while (bot.levelsWon() < 3) { bot.tick(); engine.runFrame(); }

#include <deque>
#include <string>
#include <vector>

#include "engine/backend/backend.h"
#include "engine/scene/ref.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace tq::vorn::game {
class DragLevelManager;
class DragManager;
class Piece;
class Slot;
}  // namespace tq::vorn::game

namespace scenes {

// The name the win screen's next-level button carries in the scene.
inline constexpr const char* kNextLevelButtonName = "NextLevelButton";

struct PlayerBotSettings {
  int finger = 0;                 // the finger index the bot presses with
  int dragFrames = 6;             // frames of movement between the press and the release
  // A drop still in flight, or no stack to place, for this many frames stops the bot for the level.
  int settleTimeoutFrames = 600;
  bool tapNextLevel = true;       // tap the win screen's next-level button when it shows
};

// One level as the bot played it.
struct LevelReport {
  int level = -1;         // the stored level number
  std::string picture;    // for a level made from the player's picture: what names it ("your picture 'cat.jpg'")
  int drops = 0;          // stacks the bot dragged and let go over a slot that takes them
  long long frames = 0;   // frames from the level's start to its win (or until now)
  bool won = false;
};

class PlayerBot {
 public:
  explicit PlayerBot(engine::Engine& engine, PlayerBotSettings settings = {});

  // Reads the scene and queues this frame's pointer events; call it before each engine frame.
  void tick();

  // Every level seen so far, the current one last.
  const std::vector<LevelReport>& reports() const { return reports_; }
  int levelsWon() const;
  // Set when the bot found no way on (a drop that never settled, no stack it can place); it keeps
  // ticking, but does nothing more until the next level.
  const std::string& problem() const { return problem_; }

  // Ticks and runs frames until `levels` levels are won or maxFrames frames have run; true when won.
  bool play(int levels, long long maxFrames);

 private:
  enum class State { Choosing, Dragging, Settling, Won, Stuck };

  bool findManagers();
  void beginLevelIfNew();
  void choose();
  void settle();
  void tapNextLevel();
  void queueDrag(glm::vec2 from, glm::vec2 to);
  void fail(std::string problem);
  bool levelWon() const;
  bool settled() const;

  engine::Engine& engine_;
  PlayerBotSettings settings_;
  engine::Ref<tq::vorn::game::DragLevelManager> board_;
  engine::Ref<tq::vorn::game::DragManager> drag_;
  State state_ = State::Choosing;
  std::deque<std::vector<engine::PointerEvent>> script_;  // front: this frame's events
  int settleFrames_ = 0;
  int idleFrames_ = 0;  // frames of choosing with input on and nothing to place
  int nextLevelTapFrame_ = -1;
  const void* levelIdentity_ = nullptr;
  std::vector<LevelReport> reports_;
  std::string problem_;
};

}  // namespace scenes
