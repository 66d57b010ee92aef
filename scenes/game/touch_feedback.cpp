/*
 * Creates the scene objects that answer touches and wires their components to the managers and UI
 * objects it is handed. The drop highlight, drag sounds and demonstration notice sit on one
 * TouchFeedback object, whose single audio source also serves the button clicks. The highlight is
 * built before the idle hint, because the hint takes a pointer to it. The click and progress
 * components go onto existing UI objects, so they are added only when those objects are there.
 */
#include "scenes/game/touch_feedback.h"

#include <memory>

#include <glm/glm.hpp>

#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderers.h"
#include "engine/render/meshes.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/object_template.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "game/board/DragLevelManager.h"
#include "game/drag/DemonstrationNotice.h"
#include "game/drag/DragFeedback.h"
#include "game/drag/DragManager.h"
#include "game/drag/DragTutorial.h"
#include "game/drag/DropHighlight.h"
#include "game/drag/IdleHint.h"
#include "game/flow/UIManager.h"
#include "game/screens/ButtonClickSound.h"
#include "game/screens/LevelProgress.h"
#include "scenes/game/game_assets.h"
#include "scenes/game/pointing_hand.h"
#include "scenes/ui/game_ui.h"

namespace scenes {

namespace {

namespace game = tq::vorn::game;

// A glow over one cell, centred on its object and one cell wide at scale 1: a bright edge (the neon
// plane's square, drawn over whatever stands on the cell) inside a dark frame, and a soft fill that
// tints the cell itself. The highlight colours them; each keeps its shared material's alpha as its
// share of the strength.
engine::ObjectTemplate glowTemplate(std::shared_ptr<engine::Material> edge, std::shared_ptr<engine::Material> fill,
                                    std::shared_ptr<engine::Material> outline) {
  // The lambda captures the three shared pointers by value, so it can still build a glow after
  // buildTouchFeedback has returned, and it keeps the materials alive until then.
  return {"CellGlow", [edge, fill, outline](engine::SceneObject& root) {
            engine::Scene& scene = root.scene();
            engine::SceneObject& fillObject = scene.createObject("Fill", &root.transform());
            // Half a cell back on both axes centres the tile on the root: a tile running from 0 to
            // 1 then covers -0.5 to 0.5.
            fillObject.transform().setLocalPosition({-0.5f, 0.0f, -0.5f});
            fillObject.addComponent<engine::MeshRenderer>(engine::meshes::tile(), fill).sortingOrder = 3;
            engine::SceneObject& outlineObject = scene.createObject("Outline", &root.transform());
            outlineObject.transform().setLocalPosition({-0.5f, 0.0f, -0.5f});
            outlineObject.addComponent<engine::MeshRenderer>(engine::meshes::tile(), outline).sortingOrder = 3;
            engine::SceneObject& edgeObject = scene.createObject("Edge", &root.transform());
            edgeObject.transform().setLocalScale(glm::vec3(0.5f));
            // One above the order 3 that fill and outline share, so the edge is sorted over both.
            edgeObject.addComponent<engine::MeshRenderer>(engine::meshes::neonPlane(), edge).sortingOrder = 4;
          }};
}

// A missing optional becomes a default-constructed clip, so the assignments below need no branch
// for a sound that was not loaded.
engine::AudioClip clipOf(const std::optional<engine::AudioClip>& clip) { return clip.value_or(engine::AudioClip{}); }

}  // namespace

void buildTouchFeedback(engine::Scene& scene, const GameAssets& assets, game::DragManager& drag,
                        game::DragTutorial& tutorial, game::DragLevelManager& board, const GameUi& ui,
                        game::UIManager* uiManager) {
  engine::SceneObject& root = scene.createObject("TouchFeedback");
  auto& audio = root.addComponent<engine::AudioSource>();

  auto& highlight = root.addComponent<game::DropHighlight>();
  highlight.dragManager = &drag;
  highlight._glowTemplate = glowTemplate(assets.glow, assets.glowFill, assets.glowOutline);
  // A miss shows it the first time; its frame is on the GPU by then.
  if (assets.glowOutline && assets.glowOutline->mainTexture())
    scene.engine().renderers().preload(assets.glowOutline->mainTexture());

  auto& sounds = root.addComponent<game::DragFeedback>();
  sounds.dragManager = &drag;
  sounds.tutorial = &tutorial;
  sounds.audioSource = &audio;
  sounds.pickUpSound = clipOf(assets.pickUp);
  sounds.landSound = clipOf(assets.land);
  sounds.refuseSound = clipOf(assets.refuse);

  engine::SceneObject& hintObject = scene.createObject("Idle Hint");
  auto& hint = hintObject.addComponent<game::IdleHint>();
  hint.dragManager = &drag;
  hint.tutorial = &tutorial;
  // The hand becomes a child of the hint object, so moving that object carries the hand along. It
  // starts inactive, so nothing shows until it is switched on.
  hint.hand = &buildPointingHand(hintObject, assets, "Idle Hint Hand");
  hint.handUp = assets.handUp;
  hint.handDown = assets.handDown;
  hint.dropHighlight = &highlight;
  // Must be the scale buildPointingHand computed its offset for. At 0.55 the fingertip is 1.13 *
  // 0.55 = 0.62 units above the sprite's centre; at scale 1 it would be 1.13 and overshoot the
  // cell's centre.
  hint._handScale = kHandShownScale;

  auto& notice = root.addComponent<game::DemonstrationNotice>();
  notice.tutorial = &tutorial;
  notice.bubble = ui.demonstrationNotice;

  // Without a canvas there is no click component; the rest of the feedback does not depend on it.
  if (engine::SceneObject* canvas = ui.canvas.get()) {
    auto& clicks = canvas->addComponent<game::ButtonClickSound>();
    clicks.uiManager = uiManager;
    clicks.audioSource = &audio;
    clicks.clickSound = clipOf(assets.click);
  }
  if (engine::SceneObject* row = ui.progress.get()) {
    auto& progress = row->addComponent<game::LevelProgress>();
    progress.dragLevelManager = &board;
    progress.dragManager = &drag;
    progress.label = ui.progressText;
    progress.fill = ui.progressFill;
  }
}

}  // namespace scenes
