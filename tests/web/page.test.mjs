// The web page in a real Chromium: it loads and draws, real touches from the browser play the
// first level, sound starts with the first touch, and the preferences survive a reload.
//
// Needs build/web (bash scripts/web.sh), the native build/pieceplay (its automatic player says
// where level 1's pieces are) and Debian's chromium. Run: cd tests/web && npm ci && npm test
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, readdirSync, statSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, extname, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const pageDir = process.env.PIECEPLAY_WEB_DIR || join(root, 'build', 'web');
const binary = process.env.PIECEPLAY_BINARY || join(root, 'build', 'pieceplay');
// Debian's chromium, found on the PATH unless named.
const chromium = process.env.CHROMIUM ||
  execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const W = 1280, H = 720;

const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                 '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json' };

// A plain static file host: no special headers, as any host would serve the page.
let server, base, browser;
before(async () => {
  assert.ok(existsSync(join(pageDir, 'index.html')), `no page in ${pageDir}: run bash scripts/web.sh`);
  server = createServer((req, res) => {
    const path = join(pageDir, decodeURIComponent(new URL(req.url, 'http://x').pathname));
    if (!path.startsWith(pageDir) || !existsSync(path) || !statSync(path).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': kTypes[extname(path)] || 'application/octet-stream' });
    res.end(readFileSync(path));
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await puppeteer.launch({
    executablePath: chromium, headless: true,
    args: ['--no-sandbox', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
});
after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

// A page of the game with its trace on the console, parsed as it comes.
async function openGame(context, query = '') {
  const page = await context.newPage();
  await page.setViewport({ width: W, height: H, hasTouch: true, isMobile: true });
  const trace = [];
  const logs = [];
  const game = { page, trace, logs, errors: [], started: 0, firstFrameAt: 0 };
  page.on('console', (m) => {
    const text = m.text();
    logs.push(text);
    if (!game.firstFrameAt && text.includes('first frame presented')) game.firstFrameAt = Date.now();
    if (text.startsWith('{')) {
      try { trace.push(JSON.parse(text)); } catch { /* a line that is not the trace */ }
    }
  });
  page.on('pageerror', (e) => game.errors.push(e.message));
  game.started = Date.now();
  await page.goto(base + 'index.html?trace=1' + query);
  return game;
}

// Waits (without a deadline of its own: node's test timeout ends a stuck run) for a trace line.
async function waitFor(game, what, from = 0) {
  for (;;) {
    const i = game.trace.findIndex((e, k) => k >= from && what(e));
    if (i >= 0) return i;
    assert.deepEqual(game.errors, [], 'the page stopped with an error');
    await new Promise((r) => setTimeout(r, 50));
  }
}
const stateBegins = (name) => (e) => e.kind === 'state' && e.op === 'begin' && e.name === name;
const pause = (ms) => new Promise((r) => setTimeout(r, ms));

// Real touch events from the browser (touch start, moves, end) at top-left pixels.
async function touch(page, points) {
  const cdp = await page.createCDPSession();
  const at = ([x, y]) => [{ x, y, id: 0 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(points[0]) });
  for (const p of points.slice(1)) {
    await pause(16);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(p) });
  }
  await pause(16);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}
const tap = (page, p) => touch(page, [p]);
function line(a, b, steps) {
  return Array.from({ length: steps + 1 }, (_, i) => [a[0] + (b[0] - a[0]) * i / steps,
                                                     a[1] + (b[1] - a[1]) * i / steps]);
}

// Where the native automatic player touches to win level 1 at this screen size, in top-left
// pixels: the taps to reach it, each piece's drag and the tap-action half's first tap.
function levelOnePlan() {
  const dir = mkdtempSync(join(tmpdir(), 'pieceplay-web-'));
  execFileSync(binary, ['--headless', '--autoplay-level', '1', '--size', `${W}x${H}`,
                        '--data-dir', dir, '--trace', join(dir, 'trace.jsonl')], { stdio: 'ignore' });
  const events = readFileSync(join(dir, 'trace.jsonl'), 'utf8').trim().split('\n').map((l) => JSON.parse(l));
  let state = '';
  const plan = { menu: null, card: null, drags: [], tap: null };
  let down = null;
  for (const e of events) {
    if (e.kind === 'state' && e.op === 'begin') state = e.name;
    if (e.kind !== 'touch') continue;
    const p = [e.x, H - 1 - e.y];
    if (e.phase === 'began') down = p;
    if (e.phase !== 'ended') continue;
    if (state === 'MenuState' && !plan.menu) plan.menu = p;
    else if (state === 'ChooseLevelState' && !plan.card) plan.card = p;
    else if (state === 'PuzzleState') plan.drags.push([down, p]);
    else if (state === 'LogicState' && !plan.tap) plan.tap = p;
  }
  assert.ok(plan.menu && plan.card && plan.drags.length > 0 && plan.tap, 'the automatic player won no level 1');
  return plan;
}

test('the page loads, draws its first frame and runs the menu; figures', async () => {
  const context = await browser.createBrowserContext();
  const game = await openGame(context);
  await waitFor(game, stateBegins('MenuState'));
  const first = game.logs.find((l) => l.includes('first frame presented'));
  assert.ok(first, 'no first frame was logged');
  // Frames the page draws in two seconds of the menu: the game's loop is the browser's frame.
  const fps = await game.page.evaluate(() => new Promise((resolve) => {
    let frames = 0;
    const start = performance.now();
    const step = () => {
      frames++;
      if (performance.now() - start < 2000) requestAnimationFrame(step);
      else resolve(frames / ((performance.now() - start) / 1000));
    };
    requestAnimationFrame(step);
  }));
  let gzipped = 0;
  for (const f of readdirSync(pageDir)) gzipped += gzipSync(readFileSync(join(pageDir, f)), { level: 9 }).length;
  // Printed for the notes, not judged: a test does not time the machine it runs on.
  console.log(`figures: page load to first frame ${game.firstFrameAt - game.started} ms ` +
              `(${first.replace(/^\[info\] window: /, '')}); menu ${fps.toFixed(1)} frames/s; ` +
              `everything downloaded ${(gzipped / 1048576).toFixed(2)} MiB gzipped`);
  assert.ok(fps > 0);
  assert.ok(gzipped < 2.5 * 1048576, `the page is ${gzipped} bytes gzipped`);
  await context.close();
});

test('real touches take level 1\'s pieces into place and a tap in the tap-action half plays its sound', async () => {
  const plan = levelOnePlan();
  const context = await browser.createBrowserContext();
  const game = await openGame(context);
  await waitFor(game, stateBegins('MenuState'));
  await pause(500);
  await tap(game.page, plan.menu);
  await waitFor(game, stateBegins('ChooseLevelState'));
  await pause(500);
  await tap(game.page, plan.card);
  await waitFor(game, stateBegins('PuzzleState'));
  await pause(1000);

  // The browser's sound device starts with the first touch.
  const audio = await game.page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
  assert.equal(audio, 'running');

  for (const [k, [from, to]] of plan.drags.entries()) {
    const mark = game.trace.length;
    await touch(game.page, line(from, to, 20));
    const ended = await waitFor(game, (e) => e.kind === 'touch' && e.phase === 'ended', mark);
    const began = game.trace.slice(mark).find((e) => e.kind === 'touch' && e.phase === 'began');
    assert.ok(Math.abs(began.x - from[0]) < 1 && Math.abs(H - 1 - began.y - from[1]) < 1,
              `piece ${k + 1}: the game saw the touch start at ${began.x},${began.y}`);
    // The piece lands: the game plays its put-down sound (a piece that flies back does not);
    // in easy mode it is pulled in as it comes near, before the finger lifts.
    await waitFor(game, (e) => e.kind === 'sound' && e.clip === 'sounds/put.recipe', mark);
    assert.ok(ended > mark);
    await pause(300);
  }
  await waitFor(game, stateBegins('LogicState'));
  await pause(1000);
  const mark = game.trace.length;
  await tap(game.page, plan.tap);
  const began = await waitFor(game, (e) => e.kind === 'touch' && e.phase === 'began', mark);
  const sound = await waitFor(game, (e) => e.kind === 'sound', began);
  assert.ok(game.trace[sound].frame - game.trace[began].frame <= 1, 'the tap played no sound at once');
  await context.close();
});

test('the automatic player, asked through the page\'s address, wins every level', { timeout: 1200000 }, async () => {
  const context = await browser.createBrowserContext();
  const game = await openGame(context, '&autoplay=1');
  const verdict = async () => {
    for (;;) {
      const l = game.logs.find((t) => t.includes('autoplay: '));
      if (l) return l;
      assert.deepEqual(game.errors, [], 'the page stopped with an error');
      await pause(200);
    }
  };
  const said = await verdict();
  assert.match(said, /autoplay: won/);
  // Every level was played: each one's puzzle began.
  const levels = game.trace.filter((e) => e.kind === 'state' && e.op === 'begin' && e.name === 'PuzzleState').length;
  const all = readdirSync(join(root, 'assets', 'levels')).filter((f) => /^level\d+\.yaml$/.test(f)).length;
  assert.equal(levels, all, `${levels} of the ${all} levels were played`);
  await context.close();
});

test('easy mode switched off in the parents\' area stays off after a reload', async () => {
  const context = await browser.createBrowserContext();
  const game = await openGame(context);
  const easyAtStart = (g) => g.trace.find((e) => e.kind === 'pref' && e.key === 'easyMode');
  await waitFor(game, stateBegins('MenuState'));
  assert.equal(easyAtStart(game).value, 1, 'a first visit starts in easy mode');
  // The padlock, held for three seconds, then the easy-mode switch (where the native game has them).
  const plan = { lock: [71.2, H - 1 - 655.2], mode: [424.0, H - 1 - 388.8] };
  await pause(500);
  const cdp = await game.page.createCDPSession();
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...xy(plan.lock), id: 0 }] });
  await waitFor(game, stateBegins('ParentsState'));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await pause(600);
  const mark = game.trace.length;
  await tap(game.page, plan.mode);
  await waitFor(game, (e) => e.kind === 'pref' && e.key === 'easyMode' && e.value === 0, mark);
  await pause(2500);  // the page writes its storage every second

  await game.page.close();
  const again = await openGame(context);
  await waitFor(again, (e) => e.kind === 'pref' && e.key === 'easyMode');
  assert.equal(easyAtStart(again).value, 0, 'easy mode came back on after the reload');
  await context.close();
});

function xy([x, y]) { return { x, y }; }
