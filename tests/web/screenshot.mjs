// scripts/web screenshot FILE [WxH[@RATIO]]: the page as a phone shows it to a first-time player,
// once level 0's board stands still (390 x 844 CSS pixels at two pixels each unless told).
import {withGame} from './support/browser.mjs';

const [file, size = '390x844@2'] = process.argv.slice(2);
const parts = /^(\d+)x(\d+)(?:@(\d+(?:\.\d+)?))?$/.exec(size);
if (!file || !parts) {
  console.error('usage: scripts/web screenshot FILE [WxH[@RATIO]]');
  process.exit(2);
}
const viewport = {width: Number(parts[1]), height: Number(parts[2]), deviceScaleFactor: Number(parts[3] || 1),
                  isMobile: true, hasTouch: true};
await withGame({viewport}, async (game) => {
  await game.waitUntilIdle(60000);
  await game.frames(30);
  await game.page.screenshot({path: file});
  for (const error of game.errors()) console.error(`the page said: ${error}`);
});
console.log(`wrote the page at ${viewport.width}x${viewport.height}@${viewport.deviceScaleFactor} to ${file}`);
