// Progress kept across reloads, as a player expects of a game in a browser tab: the level reached
// and a switched-off setting are still there when the page comes back.
import {test} from 'node:test';
import assert from 'node:assert/strict';

import {PHONE_1X, withGame} from './support/browser.mjs';
import {analytics, nextMove, playLevel} from './support/play.mjs';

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

test('level 0 won by touch and the page reloaded before Next: its win screen comes back, its win is reported once', () => withGame({viewport: PHONE_1X, before: () => {
  if (!localStorage.getItem('picstack.store.Tutorial')) localStorage.setItem('picstack.store.Tutorial', '1');
}}, async (game) => {
  const fingers = await game.fingers();
  await playLevel(game, (from, to) => fingers.drag(from, to));
  const won = ['Start LevelID 00000', 'Complete LevelID 00000'];
  assert.deepEqual(analytics(await game.storage()), won);
  assert.ok((await game.storage())['picstack.store-text.LevelInProgress'], 'the win is kept in the page');

  // Reloaded within the wait before the win screen, and again once it shows.
  for (const when of ['right after the win', 'on its win screen']) {
    await game.reload();
    const probe = await game.waitFor(`the win screen of level 0 back (${when})`, (p) => p.board && p.controls.NextLevelButton);
    assert.equal(probe.level, 0, when);
    assert.equal(probe.cells.complete, probe.cells.total, `${when}: the board comes back won, not dealt afresh`);
    assert.deepEqual(analytics(await game.storage()), won, `${when}: no new start, no second win`);
    await game.frames(200);
  }

  const next = (await game.probe()).controls.NextLevelButton;
  await fingers.tap(next);
  const probe = await game.waitFor('level 1', (p) => p.board && p.level === 1);
  assert.equal(probe.cells.complete, 0);
  const storage = await game.storage();
  assert.equal(storage['picstack.store.Level'], '1');
  assert.equal(storage['picstack.store-text.LevelInProgress'], undefined, 'the won board is let go of');
  assert.deepEqual(analytics(storage), [...won, 'Start LevelID 00001']);
  assert.deepEqual(game.errors(), []);
}));
