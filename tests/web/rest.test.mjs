// A board standing still costs the page next to nothing: its animation frames run the game (the
// idle hint's clock goes on) but draw nothing with WebGL, and the canvas keeps the picture it was
// last given; the first touch that moves a stack is drawn in its frame.
import {test} from 'node:test';
import assert from 'node:assert/strict';

import {withGame} from './support/browser.mjs';
import {nextMove} from './support/play.mjs';

const stats = (game) => game.page.evaluate(() => JSON.parse(Module.ccall('picstack_frame_stats', 'string', [], [])));
const distance = (a, b) => Math.max(...a.map((v, i) => Math.abs(v - b[i])));

// A returning player on level 1: no demonstration moves over the board.
const returning = () => {
  localStorage.setItem('picstack.store.Level', '1');
  localStorage.setItem('picstack.store.Tutorial', '1');
};

test('a board at rest draws nothing with WebGL and keeps its picture; a drag draws every frame it moves', () => withGame({before: returning}, async (game) => {
  const probe = await game.waitUntilIdle();
  assert.equal(probe.level, 1);
  await game.frames(10);
  const before = await stats(game);
  const picture = await game.screenshot();
  await game.frames(90);
  const after = await stats(game);
  assert.ok(after.engineFrames - before.engineFrames >= 60,
            `the game ran its frames: ${before.engineFrames} then ${after.engineFrames}`);
  assert.equal(after.drawnFrames, before.drawnFrames, 'no frame was drawn');
  assert.equal(after.restFrames - before.restFrames, after.engineFrames - before.engineFrames,
               'every frame showed nothing new');
  // The canvas still shows the board: the cells and the spawn row as they were.
  const still = await game.screenshot();
  for (const stack of probe.stacks) {
    assert.ok(distance(still(stack.at[0], stack.at[1], 2), picture(stack.at[0], stack.at[1], 2)) < 0.02,
              `the stack at ${stack.at} is still drawn`);
  }

  // A finger takes a stack and carries it: drawn as it moves.
  const move = nextMove(probe);
  const fingers = await game.fingers();
  const id = await fingers.down(move.from);
  const held = await stats(game);
  await fingers.slide(id, move.to, 10);
  const carried = await stats(game);
  assert.ok(carried.drawnFrames - held.drawnFrames >= 10, `drawn while carried: ${held.drawnFrames} then ${carried.drawnFrames}`);
  assert.ok(held.drawnFrames > after.drawnFrames, 'the press that lifts the stack is drawn');
  await fingers.up(id);
  await game.waitUntilIdle();
  assert.deepEqual(game.errors(), []);
}));
