// A returning player gets every new build, and never half of one: a build is kept whole or not at
// all, the page takes a new one at its next start (saying meanwhile that it is ready), and the new
// build runs online and offline. The second and third builds are made as the build makes a site, from
// the same module with a data file changed; the third misses a file, as a host half way through a
// deploy would.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {BUILD, PHONE_1X, ROOT, SITE, launch} from './support/browser.mjs';
import {buildSite} from '../../tools/web/site.mjs';

const LEVEL = 'LevelDatas/LevelData_0000.json';

// A site of the same module whose first level file carries a note no field reads.
function siteWithNote(note) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), `picstack-build-${note}-`));
  const data = path.join(work, 'data');
  fs.cpSync(path.join(ROOT, 'data'), data, {recursive: true});
  const level = JSON.parse(fs.readFileSync(path.join(data, LEVEL), 'utf8'));
  fs.writeFileSync(path.join(data, LEVEL), JSON.stringify({...level, Build: note}));
  const out = path.join(work, 'site');
  // Starting from the first site, the files both builds share are not compressed again.
  fs.cpSync(SITE, out, {recursive: true});
  const {version} = buildSite({module: BUILD, page: path.join(ROOT, 'engine/backend/web/page'), data, out});
  return {out, version, work};
}

// The build the page runs and the note in the data it reads.
async function running(page) {
  await page.waitForFunction(() => window.picstackPage && window.picstackPage.times.board, {timeout: 60000});
  return page.evaluate((file) => ({version: window.picstackDelivery.build.version,
                                   note: JSON.parse(Module.FS.readFile('/data/' + file, {encoding: 'utf8'})).Build || null}),
                       LEVEL);
}

const caches = (page) => page.evaluate(() => window.caches.keys());

test('a new build is kept whole or not at all, taken at the next start, and runs online and offline', async () => {
  // The third build's own first package is not on the host yet (the files it shares with the first
  // build would be the same bytes, from wherever they come).
  const broken = siteWithNote('C');
  const table = JSON.parse(/id="picstack-build">(.*?)<\/script>/s.exec(fs.readFileSync(path.join(broken.out, 'index.html'), 'utf8'))[1]);
  for (const suffix of ['', '.gz', '.br']) fs.rmSync(path.join(broken.out, table.first.url + suffix), {force: true});
  const next = siteWithNote('B');
  const session = await launch();
  try {
    const page = await session.browser.newPage();
    await page.setViewport(PHONE_1X);
    await page.goto(session.server.url);
    const first = await running(page);
    assert.equal(first.note, null);
    // The worker comes once every file has, and keeps the build.
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller) {
        await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve));
      }
    });
    assert.deepEqual(await caches(page), [`picstack-${first.version}`]);

    // A build missing a file is not kept: the page goes on with the one it has.
    session.server.setRoot(broken.out);
    await page.reload();
    assert.deepEqual(await running(page), first);
    const outcome = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      let worker = registration.installing || registration.waiting;
      // The check the navigation made may be over already: one more, to watch.
      if (!worker) {
        await registration.update().catch(() => {});
        worker = registration.installing || registration.waiting;
      }
      if (!worker) return 'nothing installed';
      if (worker.state === 'redundant' || worker.state === 'installed') return worker.state;
      return new Promise((resolve) => worker.addEventListener('statechange', () => {
        if (worker.state === 'redundant' || worker.state === 'installed') resolve(worker.state);
      }));
    });
    assert.equal(outcome, 'redundant');
    assert.deepEqual(await caches(page), [`picstack-${first.version}`]);
    assert.equal(await page.$eval('#update', (note) => note.hidden), true);

    // A whole one is kept beside the running one, which says that it is ready...
    session.server.setRoot(next.out);
    await page.reload();
    assert.deepEqual(await running(page), first);
    await page.waitForFunction(() => !document.getElementById('update').hidden, {timeout: 60000});
    assert.deepEqual((await caches(page)).sort(), [`picstack-${first.version}`, `picstack-${next.version}`].sort());

    // ...and runs from the next start on, alone, with its own data. (A worker too slow to take over,
    // on a machine this busy, leaves the old build to run once more, still saying the new one is ready.)
    for (let start = 1; ; ++start) {
      await page.reload();
      const now = await running(page);
      if (now.version === next.version) break;
      assert.ok(start < 3, `the new build did not run in ${start} starts`);
      assert.deepEqual(now, first);
      await page.waitForFunction(() => !document.getElementById('update').hidden, {timeout: 60000});
    }
    assert.deepEqual(await running(page), {version: next.version, note: 'B'});
    await page.waitForFunction((name) => window.caches.keys().then((keys) => keys.length === 1 && keys[0] === name),
                               {timeout: 20000}, `picstack-${next.version}`);

    await session.server.close();
    await page.reload();
    assert.deepEqual(await running(page), {version: next.version, note: 'B'});
    const probe = JSON.parse(await page.evaluate(() => Module.ccall('picstack_probe', 'string', [], [])));
    assert.equal(probe.board, true);
  } finally {
    await session.close();
    for (const site of [broken, next]) fs.rmSync(site.work, {recursive: true, force: true});
  }
});
