// Playing the board as a player does, from what the scene probe shows: take a dealt stack that its
// own cell takes, carry it there, wait until everything stands still.

// The first spawn stack its cell takes (a cell's standing parent of the same segment type does not
// merge with it), with where it goes; null when none.
export function nextMove(probe) {
  for (const stack of probe.stacks.filter((s) => s.slot === 'spawn' && s.rests).sort((a, b) => a.index - b.index)) {
    const standing = probe.stacks.find((s) => s.slot === 'board' && s.slotId === stack.slotId);
    if (standing && standing.type === stack.type) continue;
    return {stack, from: stack.at, to: stack.cell};
  }
  return null;
}

// Drags stacks with `drag(from, to)` until every cell of the level is whole; the number of drops.
export async function playLevel(game, drag, maxDrops = 40) {
  for (let drops = 0; drops < maxDrops; ++drops) {
    const probe = await game.waitUntilIdle();
    if (probe.cells.complete === probe.cells.total) return drops;
    const move = nextMove(probe);
    if (!move) throw new Error(`no stack to place: ${JSON.stringify(probe)}`);
    await drag(move.from, move.to);
    await game.frames(10);
  }
  throw new Error(`level not won in ${maxDrops} drops`);
}

// Taps the control until the game shows what the tap is for: a button that is still coming in
// takes no tap, and a player taps again.
export async function tapUntil(game, fingers, control, done, timeout = 20000) {
  const end = Date.now() + timeout;
  for (;;) {
    const probe = await game.probe();
    if (done(probe)) return probe;
    if (Date.now() > end) throw new Error(`${control} did not take: ${JSON.stringify(probe.controls)}`);
    if (probe.controls[control]) await fingers.up(await fingers.down(probe.controls[control]));
    await game.frames(20);
  }
}

// The analytics events the page stored, oldest first, as "Status id".
export function analytics(storage) {
  return Object.keys(storage).filter((k) => k.startsWith('picstack.analytics.')).sort()
    .map((k) => JSON.parse(storage[k])).map((e) => `${e.status} ${e.id}`);
}
