// What a phone's first minute fetches: the loading screen shows the game at once and its bar moves
// with the bytes of the first load; nothing but the first board's files comes before the first board,
// the rest after it; a level whose picture is still on its way waits behind the loading screen, and a
// fetch that fails is tried again and named.
import {test} from 'node:test';
import assert from 'node:assert/strict';

import {PHONE, PHONE_1X, launch} from './support/browser.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const wallTimeOf = (page, name) => page.evaluate((key) => performance.timeOrigin + window.picstackPage.times[key], name);

test('the loading screen shows the game at once, its bar follows the bytes, and only the first board comes before the board', async () => {
  const session = await launch();
  try {
    const page = await session.browser.newPage();
    await page.setViewport(PHONE);
    // Every value the bar takes, with the bytes received by then, as the page counts them.
    await page.evaluateOnNewDocument(() => {
      window.barSeen = [];
      document.addEventListener('DOMContentLoaded', () => {
        const loading = document.getElementById('loading');
        new MutationObserver(() => window.barSeen.push({at: performance.timeOrigin + performance.now(),
                                                        value: Number(loading.getAttribute('aria-valuenow'))}))
          .observe(loading, {attributes: true, attributeFilter: ['aria-valuenow']});
      });
    });
    // A slow link, so that the first load takes a few seconds; the bytes as the browser gets them.
    const client = await page.createCDPSession();
    await client.send('Network.enable');
    await client.send('Network.emulateNetworkConditions', {offline: false, latency: 40, downloadThroughput: 3e6 / 8, uploadThroughput: 3e6 / 8});
    const received = [];  // [wall ms, decoded bytes, url]
    const urls = new Map();
    let offset = null;
    client.on('Network.requestWillBeSent', (e) => {
      if (offset === null) offset = e.wallTime - e.timestamp;
      urls.set(e.requestId, e.request.url);
    });
    client.on('Network.dataReceived', (e) => received.push([(e.timestamp + offset) * 1000, e.dataLength, urls.get(e.requestId)]));

    await page.goto(session.server.url);
    // The first thing painted is the game's name and picture over the bar.
    const screen = await page.evaluate(() => {
      const loading = document.getElementById('loading');
      const picture = loading.querySelector('.picture');
      return {title: loading.querySelector('.title').textContent, picture: picture.complete && picture.naturalWidth,
              shown: getComputedStyle(loading).opacity};
    });
    assert.deepEqual(screen, {title: 'Picstack', picture: 360, shown: '1'});
    await page.waitForFunction(() => window.picstackPage && window.picstackPage.times.board, {timeout: 90000});
    const board = await wallTimeOf(page, 'board');
    const {seen, build} = await page.evaluate(() => ({seen: window.barSeen, build: window.picstackDelivery.build}));

    // The bar only grows, in many steps, to the end.
    const values = seen.map((s) => s.value);
    assert.deepEqual(values, [...values].sort((a, b) => a - b), `the bar went back: ${values}`);
    assert.ok(new Set(values.filter((v) => v > 0 && v < 95)).size >= 5, `the bar moved in few steps: ${values}`);
    assert.equal(values[values.length - 1], 100);
    // At each step it shows the share of the first load's bytes the browser had (95 of 100 for all):
    // never more, and less only by what the page had yet to read of them.
    const firstLoad = [build.module.wasm, build.module.js, build.first.url];
    const total = build.module.wasmBytes + build.module.jsBytes + build.first.bytes;
    const bytesBy = (time) => received.filter(([at, , url]) => at <= time && firstLoad.some((name) => url.endsWith(name)))
      .reduce((sum, [, n]) => sum + n, 0);
    for (const {at, value} of seen.filter((s) => s.value > 0 && s.value < 95)) {
      const share = 95 * bytesBy(at) / total;
      assert.ok(value <= share + 2 && value >= share - 20, `the bar showed ${value} when ${share.toFixed(0)} of 95 had come`);
    }

    // Before the first board, none of the files that come after it.
    const laterNames = new Set(build.later.map((entry) => '/' + entry[1]));
    const early = session.server.requests.filter((r) => laterNames.has(r.name) && r.at < board).map((r) => r.name);
    assert.deepEqual(early, []);
    // After it, all of them, compressed where the build compressed them.
    await page.waitForFunction(() => window.picstackDelivery.coming().length === 0, {timeout: 90000});
    const after = session.server.requests.filter((r) => laterNames.has(r.name));
    assert.equal(new Set(after.map((r) => r.name)).size, laterNames.size);
    const wasm = session.server.requests.find((r) => r.name === '/' + build.module.wasm);
    assert.equal(wasm.encoding, 'br');
  } finally {
    await session.close();
  }
});

test('a level whose picture is still on its way waits behind the loading screen; a failed fetch is tried again and named', async () => {
  let refused = 0;
  let servedAt = 0;
  // The stored level's picture: refused twice by the server, then sent a second and a half late.
  const intercept = async (name) => {
    if (!/\/Level_05\.[0-9a-f]{16}\.jpg$/.test(name)) return null;
    if (refused < 2) {
      ++refused;
      return {status: 503};
    }
    await sleep(1500);
    servedAt = Date.now();
    return null;
  };
  const session = await launch([], {intercept});
  try {
    const page = await session.browser.newPage();
    await page.setViewport(PHONE_1X);
    await page.evaluateOnNewDocument(() => {
      localStorage.setItem('picstack.store.Level', '5');
      localStorage.setItem('picstack.store.Tutorial', '1');
    });
    const console_ = [];
    page.on('console', (message) => console_.push({type: message.type(), text: message.text()}));
    await page.goto(session.server.url);

    const retried = /^\[warning\] Level_05\.jpg did not arrive \(the server answered 503\); trying again in \d+(\.\d+)? s$/;
    for (const end = Date.now() + 60000; console_.filter((m) => retried.test(m.text)).length < 2;) {
      assert.ok(Date.now() < end, `no two retries named: ${console_.map((m) => m.text).join('\n')}`);
      await sleep(100);
    }
    // Meanwhile the game waits behind the loading screen, which names the file.
    const waiting = await page.evaluate(() => ({done: document.getElementById('loading').classList.contains('done'),
                                                status: document.querySelector('#loading .status').textContent,
                                                board: window.picstackPage.times.board || null}));
    assert.equal(waiting.done, false);
    assert.equal(waiting.board, null);
    assert.match(waiting.status, /Level_05\.jpg/);

    await page.waitForFunction(() => window.picstackPage.times.board, {timeout: 60000});
    assert.ok(await wallTimeOf(page, 'board') >= servedAt, 'the board was drawn before its picture came');
    const probe = JSON.parse(await page.evaluate(() => Module.ccall('picstack_probe', 'string', [], [])));
    assert.equal(probe.level, 5);
    assert.equal(probe.board, true);
    await page.waitForFunction(() => document.getElementById('loading').classList.contains('done'));
    // The picture was the first file after the first package: the waiting frame asked for it first.
    const build = await page.evaluate(() => window.picstackDelivery.build);
    const laterNames = new Set(build.later.map((entry) => '/' + entry[1]));
    const firstLater = session.server.requests.find((r) => laterNames.has(r.name));
    assert.match(firstLater.name, /\/(Level|Filler)_05\./);
    // The browser's own line for each refusal is all the console holds of errors.
    assert.deepEqual(console_.filter((m) => m.type === 'error' && !/^Failed to load resource: .* 503/.test(m.text)).map((m) => m.text), []);
  } finally {
    await session.close();
  }
});
