// The browser build's site: everything a static host serves, in one folder (build-web/site).
//   node tools/web/site.mjs --module DIR --page DIR --data DIR --out DIR
//
//   index.html, sw.js, manifest.webmanifest, icons/   the page (its scripts, style and loading screen's picture inside it),
//                                                     its service worker, what a phone's home screen
//                                                     shows; revalidated on every use
//   assets/NAME.HASH.EXT                              the module, the data
//                                                     the first board needs in one package, and every
//                                                     other data file on its own: named by a hash of
//                                                     their contents, so a host keeps them a year
//   licenses/                                         the licences and notes of the data folder
//
// The page learns the build from a table written into index.html: the module's files, the first
// package's files with their places in it, and the data files to fetch after the first board, in the
// order a player meets them, with their sizes (in pixels too, for pictures: the game lays a level out
// before its picture is in). The service worker lists every file of the build and keeps the build
// whole under a cache named after it. Every file that compresses by a twentieth or more is written
// beside itself as .gz and .br, for a host that sends them with Content-Encoding.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

// What the first board needs before its first frame: every level file (a few kilobytes in all), the
// interface's sprites and fonts, the sounds of a touch and of a completed cell; and the pictures of
// the first level, added below. Everything else comes after the first board.
const FIRST = [/^LevelDatas\//, /^Sprites\//, /^fonts\//, /^Sounds\/(?!Music\.|Win\.)/];
// Licences and notes: served beside the game, never read by it.
const DOCUMENT = /\.(md|txt)$/i;
// Kept compressed only when that saves this share of the bytes.
const WORTH_COMPRESSING = 0.95;

function parseArguments(argv) {
  const args = {};
  for (let i = 0; i < argv.length; i += 2) {
    if (!argv[i].startsWith('--') || argv[i + 1] === undefined) throw new Error(`site: bad arguments at ${argv[i]}`);
    args[argv[i].slice(2)] = path.resolve(argv[i + 1]);
  }
  for (const name of ['module', 'page', 'data', 'out']) if (!args[name]) throw new Error(`site: --${name} DIR is needed`);
  return args;
}

const hashOf = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

function listFiles(root, folder = '') {
  const out = [];
  for (const entry of fs.readdirSync(path.join(root, folder), {withFileTypes: true}).sort((a, b) => (a.name < b.name ? -1 : 1))) {
    const name = folder ? `${folder}/${entry.name}` : entry.name;
    if (entry.isDirectory()) out.push(...listFiles(root, name));
    else out.push(name);
  }
  return out;
}

// An image's size in pixels from its header (PNG's IHDR, a JPEG's start-of-frame), or null.
export function imageSize(bytes) {
  if (bytes.length >= 24 && bytes.readUInt32BE(0) === 0x89504e47 && bytes.toString('latin1', 12, 16) === 'IHDR') {
    return {width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20)};
  }
  if (bytes.length < 4 || bytes[0] !== 0xff || bytes[1] !== 0xd8) return null;
  for (let at = 2; at + 9 <= bytes.length;) {
    if (bytes[at] !== 0xff) return null;
    const marker = bytes[at + 1];
    if (marker === 0xff) {
      ++at;
      continue;
    }
    // Start of frame: baseline, extended, progressive or lossless (not the Huffman, arithmetic or
    // restart markers that share the range).
    if (marker >= 0xc0 && marker <= 0xcf && ![0xc4, 0xc8, 0xcc].includes(marker)) {
      return {width: bytes.readUInt16BE(at + 7), height: bytes.readUInt16BE(at + 5)};
    }
    at += 2 + bytes.readUInt16BE(at + 2);
  }
  return null;
}

// The data folder's files in the order a new player needs them: the first package's, then the
// pictures level by level (the next level's first), the music, the win's sound, and the rest.
function planData(dataDir) {
  const files = listFiles(dataDir).filter((name) => !DOCUMENT.test(name));
  const documents = listFiles(dataDir).filter((name) => DOCUMENT.test(name));
  const levels = files.filter((name) => /^LevelDatas\/LevelData_\d+\.json$/.test(name)).sort();
  // A level's pictures, by the Type of its file (the scene's Pictures/Level_NN and Filler_NN).
  const picturesOf = (level) => {
    let type;
    try {
      type = JSON.parse(fs.readFileSync(path.join(dataDir, level), 'utf8')).Type;
    } catch {
      return [];
    }
    if (!Number.isInteger(type) || type < 0) return [];
    const number = String(type).padStart(2, '0');
    return files.filter((name) => name.startsWith(`Pictures/Level_${number}.`) || name.startsWith(`Pictures/Filler_${number}.`));
  };
  const first = files.filter((name) => FIRST.some((rule) => rule.test(name)));
  if (levels.length) first.push(...picturesOf(levels[0]));
  const later = [];
  const add = (names) => {
    for (const name of names) if (!first.includes(name) && !later.includes(name)) later.push(name);
  };
  if (levels.length > 1) add(picturesOf(levels[1]));
  add(files.filter((name) => /^Sounds\/Music\./.test(name)));
  add(files.filter((name) => /^Sounds\/Win\./.test(name)));
  for (const level of levels.slice(2)) add(picturesOf(level));
  add(files);
  return {first: [...new Set(first)], later, documents};
}

function writeIfChanged(file, bytes) {
  fs.mkdirSync(path.dirname(file), {recursive: true});
  if (fs.existsSync(file) && fs.readFileSync(file).equals(bytes)) return;
  fs.writeFileSync(file, bytes);
}

// Writes FILE.gz and FILE.br where they save enough; a twin left from before is kept only when its
// file is named by its hash (the same name, the same bytes) and removed when no longer worth it.
function compress(file, hashed) {
  const bytes = fs.readFileSync(file);
  for (const [suffix, squeeze] of [
    ['.gz', (b) => zlib.gzipSync(b, {level: 9})],
    ['.br', (b) => zlib.brotliCompressSync(b, {params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 11,
                                                         [zlib.constants.BROTLI_PARAM_SIZE_HINT]: b.length}})],
  ]) {
    const twin = file + suffix;
    if (hashed && fs.existsSync(twin)) continue;
    const squeezed = squeeze(bytes);
    if (squeezed.length <= bytes.length * WORTH_COMPRESSING) writeIfChanged(twin, squeezed);
    else fs.rmSync(twin, {force: true});
  }
}

export function buildSite({module: moduleDir, page: pageDir, data: dataDir, out}) {
  const written = new Set();
  const write = (name, bytes) => {
    writeIfChanged(path.join(out, name), bytes);
    written.add(name);
    return name;
  };
  // An asset under a name that carries a hash of its bytes.
  const asset = (name, bytes) => {
    const ext = path.extname(name);
    return write(`assets/${path.basename(name, ext)}.${hashOf(bytes).slice(0, 16)}${ext}`, bytes);
  };

  const plan = planData(dataDir);
  const read = (name) => fs.readFileSync(path.join(dataDir, name));
  const firstBytes = plan.first.map(read);
  let offset = 0;
  const firstFiles = plan.first.map((name, i) => {
    const entry = [name, offset, firstBytes[i].length];
    offset += firstBytes[i].length;
    return entry;
  });
  const firstPackage = Buffer.concat(firstBytes);
  const later = plan.later.map((name) => {
    const bytes = read(name);
    const size = /\.(png|jpe?g)$/i.test(name) ? imageSize(bytes) : null;
    if (/\.(png|jpe?g)$/i.test(name) && !size) throw new Error(`site: cannot read the size of the picture ${name}`);
    return [name, asset(path.basename(name), bytes), bytes.length, size ? size.width : 0, size ? size.height : 0];
  });
  for (const name of plan.documents) write(`licenses/${name}`, read(name));

  const moduleFile = (name) => {
    const file = path.join(moduleDir, name);
    if (!fs.existsSync(file)) throw new Error(`site: the build made no ${file}`);
    return fs.readFileSync(file);
  };
  const js = moduleFile('picstack.js');
  const wasm = moduleFile('picstack.wasm');
  const inside = {};
  // The page's style and scripts come inside it: nothing but the page stands between a visit and its
  // first paint and its first requests. A '</script' in a script would end it early: there is none.
  for (const name of ['delivery.js', 'page.js', 'page.css']) {
    inside[name] = fs.readFileSync(path.join(pageDir, name), 'utf8');
    if (/<\/(script|style)/i.test(inside[name])) throw new Error(`site: ${name} holds a closing tag; it cannot go inside the page`);
  }
  // The loading screen's picture comes inside the page, so that the screen is whole the moment the
  // page arrives; the app icons are files of their own.
  const splash = `data:image/jpeg;base64,${fs.readFileSync(path.join(pageDir, 'icons/splash.jpg')).toString('base64')}`;
  for (const name of listFiles(pageDir, 'icons').filter((name) => name !== 'icons/splash.jpg')) {
    write(name, fs.readFileSync(path.join(pageDir, name)));
  }
  write('manifest.webmanifest', fs.readFileSync(path.join(pageDir, 'manifest.webmanifest')));

  const build = {
    module: {js: asset('picstack.js', js), wasm: asset('picstack.wasm', wasm), jsBytes: js.length, wasmBytes: wasm.length},
    first: {url: asset('first.data', firstPackage), bytes: firstPackage.length, files: firstFiles},
    later,
  };
  // The build's name: every file the page and the worker serve, by content, and what the page and the
  // worker are made of.
  const templates = ['index.html', 'sw.js.in'].map((name) => `${name}:${hashOf(fs.readFileSync(path.join(pageDir, name)))}`);
  const version = hashOf([...[...written].sort().map((name) => `${name}:${hashOf(fs.readFileSync(path.join(out, name)))}`),
                          ...Object.entries(inside).map(([name, text]) => `${name}:${hashOf(text)}`), ...templates,
                          `splash:${hashOf(splash)}`].join('\n')).slice(0, 16);
  build.version = version;

  const fill = (template, values) => template.replace(/@([A-Za-z0-9_.]+)@/g, (whole, key) => {
    if (!(key in values)) throw new Error(`site: the page names @${key}@, which the build does not make`);
    return values[key];
  });
  // The table is JSON inside a script element: no '<' may end it early.
  const table = JSON.stringify(build).replace(/</g, '\\u003c');
  write('index.html', Buffer.from(fill(fs.readFileSync(path.join(pageDir, 'index.html'), 'utf8'),
                                       {...inside, 'splash.jpg': splash, BUILD: table, VERSION: version})));
  const offline = ['./', ...[...written].filter((name) => name !== 'index.html' && !name.startsWith('licenses/')).sort()];
  write('sw.js', Buffer.from(fill(fs.readFileSync(path.join(pageDir, 'sw.js.in'), 'utf8'),
                                  {VERSION: version, FILES: JSON.stringify(offline)})));

  // What is left from an older build goes, twins and all.
  for (const name of fs.existsSync(out) ? listFiles(out) : []) {
    const original = name.replace(/\.(gz|br)$/, '');
    if (!written.has(original)) fs.rmSync(path.join(out, name));
  }
  for (const name of written) compress(path.join(out, name), name.startsWith('assets/'));

  const sent = (name) => {
    const file = path.join(out, name);
    return fs.existsSync(file + '.br') ? fs.statSync(file + '.br').size : fs.statSync(file).size;
  };
  const firstLoad = ['index.html', build.module.js, build.module.wasm, build.first.url];
  return {version, firstLoadBytes: firstLoad.reduce((sum, name) => sum + sent(name), 0),
          laterBytes: later.reduce((sum, entry) => sum + sent(entry[1]), 0), laterFiles: later.length};
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const args = parseArguments(process.argv.slice(2));
  const site = buildSite(args);
  console.log(`site: build ${site.version} in ${args.out}: ` +
              `${(site.firstLoadBytes / 1000).toFixed(0)} kB before the first board (as brotli), ` +
              `${site.laterFiles} files of ${(site.laterBytes / 1000).toFixed(0)} kB after it`);
}
