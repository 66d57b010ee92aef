// Headless Chromium for the browser tests: a browser of its own with a fresh profile for every test,
// the built page (build-web/) served on a port of its own, the page's console collected, and fingers
// and a mouse that go through the browser's input, as a player's would. The game is read through its
// scene probe (scenes/play/scene_probe.h), in CSS pixels of the page.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {execFileSync} from 'node:child_process';
import {fileURLToPath} from 'node:url';
import puppeteer from 'puppeteer-core';

import {serve} from '../../../tools/web/server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const ROOT = path.resolve(here, '../../..');
// The browser build's tree, and the site in it that a static host would serve.
export const BUILD = process.env.PICSTACK_WEB_BUILD || path.join(ROOT, 'build-web');
export const SITE = path.join(BUILD, 'site');

// A phone as it is, and the same layout at a quarter of the pixels for the tests that play for long
// (SwiftShader draws four times the pixels about three times slower).
export const PHONE = {width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true};
export const PHONE_1X = {...PHONE, deviceScaleFactor: 1};
export const PHONE_3X = {...PHONE, deviceScaleFactor: 3};
export const DESKTOP = {width: 1280, height: 800, deviceScaleFactor: 1, isMobile: false, hasTouch: false};

export function chromiumPath() {
  if (process.env.PICSTACK_CHROMIUM) return process.env.PICSTACK_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], {encoding: 'utf8'}).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no Chromium on PATH (scripts/web installs it; PICSTACK_CHROMIUM names another)');
}

// The switches every Chromium of the tests runs with.
export function chromiumArgs() {
  const args = [
    // WebGL 2 through SwiftShader, which needs no GPU.
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    // The machine's network is closed: Chromium's own connections would only wait.
    '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return args;
}

// Starts a browser on a fresh profile and a server for the site; close() ends both. `extra` are
// more command-line switches for Chromium; `server` is a running server to use instead (its owner
// closes it), `intercept` the new server's hook (tools/web/server.mjs).
export async function launch(extra = [], {server = null, intercept = null} = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'picstack-chromium-'));
  const browser = await puppeteer.launch({executablePath: chromiumPath(), headless: true, userDataDir: profile,
                                          args: [...chromiumArgs(), ...extra]});
  const own = !server;
  if (own) server = await serve(SITE, {intercept});
  return {
    browser,
    server,
    async close() {
      await browser.close();
      if (own) await server.close();
      fs.rmSync(profile, {recursive: true, force: true});
    },
  };
}

// Runs `body(game, session)` on a tab of the game in a browser of its own (Game.open's options, and
// launch's as `args`, `server` and `intercept`), and closes the browser and the server whatever happens.
export async function withGame(options, body) {
  const session = await launch(options.args || [], options);
  try {
    return await body(await Game.open(session, options), session);
  } finally {
    await session.close();
  }
}

// One tab of the game. `query` is the page's query string ("?autoplay=3").
export class Game {
  // `before` runs in the page before any of its scripts, on every load.
  static async open(session, {viewport = PHONE_1X, query = '', before = null} = {}) {
    const page = await session.browser.newPage();
    await page.setViewport(viewport);
    if (before) await page.evaluateOnNewDocument(before);
    const game = new Game(session, page);
    await game.goto(query);
    return game;
  }

  constructor(session, page) {
    this.session = session;
    this.page = page;
    this.console = [];  // {type, text} of every console message and uncaught error, in order
    page.on('console', (message) => this.console.push({type: message.type(), text: message.text()}));
    page.on('pageerror', (error) => this.console.push({type: 'error', text: String(error)}));
  }

  async goto(query = '') {
    await this.page.goto(this.session.server.url + query, {waitUntil: 'load'});
    await this.waitForBoard();
  }

  async reload() {
    await this.page.reload({waitUntil: 'load'});
    await this.waitForBoard();
  }

  // Until the first frame with a level's board was drawn.
  async waitForBoard(timeout = 60000) {
    await this.page.waitForFunction(() => window.picstackPage && window.picstackPage.times.board, {timeout});
  }

  errors() {
    return this.console.filter((m) => m.type === 'error').map((m) => m.text);
  }

  lines(pattern) {
    return this.console.map((m) => m.text).filter((text) => pattern.test(text));
  }

  // The scene probe's JSON with every screen point in CSS pixels of the page.
  async probe() {
    const {probe, width, height} = await this.page.evaluate(() => ({
      probe: JSON.parse(Module.ccall('picstack_probe', 'string', [], [])),
      width: window.innerWidth,
      height: window.innerHeight,
    }));
    const scale = [width / probe.screen[0], height / probe.screen[1]];
    const css = (point) => (Array.isArray(point) ? [point[0] * scale[0], point[1] * scale[1]] : point);
    for (const stack of probe.stacks) {
      for (const key of ['at', 'cell', 'top']) if (stack[key]) stack[key] = css(stack[key]);
    }
    for (const name of Object.keys(probe.controls)) probe.controls[name] = css(probe.controls[name]);
    return probe;
  }

  // Polls the probe until `test` holds of it; the last probe.
  async waitFor(what, test, timeout = 20000) {
    const end = Date.now() + timeout;
    for (;;) {
      const probe = await this.probe();
      if (test(probe)) return probe;
      if (Date.now() > end) throw new Error(`timed out waiting for ${what}; the game shows ${JSON.stringify(probe)}`);
      await this.frames(5);
    }
  }

  // A touch on the backdrop, where it presses nothing: the idle hint's hand goes, and stays away for
  // the next ten seconds (a screenshot's pixels are then the board's).
  async touchBackdrop() {
    const fingers = await this.fingers();
    const {width, height} = this.page.viewport();
    await fingers.tap([width - 6, height * 0.8]);
    await this.waitFor('the idle hint to go', (p) => !p.hint);
  }

  // Waits until the player may drag (no tutorial move shown, nothing held), every dealt stack has
  // grown in and stands still, and nothing plays over the board (the sparks of a landing).
  async waitUntilIdle(timeout = 20000) {
    return this.waitFor('the board to be still and free', (p) =>
      p.board && p.input && !p.held && !p.effects && p.pieces.moving === 0 && p.pieces.stranded === 0 &&
      p.stacks.every((s) => s.rests), timeout);
  }

  // Lets the browser run `n` animation frames.
  async frames(n = 1) {
    await this.page.evaluate((count) => new Promise((resolve) => {
      const step = (left) => (left <= 0 ? resolve() : requestAnimationFrame(() => step(left - 1)));
      step(count);
    }), n);
  }

  // The sound the page plays: the audio context's state, loops playing, and clips started by name.
  async audio() {
    return this.page.evaluate(() => (Module.audioStatus ? Module.audioStatus() : null));
  }

  async storage() {
    return this.page.evaluate(() => Object.fromEntries(Object.keys(localStorage).map((k) => [k, localStorage.getItem(k)])));
  }

  async fingers() {
    return new Fingers(this, await this.page.createCDPSession());
  }

  // A drag with the mouse's main button, a frame or two between its steps.
  async mouseDrag(from, to, steps = 8) {
    await this.page.mouse.move(from[0], from[1]);
    await this.page.mouse.down();
    await this.frames(2);
    for (let i = 1; i <= steps; ++i) {
      const t = i / steps;
      await this.page.mouse.move(from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t);
      await this.frames(1);
    }
    await this.page.mouse.up();
    await this.frames(2);
  }

  // The page's pixels as the browser composited them: a function from CSS pixel to [r, g, b] in 0..1,
  // the mean over a square of `radius` device pixels around it.
  async screenshot(file) {
    const png = await this.page.screenshot(file ? {path: file} : {});
    const image = await this.page.evaluate(async (base64) => {
      const blob = await (await fetch('data:image/png;base64,' + base64)).blob();
      const bitmap = await createImageBitmap(blob);
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      return {width: bitmap.width, height: bitmap.height, data: Array.from(context.getImageData(0, 0, bitmap.width, bitmap.height).data)};
    }, Buffer.from(png).toString('base64'));
    const ratio = image.width / (await this.page.evaluate(() => window.innerWidth));
    return (x, y, radius = 1) => {
      const sum = [0, 0, 0];
      let n = 0;
      const cx = Math.round(x * ratio), cy = Math.round(y * ratio);
      for (let dy = -radius; dy <= radius; ++dy) {
        for (let dx = -radius; dx <= radius; ++dx) {
          const px = Math.min(image.width - 1, Math.max(0, cx + dx)), py = Math.min(image.height - 1, Math.max(0, cy + dy));
          const i = (py * image.width + px) * 4;
          for (let k = 0; k < 3; ++k) sum[k] += image.data[i + k] / 255;
          ++n;
        }
      }
      return sum.map((v) => v / n);
    };
  }
}

// Touches through the browser's input (the DevTools protocol's touch events), several at once: each
// finger is a touch point of its own. A start or a move lists every point down (those not moving
// stay where they are); an end or a cancel lists the points it ends.
export class Fingers {
  constructor(game, client) {
    this.game = game;
    this.client = client;
    this.points = new Map();
    this.nextId = 1;
  }

  async send(type, points = [...this.points.values()]) {
    const touchPoints = points.map(({id, x, y}) => ({id, x, y}));
    await this.client.send('Input.dispatchTouchEvent', {type, touchPoints});
  }

  // A new finger down at [x, y]; its id.
  async down([x, y]) {
    const id = this.nextId++;
    this.points.set(id, {id, x, y});
    await this.send('touchStart');
    await this.game.frames(2);
    return id;
  }

  async move(id, [x, y]) {
    Object.assign(this.points.get(id), {x, y});
    await this.send('touchMove');
    await this.game.frames(1);
  }

  // Moves a finger to `to` in `steps` steps.
  async slide(id, to, steps = 8) {
    const {x, y} = this.points.get(id);
    for (let i = 1; i <= steps; ++i) {
      const t = i / steps;
      await this.move(id, [x + (to[0] - x) * t, y + (to[1] - y) * t]);
    }
  }

  async up(id) {
    const point = this.points.get(id);
    this.points.delete(id);
    await this.send('touchEnd', [point]);
    await this.game.frames(2);
  }

  // The browser takes every touch away at once (a gesture, a call).
  async cancel() {
    this.points.clear();
    await this.send('touchCancel', []);
    await this.game.frames(2);
  }

  async tap(at) {
    await this.up(await this.down(at));
  }

  async drag(from, to, steps = 8) {
    const id = await this.down(from);
    await this.slide(id, to, steps);
    await this.up(id);
  }
}
