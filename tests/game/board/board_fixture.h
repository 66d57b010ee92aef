#pragma once
// A small board world for the board's tests: a headless engine, a temp data folder with level and
// camera files, a GameModel over the in-memory store, and a DragLevelManager with minimal code
// templates (pieces with nine textured models, slots on layer 8, cubes, neon plane, particles),
// in-memory pictures, a virtual camera and two recording managers (parent and board sibling).

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <unistd.h>

#include "engine/audio/audio_source.h"
#include "engine/camera/camera.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/input/finger_selectable.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/meshes.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"
#include "engine/sdk/analytics.h"
#include "engine/time/time.h"
#include "engine/tween/tween_runner.h"
#include "framework/core/BaseMediator.h"
#include "framework/core/ClassName.h"
#include "game/board/DragLevelManager.h"
#include "game/board/Piece.h"
#include "game/board/Slot.h"
#include "game/drag/OrganizingDragTranslateAlong.h"
#include "game/flow/GameEvents.h"
#include "game/model/GameModel.h"
#include "tests/support/test_engine.h"

namespace board_test {

using namespace tq::vorn::game;
using tq::vorn::framework::core::BaseEventArgs;
using tq::vorn::framework::core::BaseManager;
namespace fs = std::filesystem;

// Writes "<tag>:<event class>" for every event it receives, followed by " <probe>" when a probe is
// set: what the test wants to know of the world at the moment each event arrives.
class RecordingManager final : public BaseManager {
 public:
  std::string tag;
  std::vector<std::string>* journal = nullptr;
  std::function<std::string()> probe;
  void Receive(const BaseEventArgs& e) override {
    if (journal)
      journal->push_back(tag + ":" + tq::vorn::framework::core::ClassNameOf(e) + (probe ? " " + probe() : ""));
  }
};

// A temp data folder that goes away with the test.
struct TempDataFolder {
  TempDataFolder() {
    static std::atomic<int> counter{0};
    path = fs::temp_directory_path() /
           ("picstack_board_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    fs::create_directories(path / "LevelDatas");
  }
  ~TempDataFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  void write(const std::string& relative, const std::string& text) const {
    std::ofstream(path / relative) << text;
  }
  // The file of that number, named as the game's files are (LevelData_0007.json).
  void level(int file, const std::string& json) const {
    write(fmt::format("LevelDatas/LevelData_{:04d}.json", file), json);
  }
  fs::path path;
};

inline std::shared_ptr<engine::Sprite> picture(const std::string& name, int w, int h) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 200);
  return engine::Sprite::fromTexture(std::make_shared<engine::Texture>(name, w, h, std::move(pixels)));
}

// A camera file with an entry for 5 x 6 (rows 6, columns 5) only, turned about all three axes.
inline const char* kCameraFile =
    R"({"CameraDatas": [{"RowCount": 6, "ColumnCount": 5, "OSize": 4.5, "Position": [2.5, 17.0, -7.5],
                         "Rotation": [60.0, 10.0, 5.0]}]})";

struct BoardWorld {
  // Pictures by Type: 0 is 640 x 768 (5 x 6), 1 is 700 x 800 (also 5 x 6), 2 is 384 x 384 (3 x 3),
  // 3 is 896 x 896 (7 x 7, no camera entry).
  explicit BoardWorld(const TempDataFolder& data) : te(data.path) {
    te.engine.analytics().initialize();
    model = std::make_shared<GameModel>(te.engine.store(), data.path);

    engine::Scene& scene = te.scene();
    engine::SceneObject& rig = scene.createObject("VirtualCamera");
    virtualCamera = &rig.addComponent<engine::VirtualCamera>();
    // A real camera straight above the board, for finger selection.
    engine::SceneObject& eye = scene.createObject("Camera");
    eye.transform().setPosition({2.5f, 20.0f, 2.5f});
    eye.transform().setEulerAngles({90.0f, 0.0f, 0.0f});
    camera = &eye.addComponent<engine::Camera>();
    camera->orthographicSize = 6.0f;
    camera->setMain(true);

    engine::SceneObject& parentObject = scene.createObject("Parent");
    parent = &parentObject.addComponent<RecordingManager>();
    parent->tag = "up";
    parent->journal = &journal;
    engine::SceneObject& siblingObject = scene.createObject("Sibling");
    sibling = &siblingObject.addComponent<RecordingManager>();
    sibling->tag = "across";
    sibling->journal = &journal;

    engine::SceneObject& boardObject = scene.createObject("Board");
    boardObject.setActive(false);
    board = &boardObject.addComponent<DragLevelManager>();
    setTemplates(*board);
    board->_virtualCamera = virtualCamera;
    // The tests build small boards that show one thing each, not levels to be won.
    board->_buildUnwinnableLevels = true;
    board->_sprites = {picture("P0", 640, 768), picture("P1", 700, 800), picture("P2", 384, 384),
                       picture("P3", 896, 896)};
    board->_dummysprites = {picture("F0", 128, 128), picture("F1", 128, 128), picture("F2", 128, 128),
                            picture("F3", 128, 128)};
    board->InjectModel(model);
    board->InjectManager(parent);
    mediator = std::make_shared<tq::vorn::framework::core::BaseMediator>();
    board->InjectMediator(mediator);
    sibling->InjectMediator(mediator);

    engine::SceneObject& audioObject = scene.createObject("Audio");
    audio = &audioObject.addComponent<engine::AudioSource>();
  }

  // Activates the board; its first level is built before the next frame.
  void start() {
    board->sceneObject().setActive(true);
    te.frame();
  }

  static void setTemplates(DragLevelManager& b) {
    auto lit = std::make_shared<engine::Material>();
    b._pieceTemplate = engine::ObjectTemplate("Piece", [lit](engine::SceneObject& root) {
      auto& piece = root.addComponent<Piece>();
      engine::SceneObject& holder = root.scene().createObject("Holder", &root.transform());
      for (int k = 0; k < 9; ++k) {
        engine::SceneObject& model = root.scene().createObject("Model" + std::to_string(k + 1), &holder.transform());
        model.addComponent<engine::MeshRenderer>(engine::meshes::ringSegment(k + 1), lit);
        piece._pieces.emplace_back(model);
      }
      piece._piecesParent = holder;
      auto& collider = root.addComponent<engine::BoxCollider>();
      collider.center = {0.5f, 0.5f, 0.5f};
      piece.collider = &collider;
      piece._selectableByFinger = &root.addComponent<engine::FingerSelectable>();
      piece._dragTranslateAlong = &root.addComponent<OrganizingDragTranslateAlong>();
    });
    auto slotTemplate = [lit](const char* name) {
      return engine::ObjectTemplate(name, [lit](engine::SceneObject& root) {
        root.setLayer(8);
        auto& slot = root.addComponent<Slot>();
        auto& collider = root.addComponent<engine::BoxCollider>();
        collider.size = {1.0f, 0.1f, 1.0f};
        collider.center = {0.5f, 0.0f, 0.5f};
        collider.setEnabled(false);
        slot._collider = &collider;
        slot._meshRenderer = &root.addComponent<engine::MeshRenderer>(engine::meshes::tile(), lit);
        slot._neonPlaneTemplate = engine::ObjectTemplate("NeonPlane", [](engine::SceneObject& plane) {
          plane.addComponent<engine::MeshRenderer>(engine::meshes::neonPlane());
        });
        slot._neonPlaneParticlesTemplate = engine::ObjectTemplate("Particles", [](engine::SceneObject&) {});
        slot._neonPlaneParticlesTemplateEnd = engine::ObjectTemplate("ParticlesEnd", [](engine::SceneObject&) {});
      });
    };
    b._slotTemplate = slotTemplate("BoardSlot");
    b.SpawnSlotTemplate = slotTemplate("SpawnSlot");
    auto cube = [lit](const char* name) {
      return engine::ObjectTemplate(name, [lit](engine::SceneObject& root) {
        root.addComponent<engine::MeshRenderer>(engine::meshes::cube(), lit);
      });
    };
    b._defaultCubeTemplate = cube("BorderCube");
    b._dummyCubeTemplate = cube("FillerCube");
  }

  // Objects of the scene with that name (active or not).
  int countNamed(const std::string& name) const {
    int n = 0;
    for (engine::Transform* root : te.engine.scene().roots()) n += countIn(*root, name);
    return n;
  }
  static int countIn(engine::Transform& t, const std::string& name) {
    int n = t.sceneObject().name() == name && !t.sceneObject().destroyPending() ? 1 : 0;
    for (engine::Transform* c : t.children()) n += countIn(*c, name);
    return n;
  }

  testing_support::TestEngine te;
  std::shared_ptr<GameModel> model;
  DragLevelManager* board = nullptr;
  RecordingManager* parent = nullptr;
  RecordingManager* sibling = nullptr;
  engine::VirtualCamera* virtualCamera = nullptr;
  engine::Camera* camera = nullptr;
  engine::AudioSource* audio = nullptr;
  std::vector<std::string> journal;
  std::shared_ptr<tq::vorn::framework::core::BaseMediator> mediator;  // the board group
};

// Level files used across the tests. Five stacks for the three spawn slots of a 5 x 6 board.
inline const char* kFiveStacks = R"({"Type": 0, "FullSlots": [],
  "LevelData": [[1, 2, 0], [3, 4, 5, 4], [2, -4], [1, 7], [6, 11]]})";

}  // namespace board_test
