// Fingers doing what fingers do on a phone: two at once, a touch the browser cancels halfway, the
// phone turned while a stack is held. Whatever happens, every stack ends up standing on a slot and
// nothing goes wrong on the console.
import {test} from 'node:test';
import assert from 'node:assert/strict';

import {PHONE_1X, withGame} from './support/browser.mjs';
import {nextMove} from './support/play.mjs';

const halfway = (from, to) => [(from[0] + to[0]) / 2, (from[1] + to[1]) / 2];
const spawnStacks = (probe) => probe.stacks.filter((s) => s.slot === 'spawn').map((s) => `${s.index}:${s.slotId}:${s.pieces}`);

test('two fingers, a cancelled touch and a turned phone leave no stack stranded', () => withGame({viewport: PHONE_1X}, async (game) => {
  const fingers = await game.fingers();

  // Two fingers take two stacks at once: one is carried, the other finger holds nothing.
  let probe = await game.waitUntilIdle();
  const spawned = probe.stacks.filter((s) => s.slot === 'spawn');
  assert.ok(spawned.length >= 2);
  const before = probe.pieces.dealt;
  const a = await fingers.down(spawned[0].at);
  const b = await fingers.down(spawned[1].at);
  for (let i = 1; i <= 8; ++i) {
    const t = i / 8;
    await fingers.move(a, [spawned[0].at[0], spawned[0].at[1] - 200 * t]);
    await fingers.move(b, [spawned[1].at[0] + 60 * t, spawned[1].at[1] - 150 * t]);
  }
  probe = await game.probe();
  assert.equal(probe.held, true);
  await fingers.up(b);
  await fingers.up(a);
  probe = await game.waitUntilIdle();
  assert.equal(probe.pieces.stranded, 0);
  assert.equal(probe.pieces.dealt, before);

  // The browser cancels a touch halfway to the cell: the stack goes back to its spawn slot.
  let move = nextMove(probe);
  const spawnBefore = spawnStacks(probe);
  const c = await fingers.down(move.from);
  await fingers.slide(c, halfway(move.from, move.to), 5);
  assert.equal((await game.probe()).held, true);
  await fingers.cancel();
  probe = await game.waitUntilIdle();
  assert.deepEqual(spawnStacks(probe), spawnBefore, 'the cancelled stack is back on its spawn slot');
  assert.equal(probe.pieces.stranded, 0);

  // The phone turns while a stack is held, and turns back before the finger lifts.
  move = nextMove(probe);
  const d = await fingers.down(move.from);
  await fingers.slide(d, halfway(move.from, move.to), 5);
  await game.page.setViewport({...PHONE_1X, width: PHONE_1X.height, height: PHONE_1X.width, isLandscape: true});
  await game.frames(10);
  await fingers.slide(d, [PHONE_1X.height / 2, PHONE_1X.width / 2], 4);
  await game.page.setViewport(PHONE_1X);
  await game.frames(10);
  await fingers.up(d);
  probe = await game.waitUntilIdle();
  assert.equal(probe.pieces.stranded, 0);
  assert.deepEqual(probe.screen, [PHONE_1X.width, PHONE_1X.height], 'the canvas follows the turns');
  // And the game plays on: the next stack still goes where it belongs.
  move = nextMove(probe);
  const complete = probe.cells.complete;
  await fingers.drag(move.from, move.to);
  probe = await game.waitUntilIdle();
  assert.ok(probe.stacks.some((s) => s.slot === 'board' && s.slotId === move.stack.slotId));
  assert.ok(probe.cells.complete >= complete);
  assert.deepEqual(game.errors(), []);
}));

// Hides or shows the page as the browser does when the player switches away.
async function setHidden(game, hidden) {
  await game.page.evaluate((value) => {
    Object.defineProperty(document, 'hidden', {value, configurable: true});
    Object.defineProperty(document, 'visibilityState', {value: value ? 'hidden' : 'visible', configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

test('a hidden page runs no frames, holds its sound and lets go of a held stack', () => withGame({}, async (game) => {
  let probe = await game.waitUntilIdle();
  const fingers = await game.fingers();
  const move = nextMove(probe);
  const spawnBefore = spawnStacks(probe);
  const id = await fingers.down(move.from);
  await fingers.slide(id, halfway(move.from, move.to), 5);
  assert.equal((await game.probe()).held, true);
  assert.equal((await game.audio()).state, 'running');

  await setHidden(game, true);
  const hiddenAt = (await game.probe()).frame;
  await game.frames(30);
  assert.equal((await game.probe()).frame, hiddenAt, 'no frame runs while hidden');
  assert.equal((await game.audio()).state, 'suspended');

  await setHidden(game, false);
  probe = await game.waitUntilIdle();
  assert.ok(probe.frame > hiddenAt);
  assert.deepEqual(spawnStacks(probe), spawnBefore, 'the stack let go went back to its slot');
  // The finger that was down when the page went away moves nothing when it lifts.
  await fingers.slide(id, move.to, 3);
  await fingers.up(id);
  probe = await game.waitUntilIdle();
  assert.deepEqual(spawnStacks(probe), spawnBefore);
  assert.equal((await game.audio()).state, 'running');
  assert.deepEqual(game.errors(), []);
}));
