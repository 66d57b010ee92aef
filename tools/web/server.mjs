// The site's static server (scripts/web serve, the browser tests and their benchmark): it answers
// as a static host for the game should, and the README's browser section lists the same rules.
//   - A file the build compressed is sent as its .br or .gz twin when the browser accepts that
//     encoding, with Content-Encoding and Vary: Accept-Encoding (never compressed on the fly).
//   - Content-Type by extension: wasm as application/wasm, so the browser compiles it as it arrives.
//   - Cache-Control: files under assets/ carry their content's hash in their names and are kept a
//     year without asking again; everything else (the page, the service worker, the manifest, the
//     icons) is revalidated on every use with its ETag, and answered 304 when unchanged.
// Only files under the root are served: a path that leaves it, or names no regular file, is a 404.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

export const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.mp3': 'audio/mpeg',
  '.ttf': 'font/ttf',
  '.txt': 'text/plain; charset=utf-8',
  '.md': 'text/markdown; charset=utf-8',
};

// The folder whose files are named by their content's hash.
export const HASHED_FOLDER = 'assets/';
export const IMMUTABLE = 'public, max-age=31536000, immutable';
export const REVALIDATE = 'no-cache';

// The encodings a request accepts, best first, among those the build writes.
function acceptedEncodings(header = '') {
  const accepted = new Set();
  for (const part of header.split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => /^\s*q=([\d.]+)/.exec(p)).find(Boolean);
    if (name && (!q || Number(q[1]) > 0)) accepted.add(name);
  }
  return [['br', '.br'], ['gzip', '.gz']].filter(([name]) => accepted.has(name));
}

function regularFile(file) {
  try {
    return fs.statSync(file).isFile() ? fs.statSync(file) : null;
  } catch {
    return null;
  }
}

// Serves the files under `root` on 127.0.0.1 (port 0: one the system picks) until close().
// `intercept(name, request)`, when given, may answer a request itself (the tests' failing network):
// it returns {status, delayMs} or a promise of one, or nothing to serve the file. Every answer is
// logged in `requests` ({name, status, encoding, bytes, at}), with `bytes` the body's length.
export async function serve(root, {port = 0, host = '127.0.0.1', intercept = null} = {}) {
  let base = path.resolve(root);
  const requests = [];
  const hits = new Map();
  const server = http.createServer(async (request, response) => {
    const url = new URL(request.url, 'http://localhost');
    let name;
    try {
      name = decodeURIComponent(url.pathname);
    } catch {
      name = null;
    }
    const log = (status, encoding, bytes) => requests.push({name, status, encoding, bytes, at: Date.now()});
    if (name === null || name.includes('\0')) {
      response.writeHead(400, {'Content-Type': 'text/plain'});
      response.end('bad request');
      log(400, null, 0);
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    hits.set(name, (hits.get(name) || 0) + 1);
    if (intercept) {
      const answer = await intercept(name, request);
      if (answer && answer.delayMs) await new Promise((resolve) => setTimeout(resolve, answer.delayMs));
      if (answer && answer.status) {
        response.writeHead(answer.status, {'Content-Type': 'text/plain', 'Cache-Control': 'no-store'});
        response.end(`answered ${answer.status} by the test`);
        log(answer.status, null, 0);
        return;
      }
    }
    const file = path.resolve(base, '.' + name);
    const stat = file.startsWith(base + path.sep) ? regularFile(file) : null;
    if (!stat || file.endsWith('.gz') || file.endsWith('.br')) {
      response.writeHead(404, {'Content-Type': 'text/plain'});
      response.end('not found');
      log(404, null, 0);
      return;
    }
    const relative = path.relative(base, file).split(path.sep).join('/');
    const headers = {
      'Content-Type': TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream',
      'Cache-Control': relative.startsWith(HASHED_FOLDER) ? IMMUTABLE : REVALIDATE,
      'X-Content-Type-Options': 'nosniff',
    };
    let sent = file;
    let sentStat = stat;
    let encoding = null;
    const variants = acceptedEncodings(request.headers['accept-encoding']);
    if (regularFile(file + '.gz') || regularFile(file + '.br')) headers.Vary = 'Accept-Encoding';
    for (const [name, suffix] of variants) {
      const twin = regularFile(file + suffix);
      if (twin) {
        [sent, sentStat, encoding] = [file + suffix, twin, name];
        headers['Content-Encoding'] = name;
        break;
      }
    }
    // One tag per file and encoding: a cache keeps each encoding apart.
    headers.ETag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}${encoding ? '-' + encoding : ''}"`;
    if (request.headers['if-none-match'] === headers.ETag) {
      response.writeHead(304, headers);
      response.end();
      log(304, encoding, 0);
      return;
    }
    headers['Content-Length'] = sentStat.size;
    response.writeHead(200, headers);
    if (request.method === 'HEAD') {
      response.end();
      log(200, encoding, 0);
      return;
    }
    fs.createReadStream(sent).pipe(response);
    log(200, encoding, sentStat.size);
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, resolve);
  });
  let closed = null;
  return {
    url: `http://${host}:${server.address().port}/`,
    requests,
    hits,
    // Serves another folder from now on (a new build deployed in place of the old).
    setRoot(folder) {
      base = path.resolve(folder);
    },
    // Stops serving (again and again: once is enough).
    close() {
      closed = closed || new Promise((resolve) => {
        server.closeAllConnections();
        server.close(resolve);
      });
      return closed;
    },
  };
}

// scripts/web serve [PORT] [ROOT]
if (import.meta.url === `file://${process.argv[1]}`) {
  const [portText = '8080', root = 'build-web/site'] = process.argv.slice(2);
  const site = await serve(root, {port: Number(portText)});
  console.log(`web: serving ${root} at ${site.url} (Ctrl-C stops)`);
}
