// The site step on a small data folder: what the first board needs goes in one package, byte for
// byte; every other file follows in the order a player meets it, under its hash, with a picture's
// size; the service worker lists the whole build; the twins decode to their files; a changed data
// file makes a new build and leaves nothing of the old behind.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import {fileURLToPath} from 'node:url';

import {buildSite, imageSize} from '../../../tools/web/site.mjs';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
const PAGE = path.join(ROOT, 'engine/backend/web/page');
const DATA = path.join(ROOT, 'data');

function folder(tag) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `picstack-site-${tag}-`));
}

// A data folder of three levels: level 0 shows picture 2, level 1 picture 0, level 2 picture 1.
function dataFolder() {
  const data = folder('data');
  const put = (name, bytes) => {
    fs.mkdirSync(path.dirname(path.join(data, name)), {recursive: true});
    fs.writeFileSync(path.join(data, name), bytes);
  };
  [2, 0, 1].forEach((type, level) => put(`LevelDatas/LevelData_000${level}.json`, JSON.stringify({Type: type, LevelData: []})));
  put('LevelDatas/Camera.json', '{"CameraDatas": []}');
  for (const n of ['00', '01', '02']) {
    put(`Pictures/Level_${n}.jpg`, fs.readFileSync(path.join(DATA, `Pictures/Level_${n}.jpg`)));
    put(`Pictures/Filler_${n}.jpg`, fs.readFileSync(path.join(DATA, `Pictures/Filler_${n}.jpg`)));
  }
  put('Pictures/LICENSE.md', 'painted by the generator');
  put('Sprites/Top_Bar.png', fs.readFileSync(path.join(DATA, 'Sprites/Top_Bar.png')));
  put('fonts/DejaVuSans.ttf', fs.readFileSync(path.join(DATA, 'fonts/DejaVuSans.ttf')));
  for (const sound of ['Pop1', 'Win', 'Music']) put(`Sounds/${sound}.mp3`, fs.readFileSync(path.join(DATA, `Sounds/${sound}.mp3`)));
  // Bytes no compressor shrinks.
  put('Extras/Hiss.bin', crypto.randomBytes(6000));
  return data;
}

function moduleFolder() {
  const module = folder('module');
  fs.writeFileSync(path.join(module, 'picstack.js'), '// the module\n'.repeat(200));
  fs.writeFileSync(path.join(module, 'picstack.wasm'), Buffer.concat([Buffer.from([0, 0x61, 0x73, 0x6d]), Buffer.alloc(5000, 1)]));
  return module;
}

function tableOf(out) {
  const html = fs.readFileSync(path.join(out, 'index.html'), 'utf8');
  return JSON.parse(/<script type="application\/json" id="picstack-build">(.*?)<\/script>/s.exec(html)[1]);
}

test('the first board\'s files in one package, the others after it in the order they are met', () => {
  const data = dataFolder();
  const out = folder('out');
  const site = buildSite({module: moduleFolder(), page: PAGE, data, out});
  const build = tableOf(out);
  assert.equal(build.version, site.version);

  assert.deepEqual(build.first.files.map((f) => f[0]), [
    'LevelDatas/Camera.json', 'LevelDatas/LevelData_0000.json', 'LevelDatas/LevelData_0001.json',
    'LevelDatas/LevelData_0002.json', 'Sounds/Pop1.mp3', 'Sprites/Top_Bar.png', 'fonts/DejaVuSans.ttf',
    'Pictures/Filler_02.jpg', 'Pictures/Level_02.jpg']);
  const firstPackage = fs.readFileSync(path.join(out, build.first.url));
  for (const [name, offset, length] of build.first.files) {
    assert.deepEqual(firstPackage.subarray(offset, offset + length), fs.readFileSync(path.join(data, name)), name);
  }
  // The next level's pictures, the music, the win's sound, then the level after.
  assert.deepEqual(build.later.map((f) => f[0]), [
    'Pictures/Filler_00.jpg', 'Pictures/Level_00.jpg', 'Sounds/Music.mp3', 'Sounds/Win.mp3',
    'Pictures/Filler_01.jpg', 'Pictures/Level_01.jpg', 'Extras/Hiss.bin']);
  for (const [name, url, bytes, width, height] of build.later) {
    const original = fs.readFileSync(path.join(data, name));
    assert.match(url, /^assets\/[A-Za-z0-9_]+\.[0-9a-f]{16}\.(jpg|mp3|bin)$/, name);
    assert.deepEqual(fs.readFileSync(path.join(out, url)), original, name);
    assert.equal(bytes, original.length, name);
    assert.deepEqual([width, height], name.endsWith('.jpg') ? [imageSize(original).width, imageSize(original).height] : [0, 0]);
  }
  assert.deepEqual(build.later.find((f) => f[0] === 'Pictures/Level_00.jpg').slice(3), [640, 768]);
  assert.equal(fs.readFileSync(path.join(out, 'licenses/Pictures/LICENSE.md'), 'utf8'), 'painted by the generator');

  // The worker keeps every file the page uses, and nothing else.
  const sw = fs.readFileSync(path.join(out, 'sw.js'), 'utf8');
  assert.ok(sw.includes(`const VERSION = '${site.version}'`));
  const files = JSON.parse(/const FILES = (\[.*?\]);/s.exec(sw)[1]);
  for (const url of [build.module.js, build.module.wasm, build.first.url, ...build.later.map((f) => f[1]),
                     'manifest.webmanifest', 'icons/icon-192.png']) {
    assert.ok(files.includes(url), url);
  }
  assert.ok(files.includes('./'));
  assert.ok(!files.some((name) => name.startsWith('licenses/') || name === 'sw.js' || /\.(gz|br)$/.test(name)));
  for (const name of files.filter((n) => n !== './')) assert.ok(fs.existsSync(path.join(out, name)), name);

  // Twins decode to their files; a file that hardly shrinks has none.
  const wasm = path.join(out, build.module.wasm);
  assert.deepEqual(zlib.brotliDecompressSync(fs.readFileSync(wasm + '.br')), fs.readFileSync(wasm));
  assert.deepEqual(zlib.gunzipSync(fs.readFileSync(wasm + '.gz')), fs.readFileSync(wasm));
  const hiss = path.join(out, build.later.find((f) => f[0] === 'Extras/Hiss.bin')[1]);
  assert.ok(!fs.existsSync(hiss + '.br') && !fs.existsSync(hiss + '.gz'));
});

test('a changed data file makes a new build, whose site holds nothing of the old one but what is the same', () => {
  const data = dataFolder();
  const module = moduleFolder();
  const out = folder('out');
  const first = buildSite({module, page: PAGE, data, out});
  const before = tableOf(out);
  const wasmTime = fs.statSync(path.join(out, before.module.wasm + '.br')).mtimeMs;

  fs.writeFileSync(path.join(data, 'LevelDatas/LevelData_0001.json'), JSON.stringify({Type: 0, LevelData: [], Note: 'B'}));
  const second = buildSite({module, page: PAGE, data, out});
  const after = tableOf(out);
  assert.notEqual(second.version, first.version);
  assert.notEqual(after.first.url, before.first.url);
  assert.equal(after.module.wasm, before.module.wasm, 'the same module under the same name');
  assert.equal(fs.statSync(path.join(out, after.module.wasm + '.br')).mtimeMs, wasmTime, 'and not compressed again');
  for (const stale of [before.first.url, before.first.url + '.br', before.first.url + '.gz']) {
    assert.ok(!fs.existsSync(path.join(out, stale)), stale);
  }
  assert.ok(fs.readFileSync(path.join(out, 'sw.js'), 'utf8').includes(second.version));
});

test('a change of the page alone makes a new build', () => {
  const data = dataFolder();
  const module = moduleFolder();
  const page = folder('page');
  fs.cpSync(PAGE, page, {recursive: true});
  const first = buildSite({module, page, data, out: folder('out')});
  fs.appendFileSync(path.join(page, 'page.js'), '\n// a second thought\n');
  assert.notEqual(buildSite({module, page, data, out: folder('out')}).version, first.version);
});

test('a picture\'s size is read from its header', () => {
  const png = fs.readFileSync(path.join(DATA, 'Sprites/Top_Bar.png'));
  assert.deepEqual(imageSize(png), {width: png.readUInt32BE(16), height: png.readUInt32BE(20)});
  assert.deepEqual(imageSize(fs.readFileSync(path.join(DATA, 'Pictures/Level_15.jpg'))), {width: 1152, height: 1408});
  // A progressive JPEG's frame header, after other segments.
  const progressive = Buffer.from([0xff, 0xd8, 0xff, 0xe0, 0x00, 0x04, 0x00, 0x00, 0xff, 0xc4, 0x00, 0x03, 0x00,
                                   0xff, 0xc2, 0x00, 0x0b, 0x08, 0x01, 0x2c, 0x02, 0x58, 0x01, 0x01, 0x11, 0x00]);
  assert.deepEqual(imageSize(progressive), {width: 600, height: 300});
  for (const bytes of [Buffer.from('not a picture'), Buffer.from([0xff, 0xd8, 0x00]), Buffer.alloc(0)]) {
    assert.equal(imageSize(bytes), null);
  }
});
