#pragma once
// The running game scene as a test outside the process reads it (the browser tests, through the
// page): the stored level, where each standing stack and its own cell show on screen, the controls
// a finger can press, and whether every dealt piece rests on a slot. It reads the scene and never
// changes it. Screen points are in drawing pixels from the top left, as a page's screenshot counts
// them.

#include <string>

namespace engine {
class Engine;
}

namespace scenes {

// One JSON object:
//   {"frame": 120, "screen": [w, h], "level": 0, "picture": null, "notice": "", "board": true, "held": false,
//    "input": true, "hint": false, "effects": false,
//    "cells": {"complete": 2, "total": 6},
//    "stacks": [{"slot": "spawn", "index": 0, "slotId": 8, "type": 1, "pieces": 3, "at": [x, y],
//                "cell": [x, y], "rests": true}, ...],
//    "pieces": {"dealt": 21, "resting": 21, "moving": 0, "stranded": 0},
//    "controls": {"GearButton": [x, y], ...}}
// "picture" names the level made from the player's picture while it is played ("your picture
// 'cat.jpg'"; null otherwise), "notice" the message shown to the player ("" when none).
// "hint" says the idle hint's hand is showing over the board (it goes at the next touch); "effects"
// that something plays over the board for a while and then goes by itself (sparks, the plane over a
// cell just completed, a cell's pulse), which a screenshot would show over the pictures.
// "index" is the spawn slot's, from the left (-1 on a board slot); "type" the segment type of the
// stack's parent piece (two parents of one type do not merge); "at" is where the stack stands,
// "cell" the middle of its own board cell; a whole stack on its own cell adds "top", the middle of
// its top ring, and "picture", the picture's colour there as [r, g, b] in 0..1. A piece is resting when
// it stands still on the slot that holds its stack, moving when it is on its way there, stranded
// when no slot holds it.
std::string probeScene(engine::Engine& engine);

}  // namespace scenes
