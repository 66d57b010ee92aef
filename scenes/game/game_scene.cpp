#include "scenes/game/game_scene.h"

#include <cmath>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/audio_source.h"
#include "engine/backend/backend.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_rig.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/input/touch_input.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/meshes.h"
#include "engine/render/renderers.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/spline/spline_follower.h"
#include "engine/spline/spline_path.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "game/board/CameraPlacement.h"
#include "game/board/DragLevelManager.h"
#include "game/board/FinishedPicture.h"
#include "game/board/LevelRestore.h"
#include "game/board/LevelSaver.h"
#include "game/board/PlayerPictures.h"
#include "game/drag/DragManager.h"
#include "game/drag/DragTutorial.h"
#include "game/flow/AppInitializier.h"
#include "game/flow/AppManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIManager.h"
#include "game/screens/Notice.h"
#include "scenes/game/board_templates.h"
#include "scenes/game/game_assets.h"
#include "scenes/game/pointing_hand.h"
#include "scenes/game/touch_feedback.h"
#include "scenes/ui/game_ui.h"
#include "scenes/ui/shape_layout.h"

namespace scenes {
namespace {

using tq::vorn::game::AppInitializier;
using tq::vorn::game::AppManager;
using tq::vorn::game::DragLevelManager;
using tq::vorn::game::DragManager;
using tq::vorn::game::DragTutorial;
using tq::vorn::game::GameManager;
using tq::vorn::game::LevelRestore;
using tq::vorn::game::LevelSaver;
using tq::vorn::game::PlayerPictures;
using tq::vorn::game::UIManager;

// The camera files look down on the board at this angle.
constexpr float kCameraPitchDegrees = 60.0f;

struct CameraRefs {
  engine::Ref<engine::VirtualCamera> virtualCamera;
  engine::Ref<engine::CameraRig> rig;
};

// Fits the board's framing to the window every frame: the camera placements are made for a 9:16
// portrait screen, where the board fills the width and the band between the top bar and the hints'
// margin; on any other window the rig shows the same board in the part of the canvas the screens'
// layout leaves it (under the top bar in portrait, between the side columns in landscape), as large
// as the window allows.
class BoardFraming final : public engine::Component {
 public:
  BoardFraming(engine::CameraRig& rig, engine::Canvas& canvas, ShapeLayout& layout, DragLevelManager& board)
      : rig_(&rig), canvas_(&canvas), layout_(&layout), board_(&board) {
    rig.fit.referenceAspect = tq::vorn::game::kPlacementAspect;
    rig.fit.referenceBand = {tq::vorn::game::kPlacementBandBottom, tq::vorn::game::kPlacementBandTop};
  }

 protected:
  void onUpdate() override {
    engine::CameraRig* rig = rig_.get();
    const engine::Canvas* canvas = canvas_.get();
    const ShapeLayout* layout = layout_.get();
    const glm::vec2 screen(engine().backend().screenSize());
    if (!rig || !canvas || !layout || screen.x <= 0.0f || screen.y <= 0.0f) return;
    // The layout's margins are canvas units; the canvas keeps to the safe area.
    const float scale = canvas->scaleFactor();
    const ShapeLayout::Margins& m = layout->boardMargins();
    const engine::UiRect area = canvas->safeArea();
    rig->fit.screenBand = {(area.min.y + m.bottom * scale) / screen.y, (area.max.y - m.top * scale) / screen.y};
    rig->fit.screenColumns = {(area.min.x + m.left * scale) / screen.x, (area.max.x - m.right * scale) / screen.x};
    // In landscape the height is what the board is short of: it is framed by its own extent, not
    // by the portrait placement's room around it.
    if (layout->landscape())
      updateSubject(*rig);
    else
      rig->fit.subject.reset();
  }

 private:
  // The board, its border and the spawn row in front of it, with a little room, as the placed
  // camera sees them; worked out again for each board size.
  void updateSubject(engine::CameraRig& rig) {
    const DragLevelManager* board = board_.get();
    const engine::VirtualCamera* camera = board ? board->_virtualCamera.get() : nullptr;
    if (!camera || board->_rows <= 0 || board->_columns <= 0) return;
    if (rig.fit.subject && framedRows_ == board->_rows && framedColumns_ == board->_columns) return;
    framedRows_ = board->_rows;
    framedColumns_ = board->_columns;
    const engine::Transform& placed = camera->sceneObject().transform();
    const glm::vec3 right = placed.right(), up = placed.up(), from = placed.position();
    glm::vec2 low(1e9f), high(-1e9f);
    const float columns = static_cast<float>(board->_columns), rows = static_cast<float>(board->_rows);
    for (const float x : {-kSubjectRoom, columns + kSubjectRoom})
      for (const float y : {-kFillerDepth, kStackHeight})
        for (const float z : {-1.0f - kSubjectRoom, rows + kSubjectRoom}) {
          const glm::vec3 d = glm::vec3(x, y, z) - from;
          const glm::vec2 at(glm::dot(d, right), glm::dot(d, up));
          low = glm::min(low, at);
          high = glm::max(high, at);
        }
    rig.fit.subject = engine::ViewFit::Subject{(low + high) * 0.5f, (high - low) * 0.5f};
  }

  // Room around the board, in cells; how deep the board's slab shows and how high its stacks stand.
  static constexpr float kSubjectRoom = 0.3f;
  static constexpr float kFillerDepth = 0.5f;
  static constexpr float kStackHeight = 0.25f;

  engine::Ref<engine::CameraRig> rig_;
  engine::Ref<engine::Canvas> canvas_;
  engine::Ref<ShapeLayout> layout_;
  engine::Ref<DragLevelManager> board_;
  int framedRows_ = 0;
  int framedColumns_ = 0;
};

CameraRefs buildCamera(engine::Scene& scene) {
  engine::SceneObject& cameraObject = scene.createObject("Main Camera");
  auto& camera = cameraObject.addComponent<engine::Camera>();
  camera.projection = engine::Camera::Projection::Orthographic;
  camera.setMain(true);
  auto& rig = cameraObject.addComponent<engine::CameraRig>();

  // The board manager places it for every level's board; until then it frames level 0's board.
  engine::SceneObject& virtualObject = scene.createObject("Virtual Camera");
  virtualObject.transform().setPosition({2.5f, 17.246f, -7.629f});
  virtualObject.transform().setLocalEulerAngles({kCameraPitchDegrees, 0.0f, 0.0f});
  auto& virtualCamera = virtualObject.addComponent<engine::VirtualCamera>();
  virtualCamera.orthographicSize = 4.978f;
  return {&virtualCamera, &rig};
}

struct TutorialRefs {
  engine::Ref<engine::SplineFollower> follower;
  engine::Ref<engine::SpriteRenderer> hand;
};

// The demonstration carries the first stack of level 0 from spawn slot 0 (x 1..2, z -1..0) to its
// own cell right above it, whose slot is at (1, 0, 1). The follower's position is the stack's
// corner, so the stack keeps its place relative to it; the hand rides on the follower with its
// fingertip over the cell's centre.
TutorialRefs buildTutorial(engine::Scene& scene, const GameAssets& assets) {
  engine::SceneObject& pathObject = scene.createObject("Tutorial Path");
  auto& path = pathObject.addComponent<engine::SplinePath>();
  path.setPoints({{1.0f, 0.0f, -1.0f}, {1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 1.0f}});

  engine::SceneObject& followerObject = scene.createObject("Tutorial Follower");
  followerObject.transform().setPosition({1.0f, 0.0f, -1.0f});
  auto& follower = followerObject.addComponent<engine::SplineFollower>();
  follower.setPath(&path);

  engine::SpriteRenderer& hand = buildPointingHand(followerObject, assets, "Tutorial Hand");
  return {&follower, &hand};
}

// An object that starts inactive: the game manager activates the board and drag managers once it
// has handed them the model.
engine::SceneObject& inactiveObject(engine::Scene& scene, const char* name) {
  engine::SceneObject& object = scene.createObject(name);
  object.setActive(false);
  return object;
}

}  // namespace

void buildGameScene(engine::Scene& scene) {
  engine::Engine& engine = scene.engine();
  const GameAssets assets = GameAssets::load(engine.appData());
  const BoardTemplates templates = makeBoardTemplates(assets);

  const CameraRefs cameras = buildCamera(scene);
  auto& touchInput = scene.createObject("TouchInput").addComponent<engine::TouchInput>();
  // One stack in hand at a time: a second finger neither takes nor moves one.
  touchInput.exclusiveSelection = true;
  auto& audioSource = scene.createObject("Audio").addComponent<engine::AudioSource>();
  const TutorialRefs tutorial = buildTutorial(scene, assets);
  // The hand shows a second into a first game; its pictures are on the GPU by then.
  for (const auto& hand : {assets.handUp, assets.handDown})
    if (hand) engine.renderers().preload(hand->texture());

  // The board lines up its slots (placed in its own space) with its cubes (placed in the world)
  // only at the world origin with no rotation and unit scale.
  auto& board = inactiveObject(scene, "DragLevelManager").addComponent<DragLevelManager>();
  board._defaultCubeTemplate = templates.borderCube;
  board._dummyCubeTemplate = templates.fillerCube;
  board._slotTemplate = templates.boardSlot;
  board.SpawnSlotTemplate = templates.spawnSlot;
  board._pieceTemplate = templates.piece;
  board._virtualCamera = cameras.virtualCamera;
  board._sprites = assets.pictures;
  board._dummysprites = assets.fillers;
  board._backdrop = scene.instantiate(templates.backdrop).getComponent<engine::MeshRenderer>();

  auto& drag = inactiveObject(scene, "DragManager").addComponent<DragManager>();
  drag.pop1Sound = assets.pop1.value_or(engine::AudioClip{});
  drag.pop2Sound = assets.pop2.value_or(engine::AudioClip{});
  drag.audioSource = &audioSource;
  drag.dragLevelManager = &board;
  drag._touchInput = &touchInput;
  drag._splineController = tutorial.follower;
  drag.tut_Hand = tutorial.hand;
  drag.tut_Hand_Up = assets.handUp;
  drag.tut_Hand_Down = assets.handDown;
  // The first game's demonstration starts with the drag manager, whose hand and path it plays.
  auto& demonstration = drag.sceneObject().addComponent<DragTutorial>();
  demonstration.dragManager = &drag;

  // The clean picture over a won board: a sheet of the picture on the rings' tops, shown by its component.
  engine::SceneObject& finished = scene.createObject("FinishedPicture");
  engine::SceneObject& sheet = scene.createObject("Sheet", &finished.transform());
  auto& sheetRenderer = sheet.addComponent<engine::MeshRenderer>(engine::meshes::tile(), std::make_shared<engine::Material>(*assets.lit));
  sheet.setActive(false);
  auto& finishedPicture = finished.addComponent<tq::vorn::game::FinishedPicture>();
  finishedPicture._board = &board;
  finishedPicture._sheet = &sheetRenderer;

  // Before the game manager activates the board, so that it hears the board's first frame.
  auto& restore = scene.createObject("LevelRestore").addComponent<LevelRestore>();
  restore._board = &board;
  auto& saver = scene.createObject("LevelSaver").addComponent<LevelSaver>();
  saver._board = &board;
  saver._dragManager = &drag;
  saver._restore = &restore;

  auto& gameManager = scene.createObject("GameManager").addComponent<GameManager>();
  gameManager._dragLevelManager = &board;
  gameManager._dragManager = &drag;
  auto& appManager = scene.createObject("AppManager").addComponent<AppManager>();

  const GameUi ui = buildGameUi(scene);
  if (engine::SceneObject* canvas = ui.canvas.get(); canvas && ui.layout)
    cameras.rig->sceneObject().addComponent<BoardFraming>(*cameras.rig, *canvas->getComponent<engine::Canvas>(),
                                                          *ui.layout, board);
  drag.TutorialImage = ui.tutorialImage;
  drag.TutorialImage2 = ui.tutorialImage2;
  auto* uiManager = dynamic_cast<UIManager*>(ui.uiManager.get());
  if (ui.uiManager && !uiManager)
    engine::log::error("the game UI's manager is not a UIManager; the screens get no game events",
                       &ui.uiManager->sceneObject());
  buildTouchFeedback(scene, assets, drag, demonstration, board, ui, uiManager);

  // A picture the player gives the game (the settings' photo button, a file dropped on the window)
  // becomes the next level; what the player should know of it shows on the notice.
  auto& pictures = scene.createObject("PlayerPictures").addComponent<PlayerPictures>();
  pictures._board = &board;
  pictures._restore = &restore;
  if (engine::Button* button = ui.pictureButton.get()) {
    const engine::Ref<PlayerPictures> picker(pictures);
    button->onClick().add([picker] {
      if (PlayerPictures* p = picker.get()) p->PickPicture();
    });
  }
  const engine::Ref<tq::vorn::game::Notice> notice = ui.notice;
  pictures.OnMessage.add([notice](const std::string& text) {
    if (tq::vorn::game::Notice* n = notice.get()) n->Show(text);
  });

  // Last, so that the screens have bound their presenters when it hands out the model.
  auto& root = scene.createObject("AppInitializier").addComponent<AppInitializier>();
  root._appManager = &appManager;
  root._gameManager = &gameManager;
  root._uiManager = uiManager;
}

}  // namespace scenes
