// The page installed as an app: its manifest and icons are there for a phone's home screen; once it
// has loaded, a second visit downloads nothing, and it starts again with the server gone.
import {test} from 'node:test';
import assert from 'node:assert/strict';

import {withGame} from './support/browser.mjs';

test('the manifest names the icons; once loaded, the game comes again with nothing downloaded, and offline', () => withGame({}, async (game, session) => {
  const manifest = await game.page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    const response = await fetch(link.href);
    const body = await response.json();
    const icons = await Promise.all(body.icons.map(async (icon) => {
      const image = await createImageBitmap(await (await fetch(new URL(icon.src, link.href))).blob());
      return `${icon.sizes} ${image.width}x${image.height} ${icon.purpose}`;
    }));
    return {id: body.id, display: body.display, orientation: body.orientation, start: body.start_url, icons};
  });
  assert.deepEqual(manifest, {id: 'picstack', display: 'standalone', orientation: 'portrait', start: './',
                              icons: ['192x192 192x192 any', '512x512 512x512 any', '512x512 512x512 maskable']});

  // The service worker has taken the page over with every file in its cache.
  await game.page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
      await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve));
    }
  });
  // A second visit, in a tab of its own: what it asks of the server is answered "not changed".
  const from = session.server.requests.length;
  const again = await session.browser.newPage();
  await again.goto(session.server.url, {waitUntil: 'load'});
  await again.waitForFunction(() => window.picstackPage && window.picstackPage.times.board, {timeout: 60000});
  await again.waitForFunction(() => window.picstackDelivery.coming().length === 0);
  const asked = session.server.requests.slice(from);
  assert.deepEqual(asked.filter((r) => r.status !== 304 || r.bytes !== 0), [], 'a second visit downloads nothing');
  await again.close();

  await session.server.close();
  await game.reload();
  const probe = await game.waitUntilIdle();
  assert.equal(probe.board, true);
  assert.equal(probe.level, 0);
  assert.deepEqual(game.errors(), []);
}));
