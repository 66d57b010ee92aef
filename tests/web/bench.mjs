// scripts/web bench: the browser build's figures, reported (never asserted): the size of the module
// and the data as a server sends them compressed, the time from navigation to the first board frame
// in headless Chromium, and the frame time of level 15 there against the native build drawing
// through SDL's offscreen driver on the same machine in the same run.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import {execFileSync} from 'node:child_process';

import {BUILD, PHONE, PHONE_1X, ROOT, withGame} from './support/browser.mjs';

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const quantile = (values, q) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(q * values.length))];
const kib = (bytes) => `${(bytes / 1024).toFixed(0)} KiB`;

function sizes() {
  const rows = [];
  for (const name of ['picstack.wasm', 'picstack.js', 'picstack.data']) {
    const bytes = fs.readFileSync(path.join(BUILD, name));
    const gzip = zlib.gzipSync(bytes, {level: 9}).length;
    const brotli = zlib.brotliCompressSync(bytes, {params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 11}}).length;
    rows.push([name, kib(bytes.length), kib(gzip), kib(brotli)]);
  }
  return rows;
}

// Milliseconds from navigation to the first frame that shows a board, on a fresh profile each time.
async function startup(viewport, runs) {
  const times = [];
  for (let i = 0; i < runs; ++i) {
    times.push(await withGame({viewport}, (game) => game.page.evaluate(() => window.picstackPage.times.board)));
  }
  return times;
}

// Level 15 standing still in the page: the browser's frame intervals and the engine's frame time.
async function webFrames(viewport) {
  const before = () => {
    localStorage.setItem('picstack.store.Level', '15');
    localStorage.setItem('picstack.store.Tutorial', '1');
  };
  return withGame({viewport, before}, async (game) => {
    await game.waitUntilIdle(60000);
    const frameStats = () => game.page.evaluate(() => JSON.parse(Module.ccall('picstack_frame_stats', 'string', [], [])));
    const before = await frameStats();
    const intervals = await game.page.evaluate(() => new Promise((resolve) => {
      const seen = [];
      let last = performance.now();
      const step = (now) => {
        seen.push(now - last);
        last = now;
        if (seen.length < 301) requestAnimationFrame(step);
        else resolve(seen.slice(1));
      };
      requestAnimationFrame(step);
    }));
    const stats = await frameStats();
    return {interval: median(intervals), intervalP95: quantile(intervals, 0.95), ...stats,
            engine: stats.engineFrames - before.engineFrames, drawn: stats.drawnFrames - before.drawnFrames};
  });
}

// The native build's frame of level 15 through SDL's offscreen driver, every frame drawn whole: two
// screenshot runs of different lengths, so that start-up and the PNG drop out.
function nativeFrames(width, height) {
  const exe = path.join(ROOT, 'build/picstack');
  if (!fs.existsSync(exe)) return null;
  const user = fs.mkdtempSync(path.join(os.tmpdir(), 'picstack-bench-'));
  const env = {...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy'};
  try {
    // Fifteen levels played headless leave level 15 stored.
    execFileSync(exe, ['--headless', '--autoplay', '15', '--user-dir', user], {env, stdio: 'ignore'});
    const run = (frames) => {
      const start = process.hrtime.bigint();
      execFileSync(exe, ['--screenshot', path.join(user, 'shot.png'), '--frames', String(frames), '--size',
                         `${width}x${height}`, '--user-dir', user, '--draw-whole'], {env, stdio: 'ignore'});
      return Number(process.hrtime.bigint() - start) / 1e6;
    };
    const short = median([run(60), run(60), run(60)]);
    const long = median([run(360), run(360), run(360)]);
    return (long - short) / 300;
  } finally {
    fs.rmSync(user, {recursive: true, force: true});
  }
}

const lines = [];
const say = (line) => {
  lines.push(line);
  console.log(line);
};
say('| file | size | gzip -9 | brotli 11 |');
say('|---|---|---|---|');
for (const row of sizes()) say(`| ${row.join(' | ')} |`);
say('');
for (const [name, viewport] of [['390x844@2', PHONE], ['390x844@1', PHONE_1X]]) {
  const times = await startup(viewport, 5);
  say(`navigation to the first board frame, ${name}: median ${median(times).toFixed(0)} ms ` +
      `(${times.map((t) => t.toFixed(0)).join(', ')})`);
}
for (const [name, viewport] of [['390x844@1', PHONE_1X], ['390x844@2', PHONE]]) {
  const web = await webFrames(viewport);
  say(`level 15 in the page, ${name}: frame interval median ${web.interval.toFixed(1)} ms (p95 ${web.intervalP95.toFixed(1)}), ` +
      `engine frame on the main thread median ${web.medianMs.toFixed(2)} ms (p95 ${web.p95Ms.toFixed(2)}), ` +
      `${web.drawn} of ${web.engine} engine frames drawn with WebGL (the last drawn: ${web.drawCalls} draw calls)`);
}
for (const [width, height] of [[390, 844], [780, 1688]]) {
  const native = nativeFrames(width, height);
  say(native === null ? 'native: build/picstack is not built (scripts/build)'
                      : `level 15 native (SDL offscreen, Mesa), ${width}x${height}: ${native.toFixed(2)} ms a frame`);
}
