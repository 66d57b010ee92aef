// Two tabs of the page on one browser profile share its storage, as two games on one user folder
// share their files. The first tab keeps the progress; a second one plays from a copy in memory and
// says so, so that neither skips the other's levels nor overwrites its analytics entries. Both with
// the browser's Web Locks and with the heartbeat the page falls back to without them.
import {test} from 'node:test';
import assert from 'node:assert/strict';

import {Game, launch} from './support/browser.mjs';
import {analytics, nextMove} from './support/play.mjs';

// The page's storage but the lock's own heartbeat, which the holder rewrites every two seconds.
async function progress(game) {
  const storage = await game.storage();
  delete storage['picstack.tab-lock'];
  return storage;
}

const secondTab = /another game is running on the user folder '\/picstack' \(the page's storage is held by another tab of this page/;

// A tab in front plays: the browser runs no animation frames in the others.
async function playOneMove(game) {
  await game.page.bringToFront();
  const probe = await game.waitUntilIdle();
  const fingers = await game.fingers();
  const move = nextMove(probe);
  await fingers.drag(move.from, move.to);
  await game.waitUntilIdle();
}

// A page without the Web Locks API, as an older browser or an insecure origin has it.
const withoutWebLocks = () => {
  Object.defineProperty(Navigator.prototype, 'locks', {get: () => undefined, configurable: true});
};

for (const [how, before] of [['with Web Locks', null], ['with the heartbeat', withoutWebLocks]]) {
  test(`a second tab plays from a copy and says so; the first keeps the progress (${how})`, async () => {
    const session = await launch();
    try {
      const first = await Game.open(session, {before});
      await playOneMove(first);
      const saved = await progress(first);
      assert.ok(saved['picstack.store-text.LevelInProgress'], 'the first tab saves its landing');
      assert.deepEqual(first.errors(), []);

      const second = await Game.open(session, {before});
      assert.equal(second.lines(secondTab).length, 1, second.console.map((m) => m.text).join('\n'));
      // The second tab shows the progress as it was, and plays, but writes nothing of it.
      await second.page.bringToFront();
      let probe = await second.waitUntilIdle();
      assert.equal(probe.level, 0);
      await playOneMove(second);
      assert.deepEqual(await progress(second), saved, 'the second tab wrote nothing');
      assert.deepEqual(analytics(await progress(second)), ['Start LevelID 00000']);

      // The first tab goes on saving, unaware of the second.
      await playOneMove(first);
      const after = await progress(first);
      assert.notEqual(after['picstack.store-text.LevelInProgress'], saved['picstack.store-text.LevelInProgress']);
      assert.deepEqual(analytics(after), ['Start LevelID 00000']);
      assert.deepEqual(first.errors(), []);
      assert.deepEqual(second.errors().filter((e) => !secondTab.test(e)), []);

      // Once the first tab is closed, a new tab holds the storage again.
      await first.page.close();
      const third = await Game.open(session, {before});
      await third.page.bringToFront();
      probe = await third.waitUntilIdle();
      assert.equal(third.lines(secondTab).length, 0, third.console.map((m) => m.text).join('\n'));
      await playOneMove(third);
      assert.notEqual((await progress(third))['picstack.store-text.LevelInProgress'],
                      after['picstack.store-text.LevelInProgress'], 'the new tab saves');
      assert.deepEqual(third.errors(), []);
    } finally {
      await session.close();
    }
  });
}
