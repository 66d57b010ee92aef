// Pieces and slots: stacking, models and materials, events and the finger hook, the drop rule and
// the neon plane.

#include "engine/backend/headless/finger_script.h"
#include "tests/game/board/board_fixture.h"
#include "tests/support/ease_curves.h"

namespace board_test {
namespace {

using engine::CaptureSink;
using PieceList = std::vector<engine::Ref<Piece>>;

// A piece made from the board's template, active, outside any level.
Piece& loosePiece(BoardWorld& w, SegmentType type = SegmentType::One) {
  // StartSettings is not called here, so a test about which model is shown calls it itself once
  // the type is set.
  Piece* p = w.te.scene().instantiateAs<Piece>(w.board->_pieceTemplate);
  p->segmentType = type;
  return *p;
}

// In these tests the ids 12 and 13 stand for two different board cells and -1 for a spawn slot.
// Nothing here enters the slot in the board's own lists, so a test passes it on directly.
Slot& looseSlot(BoardWorld& w, int slotId, glm::vec3 at = glm::vec3(0.0f)) {
  Slot* s = w.te.scene().instantiateAs<Slot>(w.board->_slotTemplate);
  s->SlotId = slotId;
  s->transform().setPosition(at);
  return *s;
}

// GetPieces puts the contained pieces after whatever the given list already holds and leaves the
// parent out, so a caller who wants the whole stack passes the parent in that list.
TEST(PieceStack, GetPiecesAppendsTheContainedPiecesOnly) {
  TempDataFolder data;
  BoardWorld w(data);
  Piece& parent = loosePiece(w);
  Piece& a = loosePiece(w);
  Piece& b = loosePiece(w);
  Piece& other = loosePiece(w);

  EXPECT_TRUE(parent.GetPieces(PieceList{}).empty());
  PieceList given{engine::Ref<Piece>(other)};
  // With nothing contained, the call hands back the very list it was given, not a copy, and its
  // one piece stays as it was.
  EXPECT_EQ(&parent.GetPieces(given), &given);
  EXPECT_EQ(given, PieceList{engine::Ref<Piece>(other)});

  parent.AddPiece(a);
  parent.AddPiece(b);
  parent.AddPiece(a);  // no duplicate test
  // Kept by value, since the result can refer to the argument, here a temporary that dies at the
  // end of this statement.
  const PieceList got = parent.GetPieces(PieceList{engine::Ref<Piece>(other)});
  EXPECT_EQ(got, (PieceList{engine::Ref<Piece>(other), engine::Ref<Piece>(a), engine::Ref<Piece>(b),
                            engine::Ref<Piece>(a)}));
  EXPECT_EQ(std::count(got.begin(), got.end(), engine::Ref<Piece>(parent)), 0);
}

TEST(PieceModels, StartSettingsShowsOnlyTheTypesModelAndHidesThePiece) {
  TempDataFolder data;
  BoardWorld w(data);
  Piece& p = loosePiece(w, SegmentType::Four);
  // Every model starts shown and the piece starts as complete, so the checks below pass only if
  // StartSettings itself resets them.
  for (auto& m : p._pieces) m->setActive(true);
  p.IsComplated = true;
  p.StartSettings();
  // Index k holds the model of type k + 1, so SegmentType::Four shows _pieces[3].
  for (int k = 0; k < 9; ++k) EXPECT_EQ(p._pieces[k]->activeSelf(), k == 3) << k;
  EXPECT_FALSE(p.IsComplated);
  EXPECT_FALSE(p.sceneObject().activeSelf());

  // A type without a model is bad level data: logged, no model shown, nothing else breaks.
  for (SegmentType bad : {SegmentType::None, static_cast<SegmentType>(10)}) {
    // A new sink for each bad type keeps the counts apart: StartSettings and SetMaterialValue are
    // two calls and must give two errors. Type 10 lies one past the nine models.
    CaptureSink log;
    Piece& q = loosePiece(w, bad);
    q.StartSettings();
    q.SetMaterialValue(0.0f, 0.0f, glm::vec4(1.0f), nullptr);
    EXPECT_EQ(log.errors().size(), 2u);
    for (auto& m : q._pieces) EXPECT_FALSE(m->activeSelf());
  }
}

TEST(PieceModels, SetMaterialValuePutsTheColumnFirstOnTheModelsOwnMaterial) {
  TempDataFolder data;
  BoardWorld w(data);
  Piece& p = loosePiece(w, SegmentType::Two);
  Piece& q = loosePiece(w, SegmentType::Two);
  auto texture = w.board->_sprites[0]->texture();
  // The second argument becomes x: 0.25 and 0.5 arrive in _TextureOffset as (0.5, 0.25). Swapping
  // them would show the wrong part of the picture.
  p.SetMaterialValue(0.25f, 0.5f, glm::vec4(640, 768, 0, 0), texture);
  const engine::Material& m = p._pieces[1]->getComponent<engine::MeshRenderer>()->material();
  EXPECT_EQ(m.vector("_TextureOffset"), glm::vec4(0.5f, 0.25f, 0, 0));
  EXPECT_EQ(m.vector("_ImageRatio"), glm::vec4(640, 768, 0, 0));
  EXPECT_EQ(m.texture("_BaseMap"), texture);
  // The other piece shares the template's material but not the change.
  EXPECT_EQ(q._pieces[1]->getComponent<engine::MeshRenderer>()->drawnMaterial()->texture("_BaseMap"), nullptr);
}

TEST(PieceEvents, CallbacksRunInOrderAndMayChangeTheListWhileRaised) {
  TempDataFolder data;
  BoardWorld w(data);
  Piece& p = loosePiece(w);
  std::vector<std::string> calls;
  // Declared ahead of the first callback because that lambda captures it by reference; the real
  // handle is stored when the second Add returns, which is before the raise.
  PieceEvent::Handle second = 0;
  const PieceEvent::Handle first = p.OnSelected.Add([&](Piece& piece) {
    calls.push_back(&piece == &p ? "first" : "wrong");
    p.OnSelected.Remove(second);                                  // removed while raised: not called
    p.OnSelected.Add([&](Piece&) { calls.push_back("added"); });  // counts from the next raise
  });
  second = p.OnSelected.Add([&](Piece&) { calls.push_back("second"); });
  p.OnSelected.Add([&](Piece&) { calls.push_back("third"); });
  p.Selected();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
  calls.clear();
  // After the first raise the list holds first, third and added. With first removed, the next
  // raise runs the other two in that order and nothing adds a further callback.
  p.OnSelected.Remove(first);
  p.Selected();
  EXPECT_EQ(calls, (std::vector<std::string>{"third", "added"}));
  // No callbacks: nothing happens, and nothing is said.
  CaptureSink log;
  p.Deselected();
  EXPECT_TRUE(log.entries().empty());
}

TEST(PieceEvents, ACallbackThatThrowsIsLoggedAgainstThePieceAndTheOthersStillRun) {
  TempDataFolder data;
  BoardWorld w(data);
  Piece& p = loosePiece(w);
  engine::CaptureSink log;
  int calls = 0;
  // An int is not a std::exception and has no what() text, so the log says "unknown exception";
  // the runtime_error below is logged with its own text.
  p.OnDeselected.Add([](Piece&) { throw 42; });
  p.OnDeselected.Add([](Piece&) { throw std::runtime_error("no slot"); });
  p.OnDeselected.Add([&](Piece&) { ++calls; });
  p.Deselected();
  // The second raise shows that a throw does not unregister a callback: two throwing callbacks
  // times two raises make the four errors, and the last callback counts to 2.
  p.Deselected();
  EXPECT_EQ(calls, 2);
  ASSERT_EQ(log.errors().size(), 4u);
  const std::string name = p.sceneObject().name();
  EXPECT_EQ(log.errors()[0], "an OnDeselected callback of '" + name + "' threw: unknown exception");
  EXPECT_EQ(log.errors()[1], "an OnDeselected callback of '" + name + "' threw: no slot");
}

TEST(PieceEvents, AFingerOnADealtPieceSelectsAndReleasesIt) {
  TempDataFolder data;
  data.level(0, kFiveStacks);
  data.write("LevelDatas/Camera.json", kCameraFile);
  BoardWorld w(data);
  w.start();
  // The level has to be built and dealt before a stack can be looked up in _parentPiecesTutorial;
  // 30 frames are 0.5 s.
  w.te.frames(30);
  Piece& target = *w.board->_parentPiecesTutorial[0];
  std::vector<std::string> calls;
  target.OnSelected.Add([&](Piece& p) { calls.push_back(&p == &target ? "selected" : "wrong"); });
  target.OnDeselected.Add([&](Piece& p) { calls.push_back(&p == &target ? "deselected" : "wrong"); });
  // The position is the corner of the cell, so half a unit in x and z aims the finger at its
  // middle, one unit above the base.
  const glm::vec3 screen = w.camera->worldToScreenPoint(target.transform().position() + glm::vec3(0.5f, 1.0f, 0.5f));
  w.te.backend.play(engine::FingerScript().down({screen.x, screen.y}).hold(2).up());
  w.te.frames(5);
  EXPECT_EQ(calls, (std::vector<std::string>{"selected", "deselected"}));
}

// A drop is accepted on the held piece's own cell, on a piece or a slot's stack with the same
// SlotId, and on an empty spawn slot. An empty cell with another id refuses it, and so does a
// stack of another cell.
TEST(DropRule, LookSlotsAcceptsOwnCellEmptySpawnSlotsAndStacksOfTheSameCell) {
  TempDataFolder data;
  BoardWorld w(data);
  DragLevelManager& b = *w.board;
  Piece& held = loosePiece(w);
  held.SlotId = 12;
  Piece& same = loosePiece(w);
  same.SlotId = 12;
  Piece& other = loosePiece(w);
  other.SlotId = 13;
  Piece& gone = loosePiece(w);
  gone.SlotId = 13;

  Slot& ownEmpty = looseSlot(w, 12);
  Slot& ownHolding = looseSlot(w, 12);
  ownHolding.piece = same;
  Slot& otherEmpty = looseSlot(w, 13);
  Slot& otherHoldingSame = looseSlot(w, 13);
  otherHoldingSame.piece = same;
  Slot& spawnEmpty = looseSlot(w, -1);
  Slot& spawnSame = looseSlot(w, -1);
  spawnSame.piece = same;
  Slot& spawnOther = looseSlot(w, -1);
  spawnOther.piece = other;
  Slot& spawnGone = looseSlot(w, -1);
  spawnGone.piece = gone;
  // This piece belongs to cell 13, so alive it would be refused like the one on spawnOther. The
  // slot still has its reference, and the accepted case shows that a destroyed piece counts as no
  // piece.
  gone.sceneObject().destroy();
  w.te.frame();

  struct Case {
    const char* name;
    Piece* piece;
    Slot* slot;
    bool accepted;
  };
  for (const Case& c : {Case{"nothing", nullptr, nullptr, false}, Case{"own empty cell", nullptr, &ownEmpty, true},
                        Case{"own cell with a stack", nullptr, &ownHolding, true},
                        Case{"another empty cell", nullptr, &otherEmpty, false},
                        Case{"another cell holding a stack of this cell", nullptr, &otherHoldingSame, true},
                        Case{"empty spawn slot", nullptr, &spawnEmpty, true},
                        Case{"spawn slot, same cell", nullptr, &spawnSame, true},
                        Case{"spawn slot, another cell", nullptr, &spawnOther, false},
                        Case{"spawn slot whose stack is gone", nullptr, &spawnGone, true},
                        Case{"piece of the same cell", &same, nullptr, true},
                        Case{"piece of another cell", &other, &otherEmpty, false}}) {
    EXPECT_EQ(b.LookSlots(held, c.piece, c.slot), c.accepted) << c.name;
  }
  CaptureSink log;
  // Without a held piece even the empty spawn slot, accepted in the table above, is refused. The
  // sink is made after the table, so the one error comes from this call.
  EXPECT_FALSE(b.LookSlots(nullptr, nullptr, &spawnEmpty));
  EXPECT_EQ(log.errors().size(), 1u);
}

// The rows pair reverse and isEnd in all four ways. isEnd decides which particles appear, and a
// clip is expected only with the sound setting at 1; 0 and 2 stay silent.
struct NeonCase {
  bool reverse, isEnd;
  int sound;
  const char* particles;
  const char* clip;  // empty: none
};

TEST(NeonPlane, GrowsFromFirstToLastTypeThenParticlesSoundAndGoes) {
  for (const NeonCase& c : {NeonCase{true, true, 1, "ParticlesEnd", "Pop1"}, NeonCase{false, false, 1, "Particles", "Pop2"},
                            NeonCase{false, true, 0, "ParticlesEnd", ""}, NeonCase{true, false, 2, "Particles", ""}}) {
    SCOPED_TRACE(c.particles + std::string(" ") + c.clip + " sound " + std::to_string(c.sound));
    TempDataFolder data;
    BoardWorld w(data);
    w.model->Sound(c.sound);
    Slot& slot = looseSlot(w, 12, {2, 0, 2});
    PieceList stack;
    // The scale is type / 18, so a stack from type 1 to type 9 fixes both ends of the growth.
    for (int t = 1; t <= 9; ++t) stack.emplace_back(loosePiece(w, static_cast<SegmentType>(t)));
    const engine::AudioClip pop1{"Pop1", "Sounds/Pop1.wav"}, pop2{"Pop2", "Sounds/Pop2.wav"};

    // The delay runs on unscaled time: a paused game still starts the plane, 0.5 s (30 frames) later.
    w.te.engine.time().setTimeScale(0.0f);
    slot.CreateNeonPlane(stack, 0.1f, c.reverse, w.audio, pop1, pop2, w.model, 0.5f, c.isEnd);
    // The delay already carries the slot's id and the growth is checked for the same id below, so
    // one id reaches whichever phase is running.
    EXPECT_EQ(slot.myTween.id(), engine::TweenId(slot.NeonPlaneTweenId()));
    // One frame short of the delay; the plane must appear on the 30th frame and not before.
    w.te.frames(29);
    EXPECT_EQ(w.countNamed("NeonPlane"), 0);
    w.te.frame();
    engine::SceneObject* plane = w.te.scene().find("NeonPlane");
    ASSERT_NE(plane, nullptr);
    // The slot stands at its corner (2, 0, 2), while the plane goes to the middle of the cell,
    // 0.01 above it.
    EXPECT_EQ(plane->transform().position(), glm::vec3(2.5f, 0.01f, 2.5f));
    EXPECT_NEAR(plane->transform().localScale().x, 1.0f / 18.0f, 1e-6f);
    EXPECT_EQ(slot.myTween.id(), engine::TweenId(slot.NeonPlaneTweenId()));
    w.te.frames(10);
    EXPECT_NEAR(plane->transform().localScale().x, 1.0f / 18.0f, 1e-6f) << "the growth is game time";

    // It grows for 9 x 0.1 s (54 frames) to type 9 / 18, easing in: a quarter of the way at half time.
    w.te.engine.time().setTimeScale(1.0f);
    w.te.frames(27);
    ASSERT_EQ(w.countNamed("NeonPlane"), 1);
    const double from = 1.0 / 18.0, to = 9.0 / 18.0;
    // inQuad(0.5) is 0.25, so the expected scale is 1/18 + 8/18 x 0.25 = 3/18, about 0.167.
    EXPECT_NEAR(plane->transform().localScale().x, from + (to - from) * testing_support::curves::inQuad(0.5), 1e-5);
    // This makes 27 + 26 = 53 of the 54 growth frames: the plane still stands, with no particles
    // or sound yet. The single frame after it must bring the whole ending at once.
    w.te.frames(26);
    EXPECT_EQ(w.countNamed("NeonPlane"), 1);
    EXPECT_EQ(w.countNamed(c.particles), 0);
    EXPECT_TRUE(w.te.backend.audio().plays().empty());
    w.te.frame();
    EXPECT_EQ(w.countNamed("NeonPlane"), 0);
    EXPECT_EQ(w.countNamed(c.particles), 1);
    EXPECT_EQ(w.countNamed(c.isEnd ? "Particles" : "ParticlesEnd"), 0);
    const auto& plays = w.te.backend.audio().plays();
    if (*c.clip) {
      ASSERT_EQ(plays.size(), 1u);
      EXPECT_EQ(plays[0].clip, c.clip);
      EXPECT_FLOAT_EQ(plays[0].volume, 1.0f);
    } else {
      EXPECT_TRUE(plays.empty());
    }
  }
}

TEST(NeonPlane, KillingItsIdStopsItSilently) {
  // The 0.5 s delay is 30 frames, so 10 falls inside it and 45 is 15 frames into the growth.
  for (int killAfterFrames : {10, 45}) {  // before the plane exists, while it grows
    SCOPED_TRACE(killAfterFrames);
    TempDataFolder data;
    BoardWorld w(data);
    Slot& slot = looseSlot(w, 12);
    PieceList stack{engine::Ref<Piece>(loosePiece(w, SegmentType::One)),
                    engine::Ref<Piece>(loosePiece(w, SegmentType::Nine))};
    slot.CreateNeonPlane(stack, 0.5f, true, w.audio, {"Pop1", "a.wav"}, {"Pop2", "b.wav"}, w.model, 0.5f, true);
    w.te.frames(killAfterFrames);
    EXPECT_EQ(w.countNamed("NeonPlane"), killAfterFrames > 30 ? 1 : 0);
    // At least one tween must answer to the id in both phases; a count of 0 would mean the running
    // phase cannot be stopped through it.
    EXPECT_GE(w.te.engine.tweens().killId(slot.NeonPlaneTweenId()), 1);
    w.te.frames(120);
    // In the 45-frame case the plane was standing when its tween was killed, so the kill has to
    // remove the plane too, not just halt its growth. Particles and sound belong to the natural
    // end and must not follow.
    EXPECT_EQ(w.countNamed("NeonPlane"), 0);
    EXPECT_EQ(w.countNamed("ParticlesEnd"), 0);
    EXPECT_TRUE(w.te.backend.audio().plays().empty());
  }
}

}  // namespace
}  // namespace board_test
