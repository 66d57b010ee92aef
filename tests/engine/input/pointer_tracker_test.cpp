// The one set of rules every backend's pointers go through (finger ids, presses repeated, cancels,
// pointers that are not down, pointers taken away), fed the jitter real devices send.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/input/pointer_tracker.h"

namespace {

using engine::PointerEvent;
using engine::PointerReport;
using engine::PointerSource;
using Kind = PointerReport::Kind;

// What the tracker handed on, as "down 1 at 10,20; move 1 at 30,20".
std::string text(const std::vector<PointerEvent>& events) {
  std::string out;
  for (const PointerEvent& e : events) {
    const char* type = e.type == PointerEvent::Type::Down ? "down"
                       : e.type == PointerEvent::Type::Move ? "move"
                       : e.type == PointerEvent::Type::Up   ? "up"
                                                            : "cancel";
    out += fmt::format("{}{} {} at {},{}", out.empty() ? "" : "; ", type, e.finger, e.position.x, e.position.y);
  }
  return out;
}

struct Tracker {
  std::string operator()(Kind kind, PointerSource source, glm::vec2 at = {}) { return feed({{kind, source, at}}); }
  std::string feed(const std::vector<PointerReport>& reports) {
    std::vector<PointerEvent> out;
    tracker.track(reports, out);
    return text(out);
  }
  engine::PointerTracker tracker;
};

const PointerSource kMouse = PointerSource::mouse();
PointerSource touch(std::int64_t id) { return PointerSource::touch(id); }

TEST(PointerTracker, TheMouseIsFingerZeroATouchTheSmallestFreeFingerAndANumberedFingerItsNumber) {
  Tracker t;
  EXPECT_EQ(t(Kind::Press, kMouse, {1, 2}), "down 0 at 1,2");
  EXPECT_EQ(t(Kind::Press, touch(77), {10, 10}), "down 1 at 10,10");
  EXPECT_EQ(t(Kind::Press, touch(0), {20, 10}), "down 2 at 20,10") << "0 is an identifier like any other";
  EXPECT_EQ(t(Kind::Release, touch(77), {11, 10}), "up 1 at 11,10");
  EXPECT_EQ(t(Kind::Press, touch(12), {30, 10}), "down 1 at 30,10") << "the freed finger is taken again";
  EXPECT_EQ(t(Kind::Press, PointerSource::finger(3), {40, 10}), "down 3 at 40,10");
  EXPECT_EQ(t(Kind::Press, touch(5), {50, 10}), "down 4 at 50,10") << "a numbered finger's number is not free";
  // SDL's finger ids use all 64 bits: two that differ above the lower 32 are two touches.
  const std::int64_t high = std::int64_t{1} << 40;
  EXPECT_EQ(t(Kind::Press, touch(high + 5), {60, 10}), "down 5 at 60,10");
  EXPECT_EQ(t(Kind::Move, touch(high + 5), {61, 10}), "move 5 at 61,10");
  EXPECT_EQ(t(Kind::Move, touch(5), {51, 10}), "move 4 at 51,10");
  EXPECT_EQ(t.tracker.heldCount(), 6);

  // A numbered finger that names a finger another pointer holds is dropped, and so is what follows it.
  EXPECT_EQ(t(Kind::Press, PointerSource::finger(2), {70, 10}), "");
  EXPECT_EQ(t(Kind::Move, PointerSource::finger(2), {71, 10}), "");
  EXPECT_EQ(t(Kind::Release, PointerSource::finger(2), {71, 10}), "");
  EXPECT_EQ(t(Kind::Move, touch(0), {21, 10}), "move 2 at 21,10") << "the touch holding 2 goes on";
  EXPECT_EQ(t(Kind::Press, PointerSource::finger(0), {70, 10}), "") << "nor does one take the mouse's finger";
}

// The platform lost a release (the browser reuses identifiers, a window lost the mouse's up): the
// finger has lifted and pressed again, so what it held lets go where it was, and the press is new.
// The same press sent twice is no new press: a stack held would otherwise be dropped under a finger
// that never lifted. Every kind of pointer keeps the rule.
TEST(PointerTracker, APressOfAPointerAlreadyDownCancelsItWhereItWasLastSeenUnlessItIsThatPressAgain) {
  struct Case {
    const char* kind;
    PointerSource source;
    int finger;
  };
  for (const Case& c : {Case{"mouse", kMouse, 0}, Case{"touch", touch(9), 2}, Case{"numbered finger", PointerSource::finger(6), 6}}) {
    SCOPED_TRACE(c.kind);
    Tracker t;
    t(Kind::Press, touch(1), {0, 0});  // another finger, held throughout, is not touched
    t(Kind::Press, c.source, {100, 100});
    t(Kind::Move, c.source, {120, 100});
    const std::string f = std::to_string(c.finger);
    // A pixel is the tolerance, in any direction: just inside it the same press, just outside a new one.
    EXPECT_EQ(t(Kind::Press, c.source, {120.98f, 100}), "") << "within a pixel: the same press";
    EXPECT_EQ(t(Kind::Press, c.source, {120, 99.02f}), "");
    EXPECT_EQ(t(Kind::Press, c.source, {120.69f, 100.69f}), "") << "0.98 of a pixel away, slantwise";
    EXPECT_EQ(t(Kind::Press, c.source, {120.8f, 100.8f}), "cancel " + f + " at 120,100; down " + f + " at 120.8,100.8")
        << "1.13 pixels away, slantwise: a new press";
    EXPECT_EQ(t(Kind::Press, c.source, {121.9f, 100.8f}), "cancel " + f + " at 120.8,100.8; down " + f + " at 121.9,100.8")
        << "1.1 pixels away: a new press";
    EXPECT_EQ(t(Kind::Press, c.source, {300, 400}), "cancel " + f + " at 121.9,100.8; down " + f + " at 300,400");
    EXPECT_EQ(t(Kind::Move, c.source, {310, 400}), "move " + f + " at 310,400");
    EXPECT_EQ(t(Kind::Release, c.source, {311, 400}), "up " + f + " at 311,400");
    EXPECT_EQ(t.tracker.heldCount(), 1);
  }
}

TEST(PointerTracker, WhatComesForAPointerThatIsNotDownIsDropped) {
  for (const PointerSource source : {kMouse, touch(4), PointerSource::finger(2)}) {
    Tracker t;
    // A hovering mouse, an end the platform sends for a touch it never began.
    EXPECT_EQ(t(Kind::Move, source, {5, 5}), "");
    EXPECT_EQ(t(Kind::Release, source, {5, 5}), "");
    EXPECT_EQ(t(Kind::Cancel, source, {5, 5}), "");
    // A release sent twice, and an end that comes after a cancel.
    t(Kind::Press, source, {5, 5});
    EXPECT_NE(t(Kind::Release, source, {6, 5}), "");
    EXPECT_EQ(t(Kind::Release, source, {6, 5}), "");
    t(Kind::Press, source, {5, 5});
    EXPECT_NE(t(Kind::Cancel, source, {6, 5}), "");
    EXPECT_EQ(t(Kind::Release, source, {6, 5}), "");
    EXPECT_EQ(t(Kind::Move, source, {7, 5}), "");
    EXPECT_EQ(t.tracker.heldCount(), 0);
  }
}

TEST(PointerTracker, AReleaseLetsGoWhereItLiftedAndACancelWhereThePointerWasLastSeen) {
  Tracker t;
  t(Kind::Press, touch(1), {10, 10});
  t(Kind::Press, touch(2), {50, 50});
  EXPECT_EQ(t(Kind::Move, touch(1), {30, 40}), "move 1 at 30,40");
  EXPECT_EQ(t(Kind::Move, touch(1), {30, 40}), "move 1 at 30,40") << "a move sent twice moves nowhere";
  EXPECT_EQ(t(Kind::Cancel, touch(1), {0, 0}), "cancel 1 at 30,40") << "the platform says where it likes";
  EXPECT_EQ(t(Kind::Release, touch(2), {55, 52}), "up 2 at 55,52");
}

// The window lost focus, the app went to the background, the page was hidden: mid-drag, with the
// mouse and two touches down.
TEST(PointerTracker, CancelAllLetsEveryHeldFingerGoInTheOrderOfItsNumberAndWhatFollowsStartsAfresh) {
  Tracker t;
  t(Kind::Press, touch(40), {10, 10});
  t(Kind::Press, kMouse, {20, 20});
  t(Kind::Press, PointerSource::finger(5), {30, 30});
  t(Kind::Press, touch(41), {40, 40});
  t(Kind::Move, touch(40), {15, 10});
  EXPECT_EQ(t.feed({PointerReport::cancelAll(), {Kind::Move, touch(40), {16, 10}}}),
            "cancel 0 at 20,20; cancel 1 at 15,10; cancel 2 at 40,40; cancel 5 at 30,30")
      << "and a move that comes late moves nothing";
  EXPECT_EQ(t.tracker.heldCount(), 0);
  EXPECT_EQ(t(Kind::Release, touch(41), {40, 40}), "") << "the touch that lifts when the app is back";
  EXPECT_EQ(t(Kind::Release, kMouse, {20, 20}), "");
  EXPECT_EQ(t.feed({PointerReport::cancelAll()}), "") << "twice is the same as once";
  EXPECT_EQ(t(Kind::Press, touch(41), {50, 50}), "down 1 at 50,50");
}

}  // namespace
