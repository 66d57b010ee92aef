// A photo picked through the settings' photo button, as a phone's picker gives it, becomes the next
// level: played to its win by touch, kept in the browser's storage across a reload, and followed by
// the level that was in play. A file that is no picture is named on the screen, and play goes on.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {ROOT, withGame} from './support/browser.mjs';
import {analytics, nextMove, playLevel, tapUntil} from './support/play.mjs';

const PHOTO = path.join(ROOT, 'docs', 'photo.jpg');

// Opens the settings, presses the photo button and answers the picker with `file`.
async function pick(game, file) {
  const fingers = await game.fingers();
  let probe = await game.waitUntilIdle();
  const gear = probe.controls.GearButton;
  await fingers.tap(gear);
  probe = await game.waitFor('the photo button to come out', (p) => p.controls.PictureButton &&
    Math.hypot(p.controls.PictureButton[0] - gear[0], p.controls.PictureButton[1] - gear[1]) > 100);
  await game.frames(30);
  probe = await game.probe();
  const chooser = game.page.waitForFileChooser({timeout: 15000});
  await fingers.tap(probe.controls.PictureButton);
  const picker = await chooser;
  assert.equal(picker.isMultiple(), false);
  assert.equal(await game.page.$eval('#picture-picker', (input) => input.accept), 'image/*');
  await picker.accept([file]);
}

test('a photo picked in the page is played, kept across a reload, and the level in play comes back', () => withGame({}, async (game) => {
  await pick(game, PHOTO);
  let probe = await game.waitFor('the photo\'s level', (p) => p.board && p.picture === "your picture 'photo.jpg'", 30000);
  assert.equal(probe.level, 0, 'the stored level waits');
  const fingers = await game.fingers();
  for (let i = 0; i < 2; ++i) {
    probe = await game.waitUntilIdle();
    const move = nextMove(probe);
    await fingers.drag(move.from, move.to);
  }
  probe = await game.waitUntilIdle();
  const left = probe.stacks.filter((s) => s.slot === 'board').map((s) => `${s.slotId}:${s.pieces}`).sort();

  // The picture lives in IndexedDB, the level and its progress in localStorage.
  await game.frames(30);
  await game.reload();
  probe = await game.waitUntilIdle(30000);
  assert.equal(probe.picture, "your picture 'photo.jpg'");
  assert.deepEqual(probe.stacks.filter((s) => s.slot === 'board').map((s) => `${s.slotId}:${s.pieces}`).sort(), left);

  await playLevel(game, (from, to) => fingers.drag(from, to));
  probe = await tapUntil(game, fingers, 'NextLevelButton', (p) => p.board && p.picture === null && p.level === 0);
  const events = analytics(await game.storage());
  assert.equal(events[0], 'Start LevelID 00000');
  assert.match(events[1], /^Start PlayerLevel [0-9a-f]{8}$/);
  assert.equal(events[2], 'Complete' + events[1].slice(5));
  assert.equal(events.filter((e) => e === 'Start LevelID 00000').length, 1, 'level 0 goes on as the same attempt');
  assert.deepEqual(game.errors(), []);
}));

test('a file that is no picture is named on the screen and the level in play goes on', () => withGame({}, async (game) => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'picstack-picture-'));
  const notes = path.join(folder, 'notes.txt');
  fs.writeFileSync(notes, 'a shopping list\n');
  try {
    const before = await game.waitUntilIdle();
    await pick(game, notes);
    const probe = await game.waitFor('the notice', (p) => p.notice !== '' && !p.notice.startsWith('Making'), 20000);
    assert.equal(probe.notice, "'notes.txt' cannot be played: it is not a PNG or JPEG picture");
    assert.equal(probe.picture, null);
    assert.equal(probe.level, before.level);
    assert.equal(probe.cells.total, before.cells.total);
    assert.deepEqual(game.errors(), []);
  } finally {
    fs.rmSync(folder, {recursive: true, force: true});
  }
}));
