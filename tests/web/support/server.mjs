// A static file server for the browser tests, on 127.0.0.1 and a port the system picks, so that
// tests running side by side (and other servers on the machine) never meet. It serves the built
// page with the content types a browser insists on for modules, manifests and service workers.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
};

// Serves `root` until close(); `url` ends in a slash. Requests are counted by path in `hits`.
export async function serve(root) {
  const base = path.resolve(root);
  const hits = new Map();
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    let name = decodeURIComponent(url.pathname);
    if (name.endsWith('/')) name += 'index.html';
    const file = path.resolve(base, '.' + name);
    hits.set(name, (hits.get(name) || 0) + 1);
    if (!file.startsWith(base + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404, {'Content-Type': 'text/plain'});
      response.end('not found');
      return;
    }
    response.writeHead(200, {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
    });
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const {port} = server.address();
  let closed = null;
  return {
    url: `http://127.0.0.1:${port}/`,
    hits,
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
