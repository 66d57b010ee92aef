// The page as a player first meets it: it loads, the first board is drawn right, nothing goes wrong
// on the console, and the scripted player wins levels in it as it does headless.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';

import {PHONE, PHONE_1X, PHONE_3X, ROOT, launch, withGame} from './support/browser.mjs';

// The largest difference of the three channels.
const distance = (a, b) => Math.max(...a.map((v, i) => Math.abs(v - b[i])));
const text = (c) => `(${c.map((v) => v.toFixed(2)).join(', ')})`;

test('the page draws level 0: the board, its stacks and the top bar, with no error on the console', () => withGame({viewport: PHONE}, async (game) => {
  await game.waitUntilIdle();
  await game.touchBackdrop();
  const probe = await game.waitUntilIdle();
  assert.equal(probe.level, 0);
  assert.deepEqual(probe.screen, [PHONE.width * PHONE.deviceScaleFactor, PHONE.height * PHONE.deviceScaleFactor],
                   'the canvas draws in device pixels');
  assert.equal(await game.page.$eval('#loading', (e) => e.classList.contains('done')), true, 'the loading bar is gone');
  const pixel = await game.screenshot();
  assert.equal((await game.probe()).hint, false, 'no hint over the board in the screenshot');

  // Cells that start whole show their part of the picture on top, as the native screenshot does.
  const whole = probe.stacks.filter((s) => s.top);
  assert.ok(whole.length >= 3, `level 0 starts with whole cells: ${JSON.stringify(probe.stacks)}`);
  for (const stack of whole) {
    const seen = pixel(stack.top[0], stack.top[1], 2);
    assert.ok(distance(seen, stack.picture) < 0.1,
              `the whole stack of cell ${stack.slotId} shows ${text(seen)}, its picture there is ${text(stack.picture)}`);
  }
  // Every spawn slot holds a stack, drawn where the probe says (not the backdrop's grey).
  const spawned = probe.stacks.filter((s) => s.slot === 'spawn');
  assert.equal(spawned.length, 3);
  const backdrop = pixel(4, PHONE.height - 60, 2);
  for (const stack of spawned) {
    const seen = pixel(stack.at[0], stack.at[1], 2);
    assert.ok(distance(seen, backdrop) > 0.05, `spawn slot ${stack.index} shows the backdrop ${text(seen)}`);
  }
  // The top bar's blue runs along the top.
  const barFile = fs.readFileSync(path.join(ROOT, 'data/Sprites/Top_Bar.png')).toString('base64');
  const bar = await game.page.evaluate(async (base64) => {
    const bitmap = await createImageBitmap(await (await fetch('data:image/png;base64,' + base64)).blob());
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    return Array.from(context.getImageData(Math.round(bitmap.width * 0.3), 20, 1, 1).data.slice(0, 3)).map((v) => v / 255);
  }, barFile);
  for (const x of [PHONE.width * 0.3, PHONE.width * 0.7]) {
    const seen = pixel(x, 5, 1);
    assert.ok(distance(seen, bar) < 0.08, `at (${x}, 5) the page shows ${text(seen)}, the top bar is ${text(bar)}`);
  }

  // A notched phone's insets (CSS env(safe-area-inset-*)) move the top bar below the notch.
  const gear = probe.controls.GearButton;
  await game.page.addStyleTag({content: '#safe-area { padding: 47px 0 34px 0 !important; }'});
  const notched = await game.waitFor('the top bar below the notch', (p) => Math.abs(p.controls.GearButton[1] - gear[1] - 47) < 1);
  assert.equal(notched.controls.GearButton[0], gear[0]);

  assert.deepEqual(game.errors(), []);
  const times = await game.page.evaluate(() => window.picstackPage.times);
  console.log(`first frame ${times['first-frame'].toFixed(0)} ms, first board frame ${times.board.toFixed(0)} ms after navigation`);
}));

test('?autoplay=3 wins three levels in the page and says so on the console', () => withGame({query: '?autoplay=3'}, async (game) => {
  const end = Date.now() + 150000;
  while (!game.lines(/^autoplay: /).length) {
    assert.ok(Date.now() < end, `no closing line; the console says: ${game.console.map((m) => m.text).join('\n')}`);
    await new Promise((resolve) => setTimeout(resolve, 500));
  }
  assert.deepEqual(game.lines(/^autoplay: /), ['autoplay: 3 of 3 levels won']);
  assert.deepEqual(game.lines(/^level \d+ won: /).map((line) => line.split(' ')[1]), ['0', '1', '2']);
  assert.equal((await game.storage())['picstack.store.Level'], '3', 'the progress is stored');
  assert.deepEqual(game.errors(), []);
}));

test('the game draws again when the browser takes its WebGL context away and gives it back', () => withGame({viewport: PHONE_1X}, async (game) => {
  const probe = await game.waitUntilIdle();
  const whole = probe.stacks.filter((s) => s.top);
  assert.ok(whole.length > 0);
  const lose = () => game.page.evaluate(() => {
    window.lostContext = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
    window.lostContext.loseContext();
  });
  await lose();
  await game.page.waitForFunction(() => document.getElementById('canvas').getContext('webgl2').isContextLost());
  await game.frames(10);
  await game.page.evaluate(() => window.lostContext.restoreContext());
  await game.page.waitForFunction(() => !document.getElementById('canvas').getContext('webgl2').isContextLost());
  await game.frames(20);
  // Everything is uploaded again, the level pictures that gave their pixels up included.
  await game.touchBackdrop();
  const pixel = await game.screenshot();
  assert.equal((await game.probe()).hint, false, 'no hint over the board in the screenshot');
  for (const stack of whole) {
    const seen = pixel(stack.top[0], stack.top[1], 1);
    assert.ok(distance(seen, stack.picture) < 0.1, `after the context came back, cell ${stack.slotId} shows ${text(seen)}`);
  }
  assert.deepEqual(game.lines(/WebGL context/), [
    '[warning] the browser took the WebGL context away; the game waits for it to come back',
    '[info] the WebGL context is back',
  ]);
  assert.deepEqual(game.errors(), []);
}));

test('a phone of three device pixels per CSS pixel is drawn at two, with no multisampling on a software rasteriser', () => withGame({viewport: PHONE_3X}, async (game) => {
  const probe = await game.waitUntilIdle();
  assert.deepEqual(probe.screen, [PHONE_3X.width * 2, PHONE_3X.height * 2], 'the drawing buffer stops at two pixels per CSS pixel');
  assert.deepEqual(await game.page.evaluate(() => [document.getElementById('canvas').clientWidth, window.innerWidth]),
                   [PHONE_3X.width, PHONE_3X.width], 'the canvas still fills the page');
  // The browser names the GPU only through its unmasked renderer string: SwiftShader here.
  const lines = game.lines(/the scene is drawn/);
  assert.equal(lines.length, 1);
  assert.match(lines[0], /without multisampling \('.*SwiftShader.*' draws on the CPU/);
  assert.deepEqual(game.errors(), []);
}));

test('a browser without WebGL 2 is told so in place of the game', async () => {
  const session = await launch(['--disable-webgl2']);
  try {
    const page = await session.browser.newPage();
    await page.goto(session.server.url);
    const message = await page.waitForFunction(() => {
      const box = document.getElementById('message');
      return !box.hidden && box.textContent.trim();
    }, {timeout: 20000});
    assert.match(await message.jsonValue(), /^This browser cannot show Picstack: it has no WebGL 2\./);
    assert.equal(await page.evaluate(() => typeof (window.Module && window.Module.ccall)), 'undefined', 'the module is not even started');
    // The first load was asked for by the page's head, before any script could tell; nothing after it is.
    const later = await page.evaluate(() => window.picstackDelivery.build.later.map((entry) => '/' + entry[1]));
    assert.deepEqual([...session.server.hits.keys()].filter((name) => later.includes(name)), []);
  } finally {
    await session.close();
  }
});
