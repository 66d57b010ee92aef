// Haptics in the page, counted at navigator.vibrate: one pick-up and drop of a stack is felt as a few
// spread-out ticks, not a rattle of restarts, and a page that nobody has touched yet (the autoplay)
// never asks to vibrate, which the browser would refuse with an error.
import {test} from 'node:test';
import assert from 'node:assert/strict';

import {Game, PHONE_1X, launch, withGame} from './support/browser.mjs';
import {nextMove} from './support/play.mjs';

// Records every navigator.vibrate call with its time; the tutorial is done, so the board is free at once.
const recordVibration = () => {
  window.vibrations = [];
  navigator.vibrate = (pattern) => {
    window.vibrations.push({at: performance.now(), pattern: Array.isArray(pattern) ? pattern : [pattern]});
    return true;
  };
  if (!localStorage.getItem('picstack.store.Tutorial')) localStorage.setItem('picstack.store.Tutorial', '1');
};

const vibrations = (game) => game.page.evaluate(() => window.vibrations);

test('one pick-up and drop vibrates a few times, each at least a quarter second after the last', () => withGame({viewport: PHONE_1X, before: recordVibration}, async (game) => {
  let probe = await game.waitUntilIdle();
  const move = nextMove(probe);
  const fingers = await game.fingers();
  const id = await fingers.down(move.from);
  await fingers.slide(id, move.to);
  // Held for a second, as a player who looks where to put it.
  await new Promise((resolve) => setTimeout(resolve, 1000));
  await fingers.up(id);
  probe = await game.waitUntilIdle();
  await new Promise((resolve) => setTimeout(resolve, 500));
  const calls = await vibrations(game);
  console.log(`navigator.vibrate calls for one pick-up and drop: ${calls.length}`);
  assert.ok(calls.length >= 2, `the pick-up and the landing are felt: ${JSON.stringify(calls)}`);
  assert.ok(calls.length <= 10, `${calls.length} calls rattle: ${JSON.stringify(calls)}`);
  for (let i = 1; i < calls.length; ++i) {
    assert.ok(calls[i].at - calls[i - 1].at >= 240, `two calls ${(calls[i].at - calls[i - 1].at).toFixed(0)} ms apart`);
  }
  assert.deepEqual(game.errors(), []);
}));

// Reads the page without a user gesture: puppeteer's own evaluate calls count as one, and would
// give the page the activation this test is about.
async function quietly(client, expression) {
  const {result} = await client.send('Runtime.evaluate', {expression, returnByValue: true, userGesture: false});
  return result.value;
}

test('the autoplay plays a level without vibrating; the first touch lets the page vibrate', async () => {
  const session = await launch();
  try {
    const page = await session.browser.newPage();
    await page.setViewport(PHONE_1X);
    await page.evaluateOnNewDocument(recordVibration);
    const lines = [];
    page.on('console', (message) => lines.push({type: message.type(), text: message.text()}));
    page.on('pageerror', (error) => lines.push({type: 'error', text: String(error)}));
    await page.goto(session.server.url + '?autoplay=1', {waitUntil: 'load'});
    const client = await page.createCDPSession();
    const end = Date.now() + 90000;
    while (!lines.some((m) => /^autoplay: /.test(m.text))) {
      assert.ok(Date.now() < end, `no closing line; the console says: ${lines.map((m) => m.text).join('\n')}`);
      await new Promise((resolve) => setTimeout(resolve, 250));
    }
    assert.equal(await quietly(client, 'navigator.userActivation.hasBeenActive'), false, 'nothing touched the page');
    assert.deepEqual(await quietly(client, 'window.vibrations'), [], 'a page nobody touched asked to vibrate');

    const game = new Game(session, page);
    game.console = lines;
    const probe = await game.waitUntilIdle();
    const move = nextMove(probe);
    const fingers = await game.fingers();
    await fingers.drag(move.from, move.to);
    await game.waitUntilIdle();
    assert.ok((await vibrations(game)).length > 0, 'the touch that picked a stack up was felt');
    assert.deepEqual(game.errors(), []);
  } finally {
    await session.close();
  }
});
