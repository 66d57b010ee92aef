// scripts/web bench: the browser build's figures, reported (never asserted), each from a fresh
// browser profile on the served site:
//   - the bytes over the wire before the first board frame, and the time from navigation to that
//     frame, on an emulated 4G link (40 ms, 9 Mbit/s each way, through the DevTools protocol);
//   - what a second visit downloads (counted on the wire in front of the server);
//   - Lighthouse 12's mobile Performance score and its metrics (its own simulated slow 4G);
//   - the page's frames of level 15 at 2 and 3 device pixels per CSS pixel: how many are drawn at
//     rest, and what a drawn one costs with a stack carried;
//   - the native build's frame of level 15 through SDL's offscreen driver, for comparison.
// Options: --site DIR (default build-web/site), --server python (Python's http.server, which sends
// no encodings and no cache headers, in place of tools/web/server.mjs), --runs N (4G loads, 3),
// --no-lighthouse.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {execFileSync, spawn} from 'node:child_process';

import lighthouse from 'lighthouse';
import * as chromeLauncher from 'chrome-launcher';

import {PHONE, PHONE_3X, ROOT, SITE, Game, chromiumPath, chromiumArgs, launch} from '../../tests/web/support/browser.mjs';
import {serve} from '../../tools/web/server.mjs';
import {relay} from './wire.mjs';

const options = {site: SITE, server: 'picstack', runs: 3, lighthouse: true};
for (let args = process.argv.slice(2); args.length;) {
  const flag = args.shift();
  if (flag === '--site') options.site = path.resolve(args.shift());
  else if (flag === '--server') options.server = args.shift();
  else if (flag === '--runs') options.runs = Number(args.shift());
  else if (flag === '--no-lighthouse') options.lighthouse = false;
  else throw new Error(`scripts/web bench: unknown option ${flag}`);
}

// The emulated phone link: 40 ms from a request to its answer's first byte, and 9 Mbit/s.
const LINK = {offline: false, latency: 40, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8};

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kb = (bytes) => `${(bytes / 1000).toFixed(0)} kB`;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The site's server: ours, or Python's as a plain static server.
async function startServer() {
  if (options.server !== 'python') return serve(options.site);
  const probe = await serve(options.site);
  const port = Number(new URL(probe.url).port);
  await probe.close();
  const child = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', options.site],
                      {stdio: 'ignore'});
  const url = `http://127.0.0.1:${port}/`;
  for (let i = 0; i < 100; ++i) {
    try {
      await fetch(url);
      break;
    } catch {
      await sleep(100);
    }
  }
  return {url, close: async () => child.kill()};
}

// Network accounting of one target (the page or a service worker) through its DevTools session:
// the bytes each request took on the wire, with the times they arrived, and the link emulated.
async function account(session, requests) {
  await session.send('Network.enable');
  await session.send('Network.emulateNetworkConditions', LINK);
  let offset = null;  // wall time minus the protocol's monotonic time, in seconds
  session.on('Network.requestWillBeSent', (e) => {
    if (offset === null) offset = e.wallTime - e.timestamp;
    requests.set(e.requestId, {url: e.request.url, chunks: [], finished: null, total: 0});
  });
  session.on('Network.responseReceived', (e) => {
    const r = requests.get(e.requestId);
    if (r) r.cached = e.response.fromDiskCache || e.response.fromServiceWorker || e.response.fromPrefetchCache;
  });
  session.on('Network.dataReceived', (e) => {
    const r = requests.get(e.requestId);
    if (r && offset !== null) r.chunks.push([(e.timestamp + offset) * 1000, e.encodedDataLength]);
  });
  session.on('Network.loadingFinished', (e) => {
    const r = requests.get(e.requestId);
    if (r && offset !== null) Object.assign(r, {finished: (e.timestamp + offset) * 1000, total: e.encodedDataLength});
  });
}

// Bytes the requests took on the wire until `until` (milliseconds since the epoch).
function wireBytes(requests, until) {
  let sum = 0;
  for (const r of requests.values()) {
    if (r.cached) continue;
    if (r.finished !== null && r.finished <= until) sum += r.total;
    else sum += r.chunks.filter(([at]) => at <= until).reduce((s, [, n]) => s + n, 0);
  }
  return sum;
}

// One first visit over the 4G link on a fresh profile: milliseconds to the first board frame and
// the bytes before it. With `secondVisit`, the page is then left to settle (its service worker
// installed with everything) and opened again in a new tab, whose visit is counted on the wire.
async function visit(server, {secondVisit = false} = {}) {
  const wire = await relay(server.url);
  const session = await launch([], {server: {url: wire.url}});
  const requests = new Map();
  session.browser.on('targetcreated', async (target) => {
    if (target.type() !== 'service_worker') return;
    try {
      await account(await target.createCDPSession(), requests);
    } catch {
      // a worker that ended before it could be watched
    }
  });
  try {
    const page = await session.browser.newPage();
    await page.setViewport(PHONE);
    await account(await page.createCDPSession(), requests);
    await page.goto(wire.url, {waitUntil: 'load'});
    await page.waitForFunction(() => window.picstackPage && window.picstackPage.times.board, {timeout: 120000});
    const {board, boardAt} = await page.evaluate(() => ({board: picstackPage.times.board,
                                                        boardAt: performance.timeOrigin + picstackPage.times.board}));
    const result = {board, bytes: wireBytes(requests, boardAt)};
    if (!secondVisit) return result;

    // Everything fetched and kept: the worker controls the page and holds the whole build.
    await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller) {
        await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve));
      }
      return registration.active.state;
    });
    await sleep(3000);
    result.firstVisitBytes = wire.bytes();
    await page.close();
    const from = Date.now();
    const answersFrom = server.requests ? server.requests.length : 0;
    const again = await session.browser.newPage();
    await again.setViewport(PHONE);
    await again.goto(wire.url, {waitUntil: 'load'});
    await again.waitForFunction(() => window.picstackPage && window.picstackPage.times.board, {timeout: 120000});
    await sleep(3000);
    result.secondVisitBytes = wire.bytes(from);
    if (server.requests) {
      const answers = server.requests.slice(answersFrom);
      result.secondVisitAnswers = `${answers.length} requests (${answers.map((r) => `${r.name} ${r.status}`).join(', ') || 'none'}), ` +
        `${answers.reduce((sum, r) => sum + r.bytes, 0)} bytes of content`;
    }
    return result;
  } finally {
    await session.close();
    await wire.close();
  }
}

// Lighthouse's mobile run (its defaults: a phone's screen, simulated slow 4G and a slowed CPU).
async function lighthouseRun(server) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'picstack-lighthouse-'));
  const chrome = await chromeLauncher.launch({chromePath: chromiumPath(), userDataDir: profile,
                                              chromeFlags: ['--headless=new', ...chromiumArgs()]});
  try {
    const run = await lighthouse(server.url, {port: chrome.port, output: 'json', logLevel: 'error',
                                              onlyCategories: ['performance']});
    const audits = run.lhr.audits;
    const value = (id) => audits[id].displayValue;
    return {score: Math.round(run.lhr.categories.performance.score * 100), fcp: value('first-contentful-paint'),
            lcp: value('largest-contentful-paint'), tbt: value('total-blocking-time'), si: value('speed-index'),
            cls: value('cumulative-layout-shift'), warnings: run.lhr.runWarnings};
  } finally {
    await chrome.kill();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

// CPU seconds so far of the browser's processes of a kind ('gpu-process', 'renderer'): the frame's
// cost on a software rasteriser is mostly the GPU process's.
const TICK = Number(execFileSync('getconf', ['CLK_TCK'], {encoding: 'utf8'}).trim()) || 100;
function cpuOf(browserPid, type) {
  const processes = new Map();  // pid -> {parent, seconds, type}
  for (const pid of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      processes.set(Number(pid), {parent: Number(fields[1]), seconds: (Number(fields[11]) + Number(fields[12])) / TICK,
                                  command: fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8')});
    } catch {
      // a process that ended meanwhile
    }
  }
  // The browser's descendants (its launcher may be a script that starts it as a child).
  const descends = (pid) => {
    for (let p = processes.get(pid); p; p = processes.get(p.parent)) if (p.parent === browserPid) return true;
    return false;
  };
  let seconds = 0;
  for (const [pid, p] of processes) if (p.command.includes(`--type=${type}`) && descends(pid)) seconds += p.seconds;
  return seconds;
}

// Level 15 in the page: standing still, how many of the engine's frames are drawn at all (a frame at
// rest draws nothing); then with a stack held and carried in circles, so that every frame is drawn,
// the CPU a drawn frame costs in the browser's GPU process and the page's, the interval between them,
// the engine's frame time, and the drawing buffer's size.
async function webFrames(server, viewport) {
  const session = await launch([], {server});
  try {
    const before = () => {
      localStorage.setItem('picstack.store.Level', '15');
      localStorage.setItem('picstack.store.Tutorial', '1');
    };
    const game = await Game.open(session, {viewport, before});
    const probe = await game.waitUntilIdle(60000);
    const frameStats = () => game.page.evaluate(() => JSON.parse(Module.ccall('picstack_frame_stats', 'string', [], [])));
    const rest0 = await frameStats();
    await game.frames(300);
    const rest1 = await frameStats();
    const still = {engine: rest1.engineFrames - rest0.engineFrames, drawn: rest1.drawnFrames - rest0.drawnFrames};

    const stack = probe.stacks.find((s) => s.slot === 'spawn' && s.rests);
    const fingers = await game.fingers();
    const finger = await fingers.down(stack.at);
    const pid = session.browser.process().pid;
    const cpuBefore = {gpu: cpuOf(pid, 'gpu-process'), page: cpuOf(pid, 'renderer')};
    const held0 = await frameStats();
    const start = Date.now();
    const steps = 180;
    for (let i = 0; i < steps; ++i) {
      const angle = (i / 30) * 2 * Math.PI;
      await fingers.move(finger, [stack.at[0] + 40 * Math.cos(angle), stack.at[1] - 120 + 40 * Math.sin(angle)]);
    }
    const held1 = await frameStats();
    const drawn = Math.max(1, held1.drawnFrames - held0.drawnFrames);
    const gpuMs = (cpuOf(pid, 'gpu-process') - cpuBefore.gpu) * 1000 / drawn;
    const pageMs = (cpuOf(pid, 'renderer') - cpuBefore.page) * 1000 / drawn;
    const interval = (Date.now() - start) / drawn;
    return {still, drawn, interval, buffer: probe.screen, gpuMs, pageMs, ...held1};
  } finally {
    await session.close();
  }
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

const say = (line) => console.log(line);
const server = await startServer();
try {
  say(`site ${path.relative(process.cwd(), options.site) || '.'}, served by ${options.server === 'python' ? "Python's http.server" : 'tools/web/server.mjs'}`);
  const firsts = [];
  for (let i = 0; i < options.runs; ++i) firsts.push(await visit(server, {secondVisit: i === 0}));
  say(`4G (40 ms, 9 Mbit/s), first visit, ${options.runs} fresh profiles:`);
  say(`  first board frame: median ${median(firsts.map((r) => r.board)).toFixed(0)} ms (${firsts.map((r) => r.board.toFixed(0)).join(', ')})`);
  say(`  bytes over the wire before it: median ${kb(median(firsts.map((r) => r.bytes)))} (${firsts.map((r) => kb(r.bytes)).join(', ')})`);
  say(`  the whole first visit, every file kept by the service worker: ${kb(firsts[0].firstVisitBytes)} sent by the server`);
  say(`second visit (a new tab on the same profile): ${firsts[0].secondVisitBytes} bytes on the wire from the server` +
      (firsts[0].secondVisitAnswers ? `: ${firsts[0].secondVisitAnswers}` : ''));
  if (options.lighthouse) {
    const lh = await lighthouseRun(server);
    say(`Lighthouse ${JSON.parse(fs.readFileSync(new URL('./node_modules/lighthouse/package.json', import.meta.url))).version}, mobile: ` +
        `Performance ${lh.score} (first contentful paint ${lh.fcp}, largest contentful paint ${lh.lcp}, total blocking ` +
        `time ${lh.tbt}, speed index ${lh.si}, layout shift ${lh.cls})`);
    for (const warning of lh.warnings) say(`  Lighthouse warns: ${warning}`);
  }
  for (const [name, viewport] of [['390x844@2', PHONE], ['390x844@3', PHONE_3X]]) {
    const web = await webFrames(server, viewport);
    say(`level 15 in the page, ${name}: drawing buffer ${web.buffer.join('x')}; standing still, ${web.still.drawn} of ` +
        `${web.still.engine} engine frames drawn; a stack carried, CPU a drawn frame ${web.gpuMs.toFixed(1)} ms in the GPU ` +
        `process and ${web.pageMs.toFixed(1)} ms in the page's, a frame every ${web.interval.toFixed(1)} ms, the engine's ` +
        `frame on the main thread median ${web.medianMs.toFixed(2)} ms (p95 ${web.p95Ms.toFixed(2)}), ${web.drawCalls} draw calls`);
  }
} finally {
  await server.close();
}
for (const [width, height] of [[390, 844], [780, 1688]]) {
  const native = nativeFrames(width, height);
  say(native === null ? 'native: build/picstack is not built (scripts/build)'
                      : `level 15 native (SDL offscreen, Mesa), ${width}x${height}: ${native.toFixed(2)} ms a frame`);
}
