// Progress kept across reloads, as a player expects of a game in a browser tab: the level reached
// and a switched-off setting are still there when the page comes back.
import {test} from 'node:test';
import assert from 'node:assert/strict';

import {withGame} from './support/browser.mjs';
import {analytics, nextMove} from './support/play.mjs';

// The stacks on the board's cells, as cell and piece count.
const boardStacks = (probe) => probe.stacks.filter((s) => s.slot === 'board').map((s) => `${s.slotId}:${s.pieces}`).sort();

async function waitForLine(game, pattern, timeout) {
  const end = Date.now() + timeout;
  while (!game.lines(pattern).length) {
    assert.ok(Date.now() < end, `no line like ${pattern}; the console says: ${game.console.map((m) => m.text).join('\n')}`);
    await new Promise((resolve) => setTimeout(resolve, 250));
  }
  return game.lines(pattern);
}

test('level 0 won, the page reloaded: level 1 is built; music switched off stays off after a reload', () => withGame({query: '?autoplay=1'}, async (game) => {
  assert.deepEqual(await waitForLine(game, /^autoplay: /, 90000), ['autoplay: 1 of 1 levels won']);
  assert.equal((await game.storage())['picstack.store.Level'], '1');

  await game.goto('');
  let probe = await game.waitUntilIdle();
  assert.equal(probe.level, 1, 'the reloaded page builds the level reached');
  assert.deepEqual(analytics(await game.storage()),
                   ['Start LevelID 00000', 'Complete LevelID 00000', 'Start LevelID 00001', 'Start LevelID 00001']);

  // The gear opens the settings; the music button switches the music off.
  const fingers = await game.fingers();
  const gear = probe.controls.GearButton;
  await fingers.up(await fingers.down(gear));
  probe = await game.waitFor('the settings to open', (p) => p.controls.MusicButton &&
    Math.hypot(p.controls.MusicButton[0] - gear[0], p.controls.MusicButton[1] - gear[1]) > 40);
  await game.frames(30);
  probe = await game.probe();
  await fingers.up(await fingers.down(probe.controls.MusicButton));
  await game.frames(5);
  assert.equal((await game.storage())['picstack.store.SoundTrac'], '0');
  assert.equal((await game.audio()).loops, 0, 'the music stopped');

  await game.reload();
  probe = await game.waitUntilIdle();
  assert.equal(probe.level, 1);
  assert.equal((await game.storage())['picstack.store.SoundTrac'], '0');
  // A touch unlocks the sound, and still no music plays.
  await fingers.up(await fingers.down([8, 820]));
  await game.frames(10);
  const sound = await game.audio();
  assert.equal(sound.state, 'running');
  assert.equal(sound.loops, 0);
  assert.deepEqual(game.errors(), []);
}));

test('a level in progress is saved in the page, and a reload builds it as it was left', () => withGame({}, async (game) => {
  let probe = await game.waitUntilIdle();
  const fingers = await game.fingers();
  const move = nextMove(probe);
  await fingers.drag(move.from, move.to);
  probe = await game.waitUntilIdle();
  const left = {complete: probe.cells.complete, board: boardStacks(probe)};
  assert.ok((await game.storage())['picstack.store-text.LevelInProgress'], 'the landing saved the level');

  await game.reload();
  probe = await game.waitUntilIdle();
  assert.equal(probe.level, 0);
  assert.deepEqual({complete: probe.cells.complete, board: boardStacks(probe)}, left);
  assert.deepEqual(analytics(await game.storage()), ['Start LevelID 00000'], 'a resumed level is no new start');
  assert.deepEqual(game.errors(), []);
}));
