// Playing by touch and by mouse, through the browser's own input: a stack carried onto its cell
// merges there, the level plays to its win, and the progress lands in the page's storage.
import {test} from 'node:test';
import assert from 'node:assert/strict';

import {DESKTOP, PHONE_1X, withGame} from './support/browser.mjs';
import {analytics, nextMove, playLevel, tapUntil} from './support/play.mjs';

// Records navigator.vibrate's patterns, so that haptics can be seen in a browser without a motor.
const recordVibration = () => {
  window.vibrations = [];
  navigator.vibrate = (pattern) => {
    window.vibrations.push(Array.isArray(pattern) ? pattern : [pattern]);
    return true;
  };
};

// What the board shows once the stack has landed on its cell: the pieces there, and the whole cells.
function expectedDrop(probe, stack) {
  const standing = probe.stacks.find((s) => s.slot === 'board' && s.slotId === stack.slotId);
  const pieces = stack.pieces + (standing ? standing.pieces : 0);
  return {pieces, complete: probe.cells.complete + (pieces === 9 ? 1 : 0)};
}

function checkDrop(probe, stack, expected) {
  const landed = probe.stacks.find((s) => s.slot === 'board' && s.slotId === stack.slotId);
  assert.ok(landed, `no stack on cell ${stack.slotId}: ${JSON.stringify(probe.stacks)}`);
  assert.equal(landed.pieces, expected.pieces, 'the carried stack stands on its cell, merged with any there');
  assert.equal(probe.cells.complete, expected.complete);
}

test('a finger carries the first stack of level 0 onto its cell, plays the level to its win, and it is stored', () => withGame({viewport: PHONE_1X, before: recordVibration}, async (game) => {
  let probe = await game.waitUntilIdle();
  const {stack: first, from, to} = nextMove(probe);
  const expected = expectedDrop(probe, first);
  const fingers = await game.fingers();
  await fingers.drag(from, to);

  probe = await game.waitUntilIdle();
  checkDrop(probe, first, expected);
  assert.ok((await game.page.evaluate(() => window.vibrations)).length > 0, 'the whole cell buzzed');
  const sound = await game.audio();
  assert.equal(sound.state, 'running', 'the first touch unlocked the sound');
  assert.equal(sound.loops, 1, 'the music plays');
  assert.ok(Object.keys(sound.plays).some((clip) => clip !== 'Music.wav'), `a sound played: ${JSON.stringify(sound)}`);
  let storage = await game.storage();
  assert.equal(storage['picstack.store.Level'], '0');
  assert.deepEqual(analytics(storage), ['Start LevelID 00000']);

  await playLevel(game, (from, to) => fingers.drag(from, to));
  probe = await tapUntil(game, fingers, 'NextLevelButton', (p) => p.level === 1 && p.board);
  storage = await game.storage();
  assert.equal(storage['picstack.store.Level'], '1');
  assert.deepEqual(analytics(storage), ['Start LevelID 00000', 'Complete LevelID 00000', 'Start LevelID 00001']);
  assert.deepEqual(game.errors(), []);
}));

test('a mouse drag on a desktop-sized page carries the first stack onto its cell', () => withGame({viewport: DESKTOP}, async (game) => {
  let probe = await game.waitUntilIdle();
  const {stack: first, from, to} = nextMove(probe);
  const expected = expectedDrop(probe, first);
  await game.mouseDrag(from, to);
  probe = await game.waitUntilIdle();
  checkDrop(probe, first, expected);
  assert.deepEqual(analytics(await game.storage()), ['Start LevelID 00000']);
  assert.deepEqual(game.errors(), []);
}));
