#pragma once
// A small board for the drag tests: the real board manager and drag manager on a mediator with a
// recording parent, minimal slot and piece templates, a picture that makes a board of the asked size,
// the level written to a data folder of the test's own, and a camera the board frames (looking down
// at 60 degrees, orthographic). Fingers reach the pieces through the headless backend, as a player's.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_rig.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/input/finger_selectable.h"
#include "engine/input/input.h"
#include "engine/input/touch_input.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/meshes.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/object_template.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/spline/spline_follower.h"
#include "engine/spline/spline_path.h"
#include "framework/core/BaseManager.h"
#include "framework/core/BaseMediator.h"
#include "framework/core/ClassName.h"
#include "game/board/DragLevelManager.h"
#include "game/board/Piece.h"
#include "game/board/Slot.h"
#include "game/drag/DragManager.h"
#include "game/drag/DragTutorial.h"
#include "game/drag/OrganizingDragTranslateAlong.h"
#include "game/flow/GameEvents.h"
#include "game/model/GameModel.h"
#include "tests/support/test_engine.h"

namespace drag_testing {

using tq::vorn::framework::core::BaseEventArgs;
using tq::vorn::framework::core::BaseManager;
using namespace tq::vorn::game;

// Parent of both board-level managers and a member of their mediator: records what reaches it.
class SpyManager final : public BaseManager {
 public:
  void Receive(const BaseEventArgs& e) override {
    events.push_back(tq::vorn::framework::core::ClassNameOf(e));
    if (const auto* pc = dynamic_cast<const EventPieceComplete*>(&e)) shakeTimes.push_back(pc->shakeTime);
  }
  std::vector<std::string> events;
  std::vector<float> shakeTimes;
};

// `effects` gets the name of every particle effect a slot shows, in order; the effects remove
// themselves at once.
inline engine::ObjectTemplate SlotTemplate(std::shared_ptr<std::vector<std::string>> effects) {
  return engine::ObjectTemplate("Slot", [effects](engine::SceneObject& root) {
    root.setLayer(DragManager::kSlotLayer);
    auto& collider = root.addComponent<engine::BoxCollider>();
    collider.size = {1.0f, 0.1f, 1.0f};
    collider.center = {0.5f, -0.05f, 0.5f};
    auto& tile = root.addComponent<engine::MeshRenderer>(engine::meshes::tile());
    auto& slot = root.addComponent<Slot>();
    slot._collider = &collider;
    slot._meshRenderer = &tile;
    slot._neonPlaneTemplate = engine::ObjectTemplate("NeonPlane", [](engine::SceneObject&) {});
    const auto effect = [effects](const char* name) {
      return engine::ObjectTemplate(name, [effects, name](engine::SceneObject& o) {
        effects->push_back(name);
        o.destroy();
      });
    };
    slot._neonPlaneParticlesTemplate = effect("Particles");
    slot._neonPlaneParticlesTemplateEnd = effect("ParticlesEnd");
  });
}

inline engine::ObjectTemplate PieceTemplate() {
  return engine::ObjectTemplate("Piece", [](engine::SceneObject& root) {
    root.addComponent<engine::FingerSelectable>();
    auto& collider = root.addComponent<engine::BoxCollider>();
    collider.center = {0.5f, 0.5f, 0.5f};
    auto& follower = root.addComponent<OrganizingDragTranslateAlong>();
    follower.screenDepth.mode = engine::ScreenDepth::Mode::HeightIntersection;
    follower.screenDepth.distance = 0.0f;
    auto& piece = root.addComponent<Piece>();
    engine::SceneObject& holder = root.scene().createObject("Holder", &root.transform());
    piece._piecesParent = &holder;
    for (int type = 1; type <= 9; ++type) {
      engine::SceneObject& model = root.scene().createObject("Model" + std::to_string(type), &holder.transform());
      model.addComponent<engine::MeshRenderer>(engine::meshes::ringSegment(type));
      piece._pieces.emplace_back(model);
    }
  });
}

struct Options {
  int interiorColumns = 3;
  int interiorRows = 3;
  int tutorial = 1;
  int haptic = 1;
};

class DragFixture {
 public:
  DragFixture(const WrapperLevelData& level, Options options = {})
      : dir_(MakeDataFolder(level)), te_(std::make_unique<testing_support::TestEngine>(dir_)) {
    engine::Scene& scene = te_->scene();
    model = std::make_shared<GameModel>(te_->engine);
    model->Tutorial(options.tutorial);
    model->Haptic(options.haptic);
    model->Sound(0);

    engine::SceneObject& cameraObject = scene.createObject("Main Camera");
    camera = &cameraObject.addComponent<engine::Camera>();
    camera->projection = engine::Camera::Projection::Orthographic;
    camera->setMain(true);
    cameraObject.addComponent<engine::CameraRig>();
    auto& virtualCamera = scene.createObject("Virtual Camera").addComponent<engine::VirtualCamera>();

    touchInput = &scene.createObject("Touch Input").addComponent<engine::TouchInput>();
    spy = &scene.createObject("Spy").addComponent<SpyManager>();

    engine::SceneObject& boardObject = scene.createObject("Board");
    boardObject.setActive(false);
    board = &boardObject.addComponent<DragLevelManager>();
    board->_slotTemplate = SlotTemplate(effects);
    board->SpawnSlotTemplate = SlotTemplate(effects);
    board->_pieceTemplate = PieceTemplate();
    const auto cube = [](engine::SceneObject& root) {
      root.addComponent<engine::MeshRenderer>(engine::meshes::cube());
    };
    board->_defaultCubeTemplate = engine::ObjectTemplate("Cube", cube);
    board->_dummyCubeTemplate = engine::ObjectTemplate("Filler", cube);
    board->_virtualCamera = &virtualCamera;
    // A few stacks on a small board show the drag and drop; the tests do not play to a win.
    board->_buildUnwinnableLevels = true;
    const auto picture = engine::Texture::solid("Picture", engine::Color::white(), (options.interiorColumns + 2) * 128,
                                                (options.interiorRows + 2) * 128);
    board->_sprites = {engine::Sprite::fromTexture(picture)};
    board->_dummysprites = {
        engine::Sprite::fromTexture(engine::Texture::solid("Filler", engine::Color::white(), 128, 128))};

    engine::SceneObject& dragObject = scene.createObject("Drag");
    dragObject.setActive(false);
    drag = &dragObject.addComponent<DragManager>();
    drag->audioSource = &dragObject.addComponent<engine::AudioSource>();
    drag->pop1Sound = {"Pop1", "Sounds/Pop1.wav"};
    drag->pop2Sound = {"Pop2", "Sounds/Pop2.wav"};
    drag->dragLevelManager = board;
    drag->_touchInput = touchInput;
    tutorial = &dragObject.addComponent<DragTutorial>();
    tutorial->dragManager = drag;

    engine::SceneObject& handObject = scene.createObject("Hand");
    handObject.setActive(false);
    hand = &handObject.addComponent<engine::SpriteRenderer>();
    drag->tut_Hand = hand;
    drag->tut_Hand_Up = engine::Sprite::fromTexture(engine::Texture::solid("HandUp", engine::Color::white(), 4, 4));
    drag->tut_Hand_Down = engine::Sprite::fromTexture(engine::Texture::solid("HandDown", engine::Color::white(), 4, 4));
    hint = &scene.createObject("Hint");
    hint->setActive(false);
    hint2 = &scene.createObject("Hint2");
    hint2->setActive(false);
    drag->TutorialImage = hint;
    drag->TutorialImage2 = hint2;
    // The demonstration path runs from the first spawn slot to the first interior cell.
    auto& path = scene.createObject("Path").addComponent<engine::SplinePath>();
    path.setPoints({{1.0f, 0.0f, -1.0f}, {1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 1.0f}});
    follower = &scene.createObject("Follower").addComponent<engine::SplineFollower>();
    follower->setPath(&path);
    drag->_splineController = follower;

    // The game manager's wiring, with the spy as the parent and a third member of the group.
    auto mediator = std::make_shared<tq::vorn::framework::core::BaseMediator>();
    board->InjectModel(model);
    drag->InjectModel(model);
    board->InjectManager(spy);
    drag->InjectManager(spy);
    board->InjectMediator(mediator);
    drag->InjectMediator(mediator);
    spy->InjectMediator(mediator);
    dragObject.setActive(true);
    boardObject.setActive(true);
  }

  ~DragFixture() {
    te_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  engine::Engine& engine() { return te_->engine; }
  engine::HeadlessBackend& backend() { return te_->backend; }
  void frames(int n) { te_->frames(n); }
  void frame() { te_->frame(); }
  double time() const { return te_->engine.time().time(); }

  // The first frame builds the level; the dealt stacks pop in over 0.3 s.
  void start() { frames(30); }

  Piece* stack(std::size_t i) const {
    return i < board->_parentPiecesTutorial.size() ? board->_parentPiecesTutorial[i].get() : nullptr;
  }
  Slot* cell(int target) const { return board->SlotOfTarget(target).get(); }
  Slot* spawn(std::size_t k) const { return k < board->_SpawnSlots.size() ? board->_SpawnSlots[k].get() : nullptr; }

  glm::vec2 screenOf(const glm::vec3& world) const { return glm::vec2(camera->worldToScreenPoint(world)); }
  // Where a finger presses to take the piece: the middle of its box.
  glm::vec2 grip(const Piece& piece) const { return screenOf(piece.transform().position() + glm::vec3(0.5f)); }

  // Presses on the piece, drags it so that its corner arrives at `to`, and lets go; runs the frames.
  void dragTo(Piece& piece, const glm::vec3& to, int frames = 10) {
    const glm::vec2 from = grip(piece);
    const glm::vec2 delta = screenOf(to) - screenOf(piece.transform().position());
    backend().play(engine::FingerScript().down(from).dragTo(from + delta, frames).up());
    this->frames(frames + 2);
  }
  // Drags and waits until the flight, the landing and its movements are over.
  void dropOn(Piece& piece, const glm::vec3& to) {
    dragTo(piece, to);
    frames(90);
  }

  std::shared_ptr<GameModel> model;
  // The particle effects the slots have shown, by template name.
  std::shared_ptr<std::vector<std::string>> effects = std::make_shared<std::vector<std::string>>();
  engine::Camera* camera = nullptr;
  engine::TouchInput* touchInput = nullptr;
  SpyManager* spy = nullptr;
  DragLevelManager* board = nullptr;
  DragManager* drag = nullptr;
  DragTutorial* tutorial = nullptr;
  engine::SpriteRenderer* hand = nullptr;
  engine::SceneObject* hint = nullptr;
  engine::SceneObject* hint2 = nullptr;
  engine::SplineFollower* follower = nullptr;

 private:
  static std::filesystem::path MakeDataFolder(const WrapperLevelData& level) {
    static std::atomic<int> counter{0};
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("picstack_drag_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(dir / "LevelDatas");
    std::ofstream(dir / "LevelDatas" / "LevelData_0000.json") << nlohmann::json(level).dump();
    return dir;
  }

  std::filesystem::path dir_;
  std::unique_ptr<testing_support::TestEngine> te_;
};

// The pieces of a stack, parent first.
inline std::vector<Piece*> StackOf(Piece& parent) {
  std::vector<Piece*> out{&parent};
  for (const auto& p : parent.ContainPiece) out.push_back(p.get());
  return out;
}

inline float HolderHeight(const Piece& piece) {
  return piece._piecesParent ? piece._piecesParent->transform().localPosition().y : -1.0f;
}

inline std::vector<int> TypesOf(const std::vector<engine::Ref<Piece>>& pieces) {
  std::vector<int> out;
  for (const auto& p : pieces) out.push_back(p ? static_cast<int>(p->segmentType) : -1);
  return out;
}

}  // namespace drag_testing
