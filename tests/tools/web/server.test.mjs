// The site's server answers as a static host for the game should: the build's compressed twins with
// their encoding, the right types, a year for hashed names and revalidation for the rest, and
// nothing outside its folder.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import {serve} from '../../../tools/web/server.mjs';

function site() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'picstack-server-'));
  const put = (name, bytes) => {
    fs.mkdirSync(path.dirname(path.join(root, name)), {recursive: true});
    fs.writeFileSync(path.join(root, name), bytes);
  };
  const page = Buffer.from('<!doctype html><title>Picstack</title>'.repeat(20));
  put('index.html', page);
  put('index.html.gz', zlib.gzipSync(page));
  put('index.html.br', zlib.brotliCompressSync(page));
  const wasm = Buffer.alloc(4000, 7);
  put('assets/picstack.0123456789abcdef.wasm', wasm);
  put('assets/picstack.0123456789abcdef.wasm.gz', zlib.gzipSync(wasm));
  put('assets/Level_01.fedcba9876543210.jpg', Buffer.from([0xff, 0xd8, 0xff, 0xd9]));
  put('sw.js', 'self.addEventListener("fetch", () => {});');
  put('manifest.webmanifest', '{}');
  put('assets/Music.0011223344556677.mp3', 'ID3');
  fs.writeFileSync(path.join(path.dirname(root), 'picstack-outside.txt'), 'not served');
  return {root, page, wasm};
}

// The raw answer (fetch would decode the body itself).
function raw(url, accept) {
  return new Promise((resolve, reject) => {
    http.get(url, {headers: {'Accept-Encoding': accept}}, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks)}));
    }).on('error', reject);
  });
}

test('each file goes out as the encoding the browser takes, with its type and how long to keep it', async () => {
  const {root, page, wasm} = site();
  const server = await serve(root);
  try {
    const cases = [
      {name: '', accept: 'gzip, deflate, br', encoding: 'br', type: 'text/html; charset=utf-8', cache: 'no-cache', body: page},
      {name: 'index.html', accept: 'gzip', encoding: 'gzip', type: 'text/html; charset=utf-8', cache: 'no-cache', body: page},
      {name: 'index.html', accept: 'br;q=0, gzip;q=0.5', encoding: 'gzip', type: 'text/html; charset=utf-8', cache: 'no-cache', body: page},
      {name: 'index.html', accept: 'identity', encoding: null, type: 'text/html; charset=utf-8', cache: 'no-cache', body: page},
      {name: 'assets/picstack.0123456789abcdef.wasm', accept: 'br, gzip', encoding: 'gzip', type: 'application/wasm',
       cache: 'public, max-age=31536000, immutable', body: wasm},
      {name: 'assets/Level_01.fedcba9876543210.jpg', accept: 'br, gzip', encoding: null, type: 'image/jpeg',
       cache: 'public, max-age=31536000, immutable'},
      {name: 'assets/Music.0011223344556677.mp3', accept: 'br', encoding: null, type: 'audio/mpeg', cache: 'public, max-age=31536000, immutable'},
      {name: 'sw.js', accept: 'br', encoding: null, type: 'text/javascript; charset=utf-8', cache: 'no-cache'},
      {name: 'manifest.webmanifest', accept: '', encoding: null, type: 'application/manifest+json', cache: 'no-cache'},
    ];
    for (const c of cases) {
      const response = await raw(server.url + c.name, c.accept);
      const what = `${c.name || '/'} with Accept-Encoding "${c.accept}"`;
      assert.equal(response.status, 200, what);
      assert.equal(response.headers['content-encoding'], c.encoding ?? undefined, what);
      assert.equal(response.headers['content-type'], c.type, what);
      assert.equal(response.headers['cache-control'], c.cache, what);
      assert.equal(Number(response.headers['content-length']), response.body.length, what);
      if (c.body) {
        const decoded = c.encoding === 'br' ? zlib.brotliDecompressSync(response.body)
                      : c.encoding === 'gzip' ? zlib.gunzipSync(response.body) : response.body;
        assert.deepEqual(decoded, c.body, what);
      }
      if (c.name.startsWith('index') || c.name === '' || c.name.endsWith('.wasm')) {
        assert.equal(response.headers.vary, 'Accept-Encoding', what);
      }
    }
  } finally {
    await server.close();
  }
});

test('an unchanged file is answered 304 to its own tag, per encoding, and nothing outside the folder is served', async () => {
  const {root} = site();
  const server = await serve(root);
  try {
    const first = await fetch(server.url + 'sw.js');
    const tag = first.headers.get('etag');
    assert.ok(tag);
    assert.equal((await fetch(server.url + 'sw.js', {headers: {'If-None-Match': tag}})).status, 304);
    const brTag = (await fetch(server.url + 'index.html', {headers: {'Accept-Encoding': 'br'}})).headers.get('etag');
    const gzTag = (await fetch(server.url + 'index.html', {headers: {'Accept-Encoding': 'gzip'}})).headers.get('etag');
    assert.notEqual(brTag, gzTag, 'a cache keeps each encoding apart');
    assert.equal((await fetch(server.url + 'index.html', {headers: {'Accept-Encoding': 'gzip', 'If-None-Match': brTag}})).status, 200);
    // The tag follows the file: a new build's file is sent again.
    fs.writeFileSync(path.join(root, 'sw.js'), 'self.addEventListener("install", () => {});');
    fs.utimesSync(path.join(root, 'sw.js'), new Date(), new Date(Date.now() + 5000));
    assert.equal((await fetch(server.url + 'sw.js', {headers: {'If-None-Match': tag}})).status, 200);

    for (const name of ['../picstack-outside.txt', '..%2fpicstack-outside.txt', '%2e%2e/picstack-outside.txt',
                        'assets/', 'index.html.br', 'nothing.js', 'index.html%00.js']) {
      const status = (await fetch(server.url + name)).status;
      assert.ok(status === 404 || status === 400, `${name} was answered ${status}`);
    }
  } finally {
    await server.close();
  }
});
