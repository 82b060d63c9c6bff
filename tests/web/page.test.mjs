// SPDX-License-Identifier: GPL-3.0-or-later
// The web page in a real Chromium: it loads and draws, real touches from the browser play the
// first level at any pixel density and after a rotation (an upright phone is asked to turn),
// sound starts with the first touch, the preferences survive a reload and a second tab, a first
// visit over a slow link shows its progress and fetches each file once, it starts again without
// a network after one visit, it keeps the screen on and suspends its sound while hidden, keeps
// its controls clear of a notch, guards its loading screen, can be added to a home screen, a
// browser that cannot run it sees a picture, and Lighthouse (pinned by the lock file) rates it
// well for a phone.
//
// Needs build/web (bash scripts/web.sh), the native build/pieceplay (its automatic player says
// where level 1's pieces are) and Debian's chromium. Run: cd tests/web && npm ci && npm test
//
// Nothing here sleeps for a fixed time: every step waits for what it needs to see (a trace line,
// a browser frame, a size) with a deadline that names what did not happen. A touch the game may
// ignore (a screen still sliding in) is given again a few times before the test gives up.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { createServer, get as httpGet } from 'node:http';
import { mkdtempSync, readFileSync, readdirSync, statSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, extname, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';
import lighthouse from 'lighthouse';
import * as chromeLauncher from 'chrome-launcher';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const pageDir = process.env.PIECEPLAY_WEB_DIR || join(root, 'build', 'web');
const binary = process.env.PIECEPLAY_BINARY || join(root, 'build', 'pieceplay');
// Debian's chromium, found on the PATH unless named.
const chromium = process.env.CHROMIUM ||
  execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const W = 1280, H = 720;

// Deadlines: generous, for a machine busy with other builds, but bounded, so a page that hangs
// fails with a message instead of holding CI. A whole test has its own, larger one.
const kWait = 90000;        // a screen, a state, a size
const kTry = 10000;         // one touch's effect, before it is given again
const kTries = 3;
const kTestTimeout = 300000;
// ?fast=N: the automatic player's run through every level shows one frame in N; the game still
// takes every step of its clock, the touches and the rules as a child's play would.
const kFast = 10;

const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                 '.svg': 'image/svg+xml', '.png': 'image/png',
                 '.webmanifest': 'application/manifest+json' };

// A static file host: no special headers, a folder's index.html for the folder, as any host would
// serve the page. `precompressed`: it sends a file's .br or .gz copy where the browser takes it
// (as a host set up as the README says does); `bytesPerSecond`: it sends no faster than that, as
// a slow link would. It counts what it is asked for and the bytes it sends.
async function serve(dir, { precompressed = false, bytesPerSecond = 0 } = {}) {
  const asked = {};
  let sent = 0, linkFreeAt = 0;
  const server = createServer((req, res) => {
    let path = join(dir, decodeURIComponent(new URL(req.url, 'http://x').pathname));
    if (path.startsWith(dir) && existsSync(path) && statSync(path).isDirectory()) path = join(path, 'index.html');
    asked[path.slice(dir.length)] = (asked[path.slice(dir.length)] || 0) + 1;
    if (!path.startsWith(dir) || !existsSync(path) || !statSync(path).isFile()) {
      res.writeHead(404).end();
      return;
    }
    const headers = { 'Content-Type': kTypes[extname(path)] || 'application/octet-stream' };
    let file = path;
    const takes = String(req.headers['accept-encoding'] || '');
    for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
      if (precompressed && takes.includes(encoding) && existsSync(path + suffix)) {
        file = path + suffix;
        headers['Content-Encoding'] = encoding;
        break;
      }
    }
    const bytes = readFileSync(file);
    res.writeHead(200, { ...headers, 'Content-Length': bytes.length });
    if (!bytesPerSecond) {
      sent += bytes.length;
      res.end(bytes);
      return;
    }
    // One link for all the host's replies: each part of each reply waits for its turn on it.
    const chunk = Math.max(1, Math.round(bytesPerSecond / 20));
    let at = 0;
    const more = () => {
      if (res.destroyed) return;
      const part = bytes.subarray(at, at + chunk);
      at += part.length;
      const now = Date.now();
      linkFreeAt = Math.max(now, linkFreeAt) + part.length * 1000 / bytesPerSecond;
      setTimeout(() => {
        if (res.destroyed) return;
        sent += part.length;
        if (at >= bytes.length) res.end(part);
        else { res.write(part); more(); }
      }, linkFreeAt - now);
    };
    more();
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  return {
    base: `http://127.0.0.1:${server.address().port}/`,
    asked, sent: () => sent,
    close: () => new Promise((r) => { server.close(r); server.closeAllConnections(); }),
  };
}

let host, browser;
const launch = () => puppeteer.launch({
  executablePath: chromium, headless: true, protocolTimeout: kTestTimeout,
  args: ['--no-sandbox', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});
before(async () => {
  assert.ok(existsSync(join(pageDir, 'index.html')), `no page in ${pageDir}: run bash scripts/web.sh`);
  host = await serve(pageDir);
  browser = await launch();
});

// A private window of its own for each test. Chromium now and then answers the asking for one,
// just after another was closed, with "Session with given id not found": the browser is then
// started again once, so one lost message of the browser's own does not fail a test of the game.
async function newContext() {
  try {
    return await browser.createBrowserContext();
  } catch (e) {
    console.log(`# the browser refused a new window (${e.message}); starting it again`);
    await browser.close().catch(() => {});
    browser = await launch();
    return browser.createBrowserContext();
  }
}
after(async () => {
  if (browser) await browser.close();
  if (host) await host.close();
});

const pause = (ms) => new Promise((r) => setTimeout(r, ms));

// Polls check() (which may be async) until it gives a value, or fails naming what did not happen.
// A game's page adds what it last said to the message (`game`).
async function until(what, check, { timeout = kWait, errors = [], game = null } = {}) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const v = await check();
    if (v !== undefined && v !== false && v !== null && v !== -1) return v;
    assert.deepEqual(errors, [], `the page stopped with an error while waiting for: ${what}`);
    if (Date.now() > deadline) {
      throw new Error(`${what}: did not happen within ${timeout / 1000} s` + (game ? '; ' + lastWords(game) : ''));
    }
    await pause(50);
  }
}

// What a page of the game last said and where the game was, for a failure's message.
function lastWords(game) {
  const states = game.trace.filter((e) => e.kind === 'state');
  const state = states.length ? states[states.length - 1] : null;
  const said = game.logs.filter((l) => !l.startsWith('{')).slice(-4);
  return `${game.trace.length} trace lines, the last state ${state ? `${state.op} ${state.name} at ${state.t} s` : 'none'}, ` +
         `${((Date.now() - game.started) / 1000).toFixed(1)} s after the page was asked for; ` +
         `its last words: ${said.length ? said.map((l) => JSON.stringify(l)).join(' ') : 'none'}`;
}

const kDefaultViewport = { width: W, height: H, deviceScaleFactor: 1, hasTouch: true, isMobile: true,
                           isLandscape: true };

// A page of the game with its trace on the console, parsed as it comes.
async function openGame(context, { query = '', viewport = kDefaultViewport, base = host.base, prepare = null } = {}) {
  const page = await context.newPage();
  await page.setViewport(viewport);
  // Each of what to prepare (one, or a list) runs in the page before its own script.
  for (const p of [].concat(prepare || [])) await page.evaluateOnNewDocument(p);
  const game = { page, trace: [], logs: [], errors: [], started: 0, firstFrameAt: 0 };
  page.on('console', (m) => {
    const text = m.text();
    game.logs.push(text);
    if (text.startsWith('{')) {
      try { game.trace.push(JSON.parse(text)); } catch { /* a line that is not the trace */ }
      if (!game.firstFrameAt && isFirstFrame(game.trace[game.trace.length - 1])) game.firstFrameAt = Date.now();
    }
  });
  page.on('pageerror', (e) => game.errors.push(e.message));
  game.started = Date.now();
  const reply = await page.goto(base + 'index.html?trace=1' + query, { timeout: kWait });
  assert.ok(reply && reply.ok(), `the page was not served: ${reply && reply.status()}`);
  game.loaded = Date.now();
  return game;
}

// The index of the first trace line from `from` on that passes `what`.
function waitFor(game, what, test, { from = 0, timeout = kWait } = {}) {
  return until(what, () => game.trace.findIndex((e, k) => k >= from && test(e)),
               { timeout, errors: game.errors, game });
}
const stateBegins = (name) => (e) => e.kind === 'state' && e.op === 'begin' && e.name === name;
const waitForState = (game, name, from = 0) => waitFor(game, `the game reaching ${name}`, stateBegins(name), { from });
// The game's log line of its first frame, which the trace keeps (the terminal shows information
// lines only when asked).
function isFirstFrame(e) {
  return !!e && e.kind === 'log' && typeof e.text === 'string' && e.text.includes('first frame presented');
}
// The index of the trace's first-frame line from `from` on.
const firstFrame = (game, from = 0) =>
  until('the first frame', () => game.trace.findIndex((e, k) => k >= from && isFirstFrame(e)),
        { errors: game.errors, game });

// One frame of the browser's: a finger's moves are paced by what the page can show.
const nextFrame = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));

// Real touch events from the browser (touch start, moves, end) at top-left CSS pixels; returns
// once the game has seen the finger lift.
async function touch(game, points) {
  const cdp = await game.page.createCDPSession();
  const mark = game.trace.length;
  const at = ([x, y]) => [{ x, y, id: 0 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(points[0]) });
  for (const p of points.slice(1)) {
    await nextFrame(game.page);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(p) });
  }
  await nextFrame(game.page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
  await waitFor(game, 'the game seeing the finger lift', (e) => e.kind === 'touch' && e.phase === 'ended', { from: mark });
}
const tap = (game, p) => touch(game, [p]);
function line(a, b, steps) {
  return Array.from({ length: steps + 1 }, (_, i) => [a[0] + (b[0] - a[0]) * i / steps,
                                                     a[1] + (b[1] - a[1]) * i / steps]);
}

// Acts (a tap, a drag) until what it should bring about is in the trace, a few times at most: a
// screen may still be sliding in and take no touch. Never acts again once it has worked.
async function actUntil(game, what, act, happened, { tries = kTries, each = kTry } = {}) {
  const mark = game.trace.length;
  const seen = () => happened(game.trace.slice(mark));
  for (let k = 0; k < tries; ++k) {
    if (seen()) return;
    await act(k);
    try {
      await until(what, seen, { timeout: each, errors: game.errors, game });
      return;
    } catch (e) {
      if (game.errors.length) throw e;
    }
  }
  assert.ok(seen(), `${what}: did not happen after ${tries} tries`);
}
const has = (test) => (lines) => lines.some(test);

// Where the native automatic player touches to win level 1 on a screen of w x h pixels, in
// top-left pixels: the tap to leave the menu, the card, each piece's drag and the tap-action
// half's first tap (as far as it got: a shape the levels are not made for may end its run).
function levelOnePlan(w = W, h = H) {
  const dir = mkdtempSync(join(tmpdir(), 'pieceplay-web-'));
  spawnSync(binary, ['--headless', '--autoplay-level', '1', '--size', `${w}x${h}`,
                     '--data-dir', dir, '--trace', join(dir, 'trace.jsonl')], { stdio: 'ignore' });
  const trace = join(dir, 'trace.jsonl');
  assert.ok(existsSync(trace), `${binary} wrote no trace: is the native game built?`);
  const events = readFileSync(trace, 'utf8').trim().split('\n').map((l) => JSON.parse(l));
  let state = '';
  const plan = { menu: null, card: null, drags: [], tap: null };
  let down = null;
  for (const e of events) {
    if (e.kind === 'state' && e.op === 'begin') state = e.name;
    if (e.kind !== 'touch') continue;
    const p = [e.x, h - 1 - e.y];
    if (e.phase === 'began') down = p;
    if (e.phase !== 'ended') continue;
    if (state === 'MenuState' && !plan.menu) plan.menu = p;
    else if (state === 'ChooseLevelState' && !plan.card) plan.card = p;
    else if (state === 'PuzzleState') plan.drags.push([down, p]);
    else if (state === 'LogicState' && !plan.tap) plan.tap = p;
  }
  return plan;
}

test('the page loads, draws its first frame and runs the menu; figures', { timeout: kTestTimeout }, async () => {
  const context = await newContext();
  const game = await openGame(context);
  await waitForState(game, 'MenuState');
  const first = game.trace[await firstFrame(game)].text;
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
  // What a host sends of everything: the brotli copy where the build made one.
  const served = readdirSync(pageDir).filter((f) => !/\.(br|gz)$/.test(f));
  let gzipped = 0, brotli = 0;
  for (const f of served) {
    gzipped += gzipSync(readFileSync(join(pageDir, f)), { level: 9 }).length;
    brotli += statSync(join(pageDir, existsSync(join(pageDir, f + '.br')) ? f + '.br' : f)).size;
  }
  // Printed for the notes, not judged: a test does not time the machine it runs on.
  console.log(`figures: page load to first frame ${game.firstFrameAt - game.started} ms ` +
              `(${first.replace(/^window: /, '')}); menu ${fps.toFixed(1)} frames/s; ` +
              `everything downloaded ${(gzipped / 1048576).toFixed(2)} MiB gzipped, ` +
              `${(brotli / 1048576).toFixed(2)} MiB as shipped in brotli`);
  assert.ok(fps > 0);
  assert.ok(gzipped < 2.5 * 1048576, `the page is ${gzipped} bytes gzipped`);
  await context.close();
});

test('real touches take level 1\'s pieces into place and a tap in the tap-action half plays its sound', { timeout: kTestTimeout }, async () => {
  const plan = levelOnePlan();
  assert.ok(plan.menu && plan.card && plan.drags.length > 0 && plan.tap, 'the automatic player won no level 1');
  const context = await newContext();
  const game = await openGame(context);
  await waitForState(game, 'MenuState');
  await actUntil(game, 'tapping Play opens the level selection', () => tap(game, plan.menu),
                 has(stateBegins('ChooseLevelState')));
  await actUntil(game, 'tapping card 1 starts level 1', () => tap(game, plan.card), has(stateBegins('PuzzleState')));

  // The browser's sound device starts with the first touch.
  await until('the sound device running after the first touch',
              () => game.page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext &&
                                             Module.SDL2.audioContext.state === 'running'),
              { errors: game.errors, game });

  for (const [k, [from, to]] of plan.drags.entries()) {
    const mark = game.trace.length;
    // The piece lands: the game plays its put-down sound (a piece that flies back does not);
    // in easy mode it is pulled in as it comes near, before the finger lifts.
    await actUntil(game, `piece ${k + 1} landing in its place`, () => touch(game, line(from, to, 20)),
                   has((e) => e.kind === 'sound' && e.clip === 'sounds/put.recipe'));
    const began = game.trace.slice(mark).find((e) => e.kind === 'touch' && e.phase === 'began');
    assert.ok(Math.abs(began.x - from[0]) < 1 && Math.abs(H - 1 - began.y - from[1]) < 1,
              `piece ${k + 1}: the game saw the touch start at ${began.x},${began.y}, not at ${from}`);
  }
  await waitForState(game, 'LogicState');
  // A tap plays its sound in the frame the game sees the finger, or the next.
  const soundAtOnce = (lines) => {
    const began = lines.find((e) => e.kind === 'touch' && e.phase === 'began');
    return !!began && lines.some((e) => e.kind === 'sound' && e.frame >= began.frame && e.frame - began.frame <= 1);
  };
  await actUntil(game, 'a tap in the tap-action half playing a sound at once', () => tap(game, plan.tap), soundAtOnce);
  await context.close();
});

test('the automatic player, asked through the page\'s address, wins every level', { timeout: 900000 }, async () => {
  const context = await newContext();
  const started = Date.now();
  const game = await openGame(context, { query: `&autoplay=1&fast=${kFast}`, prepare: countFrames });
  const verdict = await until('the automatic player\'s verdict',
                              // A win is printed; a stuck player is an error line.
                              () => game.logs.find((t) => /^(\[error\] )?autoplay: /.test(t)),
                              { timeout: 840000, errors: game.errors, game });
  assert.match(verdict, /autoplay: won/);
  // Every level was played: each one's puzzle began.
  const levels = game.trace.filter(stateBegins('PuzzleState')).length;
  const all = readdirSync(join(root, 'assets', 'levels')).filter((f) => /^level\d+\.yaml$/.test(f)).length;
  assert.equal(levels, all, `${levels} of the ${all} levels were played`);
  const last = game.trace[game.trace.length - 1];
  const shown = await game.page.evaluate(() => window.shownFrames);
  assert.ok(shown > 0 && last.frame / shown > kFast / 2,
            `the game took ${last.frame} steps in ${shown} frames of the browser's, not ${kFast} in each`);
  console.log(`figures: every level won in ${((Date.now() - started) / 1000).toFixed(0)} s ` +
              `for ${last.t.toFixed(0)} s of game clock, ${last.frame} steps in ${shown} frames shown`);
  await context.close();
});

// The preferences the page keeps in the browser's storage, as the storage holds them now.
function storedPreferences(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open('/prefs');
    open.onerror = () => resolve('');
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); resolve(''); return; }
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/prefs/preferences.txt');
      get.onsuccess = () => {
        db.close();
        resolve(get.result && get.result.contents ? new TextDecoder().decode(get.result.contents) : '');
      };
      get.onerror = () => { db.close(); resolve(''); };
    };
  }));
}

// Holds the padlock for three seconds to open the parents' area, then taps the easy-mode switch
// (where the native game has them) until the game saves easy mode as `value`.
async function switchEasyMode(game, value) {
  const plan = { lock: [71.2, H - 1 - 655.2], mode: [330.4, H - 1 - 478.8] };
  const cdp = await game.page.createCDPSession();
  await actUntil(game, 'holding the padlock opening the parents\' area', async (k) => {
    if (k > 0) await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: plan.lock[0], y: plan.lock[1], id: 0 }] });
  }, has(stateBegins('ParentsState')));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
  const mark = game.trace.length;
  await actUntil(game, `the easy-mode switch saving easy mode as ${value}`, () => tap(game, plan.mode),
                 has((e) => e.kind === 'pref' && e.key === 'easyMode'));
  const saved = game.trace.slice(mark).find((e) => e.kind === 'pref' && e.key === 'easyMode');
  assert.equal(saved.value, value, `the switch saved easy mode as ${saved.value}, not ${value}: the game's copy was old`);
}
const storedEasyMode = async (page) => {
  const m = /^easyMode=(\d)$/m.exec(await storedPreferences(page));
  return m ? Number(m[1]) : null;
};
// Reloads and gives the easy mode the game read.
async function reloadedEasyMode(game) {
  const mark = game.trace.length;
  const reply = await game.page.reload({ timeout: kWait });
  assert.ok(reply && reply.ok(), 'the page was not served again');
  const read = await waitFor(game, 'the preferences read after the reload',
                             (e) => e.kind === 'pref' && e.key === 'easyMode', { from: mark });
  return game.trace[read].value;
}

test('easy mode switched off in the parents\' area stays off after a reload', { timeout: kTestTimeout }, async () => {
  const context = await newContext();
  const game = await openGame(context);
  const easyAtStart = (g) => g.trace.find((e) => e.kind === 'pref' && e.key === 'easyMode');
  await waitForState(game, 'MenuState');
  assert.equal(easyAtStart(game).value, 1, 'a first visit starts in easy mode');
  await switchEasyMode(game, 0);
  // The page writes its storage every second and when it is left; a closed tab may not wait
  // for the write, so the test does.
  await until('easy mode off in the browser\'s storage', async () => await storedEasyMode(game.page) === 0,
              { errors: game.errors, game });
  assert.equal(await reloadedEasyMode(game), 0, 'easy mode came back on after the reload');
  await context.close();
});

// Two tabs of the page: easy mode switched off in one; then either is closed. The stale tab's
// copy must not win (it used to within a second, and when it closed), and the tab left open
// must know the newer choice: its own switch then turns easy mode back on.
for (const closing of ['the other tab', 'the tab that chose']) {
  test(`with two tabs open, easy mode switched off in one holds after ${closing} is closed`, { timeout: kTestTimeout }, async () => {
    const context = await newContext();
    const chooser = await openGame(context);
    await waitForState(chooser, 'MenuState');
    const other = await openGame(context);
    await waitForState(other, 'MenuState');
    // A tab in the background draws no frames: each is brought to the front to be played.
    await chooser.page.bringToFront();
    await switchEasyMode(chooser, 0);
    await until('easy mode off in the browser\'s storage', async () => await storedEasyMode(chooser.page) === 0,
                { errors: chooser.errors, game: chooser });
    const [gone, left] = closing === 'the other tab' ? [other, chooser] : [chooser, other];
    await gone.page.close({ runBeforeUnload: true });
    // Three seconds of the storage, as often as it can be read: easy mode stays off throughout.
    const until3s = Date.now() + 3000;
    while (Date.now() < until3s) {
      assert.equal(await storedEasyMode(left.page), 0, `easy mode came back on in the storage after ${closing} closed`);
    }
    await left.page.bringToFront();
    if (left === other) {
      await switchEasyMode(other, 1);
      await until('easy mode on again in the browser\'s storage', async () => await storedEasyMode(other.page) === 1,
                  { errors: other.errors, game: other });
      assert.equal(await reloadedEasyMode(other), 1, 'the newest choice was lost in a reload');
    } else {
      assert.equal(await reloadedEasyMode(chooser), 0, 'easy mode came back on after the reload');
    }
    await context.close();
  });
}

// Counts the browser's frames that the page asks for (the game's loop asks one a frame).
const countFrames = () => {
  const ask = window.requestAnimationFrame.bind(window);
  window.shownFrames = 0;
  window.requestAnimationFrame = (f) => ask((t) => { window.shownFrames++; f(t); });
};

// Touches straight from the browser, without waiting for the game: for a finger the game must
// not see (or not yet).
async function fingers(page) {
  const cdp = await page.createCDPSession();
  const at = ([x, y]) => [{ x, y, id: 0 }];
  return {
    down: (p) => cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(p) }),
    move: (p) => cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(p) }),
    up: () => cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] }),
    done: () => cdp.detach(),
  };
}

// Whether the turning picture is what lies in the middle of the screen.
const turnShown = (page) => page.evaluate(() => {
  const hit = document.elementFromPoint(innerWidth / 2, innerHeight / 2);
  return !!hit && !!hit.closest('#turn');
});

test('an upright phone is asked to turn over the paused game; turned, it plays, a drag through a rotation included', { timeout: kTestTimeout }, async () => {
  const dpr = 2;
  const wide = levelOnePlan(W * dpr, H * dpr);
  assert.ok(wide.card && wide.drags.length > 0, `the automatic player won no level 1 on a ${W * dpr}x${H * dpr} screen`);
  const context = await newContext();
  const landscape = { ...kDefaultViewport, deviceScaleFactor: dpr };
  const portrait = { ...landscape, width: H, height: W, isLandscape: false };
  const game = await openGame(context, { viewport: landscape, prepare: countFrames });
  await waitForState(game, 'MenuState');
  // The frames the game asks of the browser in a third of a second: none while it holds still.
  const framesAsked = async () => {
    const before = await game.page.evaluate(() => window.shownFrames);
    await pause(330);
    return (await game.page.evaluate(() => window.shownFrames)) - before;
  };
  const canvasIs = (w, h) => until(`the canvas at ${w}x${h} CSS pixels, its backing store ${w * dpr}x${h * dpr}`,
    () => game.page.evaluate((w, h, dpr) => {
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      return c.width === w * dpr && c.height === h * dpr && r.width === w && r.height === h;
    }, w, h, dpr), { errors: game.errors, game });
  assert.equal(await turnShown(game.page), false, 'a landscape phone is asked to turn');
  await canvasIs(W, H);

  // Upright: the picture, and a game that takes no touch and draws no frame of its own.
  await game.page.setViewport(portrait);
  await until('the turning picture in the middle of an upright phone', () => turnShown(game.page), { errors: game.errors, game });
  const mark = game.trace.length;
  const finger = await fingers(game.page);
  await finger.down([H / 2, W / 2]);
  await finger.up();
  assert.ok(await framesAsked() <= 1, 'the game goes on behind the turning picture');
  assert.deepEqual(game.trace.slice(mark).filter((e) => e.kind === 'touch'), [],
                   'the game saw a touch through the turning picture');

  // Turned back: the picture goes, the game goes on and plays where the native game has it.
  await game.page.setViewport(landscape);
  await canvasIs(W, H);
  assert.equal(await turnShown(game.page), false, 'the turning picture stayed after turning back');
  assert.ok(await framesAsked() > 5, 'the game did not go on after turning back');
  const aimed = async (what, p, next) => {
    const from = game.trace.length;
    await actUntil(game, what, () => tap(game, [p[0] / dpr, p[1] / dpr]), has(stateBegins(next)));
    const began = game.trace.slice(from).find((e) => e.kind === 'touch' && e.phase === 'began');
    assert.deepEqual(began.screen, [W * dpr, H * dpr], `${what}: the game's screen`);
  };
  await aimed('turned back, tapping Play opens the level selection', wide.menu, 'ChooseLevelState');
  await aimed('tapping card 1 starts level 1', wide.card, 'PuzzleState');

  // A piece held while the phone turns upright and back lands when the finger lifts.
  const [from, to] = wide.drags[0].map(([x, y]) => [x / dpr, y / dpr]);
  const path = line(from, to, 20);
  await actUntil(game, 'a piece dragged through an upright turn landing in its place', async () => {
    await finger.down(path[0]);
    for (const p of path.slice(1, 10)) { await nextFrame(game.page); await finger.move(p); }
    await game.page.setViewport(portrait);
    await until('the turning picture mid-drag', () => turnShown(game.page), { errors: game.errors, game });
    await game.page.setViewport(landscape);
    await canvasIs(W, H);
    for (const p of path.slice(10)) { await nextFrame(game.page); await finger.move(p); }
    await nextFrame(game.page);
    await finger.up();
  }, has((e) => e.kind === 'sound' && e.clip === 'sounds/put.recipe'));
  await finger.done();
  await context.close();
});

test('a narrow window played with a mouse keeps the game upright, canvas and touches following', { timeout: kTestTimeout }, async () => {
  const dpr = 2;
  const tall = levelOnePlan(H * dpr, W * dpr);
  assert.ok(tall.menu, `the automatic player found no Play button on a ${H * dpr}x${W * dpr} screen`);
  const context = await newContext();
  const game = await openGame(context, { viewport: { width: H, height: W, deviceScaleFactor: dpr } });
  await waitForState(game, 'MenuState');
  assert.equal(await turnShown(game.page), false, 'a window with a mouse is asked to turn');
  const size = await game.page.evaluate(() => [canvas.width, canvas.height]);
  assert.deepEqual(size, [H * dpr, W * dpr], 'the canvas\'s backing store');
  const mark = game.trace.length;
  await actUntil(game, 'clicking Play opens the level selection',
                 () => game.page.mouse.click(tall.menu[0] / dpr, tall.menu[1] / dpr), has(stateBegins('ChooseLevelState')));
  const began = game.trace.slice(mark).find((e) => e.kind === 'touch' && e.phase === 'began');
  assert.deepEqual(began.screen, [H * dpr, W * dpr], 'the game\'s screen');
  assert.ok(Math.abs(began.x - tall.menu[0]) <= dpr && Math.abs(W * dpr - 1 - began.y - tall.menu[1]) <= dpr,
            `the game saw the click at ${began.x},${W * dpr - 1 - began.y}, not at ${tall.menu}`);
  await context.close();
});

// What the page asks of the screen, through the browser's own API: full screen, and each wake
// lock it was given (a lock the page let go of, or the browser took back, says `released`).
const watchScreen = () => {
  window.asked = { fullscreen: 0, locks: [] };
  const full = Element.prototype.requestFullscreen;
  Element.prototype.requestFullscreen = function (...args) { window.asked.fullscreen++; return full.apply(this, args); };
  if (navigator.wakeLock) {
    const request = navigator.wakeLock.request.bind(navigator.wakeLock);
    navigator.wakeLock.request = (kind) => request(kind).then((lock) => { window.asked.locks.push(lock); return lock; });
  }
};
const screenKeptOn = (page) => page.evaluate(() => window.asked.locks.some((l) => !l.released));
// A private window whose pages may keep the screen on, as a browser grants a page it trusts.
async function contextWithWakeLock() {
  const context = await newContext();
  const cdp = await browser.target().createCDPSession();
  await cdp.send('Browser.grantPermissions', { origin: host.base.replace(/\/$/, ''), browserContextId: context.id,
                                               permissions: ['wakeLockScreen'] });
  await cdp.detach();
  return context;
}

test('the screen is kept on while a level plays; hidden, the lock is let go and the sound suspended; full screen at the first touch', { timeout: kTestTimeout }, async () => {
  const plan = levelOnePlan();
  const context = await contextWithWakeLock();
  const game = await openGame(context, { prepare: watchScreen });
  await waitForState(game, 'MenuState');
  assert.equal(await game.page.evaluate(() => window.asked.fullscreen), 0, 'full screen asked before any touch');
  await actUntil(game, 'tapping Play opens the level selection', () => tap(game, plan.menu), has(stateBegins('ChooseLevelState')));
  assert.equal(await game.page.evaluate(() => window.asked.fullscreen), 1, 'the first touch did not ask for full screen');
  await actUntil(game, 'tapping card 1 starts level 1', () => tap(game, plan.card), has(stateBegins('PuzzleState')));
  await until('the screen kept on while level 1 plays', () => screenKeptOn(game.page), { errors: game.errors, game });

  // Another tab in front hides this one: its lock goes; in front again, it comes back.
  const front = await context.newPage();
  await front.bringToFront();
  await until('the page hidden', () => game.page.evaluate(() => document.visibilityState === 'hidden'), { errors: game.errors, game });
  await until('the wake lock let go while hidden', async () => !(await screenKeptOn(game.page)), { errors: game.errors, game });
  const audioState = () => game.page.evaluate(() => Module.SDL2.audioContext.state);
  await until('the sound device suspended while hidden', async () => await audioState() === 'suspended', { errors: game.errors, game });
  // The renderer's busy time over two seconds hidden, printed for the notes (not judged).
  const metrics = await game.page.createCDPSession();
  await metrics.send('Performance.enable');
  const busy = async () => (await metrics.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const before = await busy();
  await pause(2000);
  console.log(`figures: a hidden tab's renderer busy ${((await busy() - before) / 2 * 100).toFixed(2)} % of a core`);
  await metrics.detach();
  await game.page.bringToFront();
  await until('the screen kept on again when shown', () => screenKeptOn(game.page), { errors: game.errors, game });
  await until('the sound device running again when shown', async () => await audioState() === 'running', { errors: game.errors, game });
  assert.equal(await game.page.evaluate(() => window.asked.fullscreen), 1, 'full screen asked more than once');
  await context.close();
});

// The game says when the screen may rest: a menu left alone for a minute lets the lock go, a
// level holds it even while the child only watches. The game's clock runs twenty steps a frame.
test('a menu left for a minute lets the screen rest; a level only watched keeps it on', { timeout: kTestTimeout }, async () => {
  const plan = levelOnePlan();
  const context = await contextWithWakeLock();
  const game = await openGame(context, { query: '&fast=20', prepare: [watchScreen, countFrames] });
  const said = (what) => (e) => e.kind === 'log' && e.text === `screen saver: ${what}`;
  await waitForState(game, 'MenuState');
  await until('a wake lock taken in the menu before any touch', () => game.page.evaluate(() => window.asked.locks.length > 0),
              { errors: game.errors, game });
  await waitFor(game, 'the game letting the screen rest after a minute of the menu untouched', said('allowed'));
  await until('the wake lock let go in the untouched menu', async () => !(await screenKeptOn(game.page)), { errors: game.errors, game });
  await actUntil(game, 'tapping Play opens the level selection', () => tap(game, plan.menu), has(stateBegins('ChooseLevelState')));
  await actUntil(game, 'tapping card 1 starts level 1', () => tap(game, plan.card), has(stateBegins('PuzzleState')));
  await until('the screen kept on again in level 1', () => screenKeptOn(game.page), { errors: game.errors, game });
  const level = game.trace.length;
  // Well over a minute of the level's clock, untouched.
  const from = await game.page.evaluate(() => window.shownFrames);
  await until('eighty seconds of level 1 watched', () => game.page.evaluate((from) => window.shownFrames - from >= 240, from),
              { errors: game.errors, game });
  assert.ok(await screenKeptOn(game.page), 'the wake lock let go while the level was only watched');
  assert.equal(game.trace.slice(level).findIndex(said('allowed')), -1, 'the game let the screen rest during a level');
  await context.close();
});

test('with a notch\'s 48 px inset at the left the padlock and the piece panel move in by it', { timeout: kTestTimeout }, async () => {
  const inset = 48;
  const plan = levelOnePlan();
  assert.ok(plan.card && plan.drags.length > 0, 'the automatic player won no level 1');
  const context = await newContext();
  // The inset is the browser's own (as a phone with a notch gives it) from the first frame on.
  const game = await openGame(context);
  const cdp = await game.page.createCDPSession();
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { left: inset, top: 0, right: 0, bottom: 0 } });
  await waitForState(game, 'MenuState');
  // The padlock, where the native game has it, moved in by the inset.
  await actUntil(game, 'holding the padlock moved in by the inset opening the parents\' area', async (k) => {
    if (k > 0) await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 71.2 + inset, y: H - 1 - 655.2, id: 0 }] });
  }, has(stateBegins('ParentsState')));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  const reply = await game.page.reload({ timeout: kWait });
  assert.ok(reply && reply.ok());
  const mark = game.trace.length;
  await waitForState(game, 'MenuState', mark);
  await actUntil(game, 'tapping Play opens the level selection', () => tap(game, plan.menu), has(stateBegins('ChooseLevelState')));
  await actUntil(game, 'tapping card 1 starts level 1', () => tap(game, plan.card), has(stateBegins('PuzzleState')));
  // Piece 1 waits in the panel, moved in by the inset; its place on the board is where it was.
  const [from, to] = plan.drags[0];
  await actUntil(game, 'piece 1, picked up in the panel moved in by the inset, landing in its place',
                 () => touch(game, line([from[0] + inset, from[1]], to, 20)),
                 has((e) => e.kind === 'sound' && e.clip === 'sounds/put.recipe'));
  await cdp.detach();
  await context.close();
});

test('the loading screen takes no long press, pull to refresh or selection', { timeout: kTestTimeout }, async () => {
  // A host slow enough that the loading screen is still up while it is tried.
  const slow = await serve(pageDir, { bytesPerSecond: 20000 });
  const context = await newContext();
  try {
    const page = await context.newPage();
    await page.setViewport(kDefaultViewport);
    await page.goto(slow.base + 'index.html', { waitUntil: 'domcontentloaded' });
    const seen = await page.evaluate(() => {
      const middle = document.elementFromPoint(innerWidth / 2, innerHeight / 2);
      const press = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
      middle.dispatchEvent(press);
      const body = getComputedStyle(document.body);
      const selection = getSelection();
      selection.selectAllChildren(document.body);
      return { loading: !!middle.closest('#wait'), menu: !press.defaultPrevented, userSelect: body.userSelect,
               overscroll: body.overscrollBehaviorY, touchAction: body.touchAction,
               selected: selection.toString(),
               description: (document.querySelector('meta[name=description]') || {}).content || '' };
    });
    assert.ok(seen.loading, 'the loading picture is not in the middle of the screen');
    assert.deepEqual({ menu: seen.menu, userSelect: seen.userSelect, overscroll: seen.overscroll,
                       touchAction: seen.touchAction, selected: seen.selected },
                     { menu: false, userSelect: 'none', overscroll: 'none', touchAction: 'none', selected: '' });
    assert.ok(seen.description.length > 50, 'the page has no description for a search engine');
  } finally {
    await context.close();
    await slow.close();
  }
});

// A first visit over a link of 1.6 Mbit/s, from a host that sends the shipped .br and .gz copies
// and from one that sends the files as they are.
for (const precompressed of [true, false]) {
  const kind = precompressed ? 'a host sending the shipped compressed copies' : 'a plain host';
  test(`a first visit over a slow link from ${kind} fills the loading bar and fetches each file once`, { timeout: kTestTimeout }, async () => {
    const slow = await serve(pageDir, { precompressed, bytesPerSecond: 200000 });
    const context = await newContext();
    // The loading bar's fill, each time it changes (a tenth of a second apart at the most).
    const watchBar = () => {
      window.barWidths = [];
      setInterval(() => {
        const bar = document.getElementById('filled');
        const w = bar ? Number(bar.getAttribute('width')) : NaN;
        if (bar && window.barWidths[window.barWidths.length - 1] !== w) window.barWidths.push(w);
      }, 100);
    };
    let game;
    try {
      game = await openGame(context, { base: slow.base, prepare: watchBar });
      await firstFrame(game);
      const seconds = (game.firstFrameAt - game.started) / 1000;
      await game.page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: kWait })
        .catch(() => assert.fail('the service worker took no control of the page'));
      console.log(`figures: first visit at 1.6 Mbit/s from ${kind}: first frame after ${seconds.toFixed(1)} s, ` +
                  `${(slow.sent() / 1048576).toFixed(2)} MiB sent (the page and its service worker's copy), ` +
                  `${Object.keys(slow.asked).length} files`);
      const twice = Object.entries(slow.asked).filter(([, n]) => n > 1);
      assert.deepEqual(twice, [], 'files fetched more than once');
      const widths = await game.page.evaluate(() => window.barWidths);
      assert.ok(widths.length >= 4, `the loading bar showed only ${JSON.stringify(widths)}`);
      assert.deepEqual([...widths].sort((a, b) => a - b), widths, 'the loading bar went back');
      assert.equal(widths[widths.length - 1], 300, 'the loading bar never filled');
    } finally {
      await slow.close();
    }
    await context.close();
  });
}

test('after one visit the page starts again without a network', { timeout: kTestTimeout }, async () => {
  // A host of its own, to be stopped: nothing can come from it afterwards.
  const own = await serve(pageDir);
  const context = await newContext();
  let game;
  try {
    game = await openGame(context, { base: own.base });
    await firstFrame(game);
    await game.page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: kWait })
      .catch(() => assert.fail('the service worker took no control of the page'));
  } finally {
    await own.close();
  }
  await game.page.setOfflineMode(true);
  const fromTrace = game.trace.length;
  const reply = await game.page.reload();
  assert.ok(reply && reply.ok() && reply.fromServiceWorker(), 'the page did not come from the service worker');
  await firstFrame(game, fromTrace);
  await waitForState(game, 'MenuState', fromTrace);
  assert.deepEqual(game.errors, []);
  await context.close();
});

// A file from the host, as a browser would fetch it: its status, type and bytes.
function fetchFile(url) {
  return new Promise((resolve, reject) => {
    httpGet(url, (res) => {
      const parts = [];
      res.on('data', (d) => parts.push(d));
      res.on('end', () => resolve({ status: res.statusCode, type: res.headers['content-type'], bytes: Buffer.concat(parts) }));
    }).on('error', reject);
  });
}

// The width and height a PNG's header declares.
function pngSize(bytes) {
  assert.equal(bytes.subarray(1, 4).toString('latin1'), 'PNG', 'not a PNG');
  return `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
}

test('the page can be added to a home screen with the game\'s own icon', { timeout: kTestTimeout }, async () => {
  const reply = await fetchFile(host.base + 'manifest.webmanifest');
  assert.equal(reply.status, 200, 'the manifest is not served');
  const manifest = JSON.parse(reply.bytes.toString('utf8'));
  for (const key of ['name', 'short_name', 'start_url', 'display', 'icons'])
    assert.ok(manifest[key], `the manifest has no ${key}`);
  assert.ok(['fullscreen', 'standalone', 'minimal-ui'].includes(manifest.display), `display: ${manifest.display}`);
  // The wide game, installed on a phone, opens on its side.
  assert.equal(manifest.orientation, 'landscape', 'the installed app does not ask for landscape');
  assert.equal((await fetchFile(new URL(manifest.start_url, host.base))).status, 200, 'the start_url is not served');
  // Every icon is served, is one of the game's own (the desktop's, or the page's), and is the
  // size it says it is.
  const own = [join(root, 'web', 'icon.svg'), join(root, 'dist', 'icons', 'org.pieceplay.game.svg'),
               ...readdirSync(join(root, 'dist', 'icons')).filter((d) => /^\d+$/.test(d))
                 .map((d) => join(root, 'dist', 'icons', d, 'org.pieceplay.game.png'))]
    .map((f) => readFileSync(f));
  let large = false;
  for (const icon of manifest.icons) {
    const got = await fetchFile(new URL(icon.src, host.base));
    assert.equal(got.status, 200, `the icon ${icon.src} is not served`);
    const bytes = got.bytes;
    assert.ok(own.some((b) => b.equals(bytes)), `the icon ${icon.src} is none of the game's own`);
    if (icon.type === 'image/png') assert.equal(pngSize(bytes), icon.sizes, `the icon ${icon.src}`);
    if (icon.type === 'image/png' && parseInt(icon.sizes, 10) >= 192) large = true;
  }
  assert.ok(large, 'no icon of 192 pixels or more for a home screen');

  // And Chromium's own judgement, on the page that links it, once its service worker runs. A
  // private window installs nothing: this is the browser's own profile (the other tests keep to
  // private ones, so that each starts as a first visit).
  const game = await openGame(browser.defaultBrowserContext());
  await firstFrame(game);
  await game.page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: kWait });
  const cdp = await game.page.createCDPSession();
  const parsed = await cdp.send('Page.getAppManifest');
  assert.deepEqual(parsed.errors, [], 'Chromium found errors in the manifest');
  assert.ok(parsed.url.endsWith('/manifest.webmanifest'), `Chromium read the manifest from ${parsed.url}`);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, [], 'Chromium would not offer to install the page');
  await cdp.detach();
  await game.page.close();
});

// Browsers below the page's floor: each lacks one thing the game needs.
const floors = [
  { lacks: 'WebAssembly', hide: () => { delete window.WebAssembly; } },
  { lacks: 'WebGL', hide: () => {
    const get = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return /webgl/i.test(kind) ? null : get.call(this, kind, ...rest);
    };
  } },
];
for (const floor of floors) {
  test(`a browser without ${floor.lacks} sees a picture and no error text`, { timeout: kTestTimeout }, async () => {
    const context = await newContext();
    const page = await context.newPage();
    await page.setViewport(kDefaultViewport);
    const errors = [];
    const asked = [];
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('request', (r) => asked.push(new URL(r.url()).pathname));
    await page.evaluateOnNewDocument(floor.hide);
    await page.goto(host.base + 'index.html');
    // The picture is drawn (the page decides once it has looked for what it needs), and it is
    // what lies in the middle of the screen.
    await page.waitForFunction(() => {
      const img = document.querySelector('#sorry img');
      return img && img.complete && img.naturalWidth > 0 && getComputedStyle(img.parentNode).display !== 'none';
    }, { timeout: kWait }).catch(() => assert.fail('the sorry picture was never drawn'));
    const shown = await page.evaluate(() => {
      const hit = document.elementFromPoint(innerWidth / 2, innerHeight / 2);
      return { src: hit && hit.getAttribute('src'), text: document.body.innerText.trim() };
    });
    assert.equal(shown.src, 'sorry.svg', 'the middle of the screen is not the sorry picture');
    assert.equal(shown.text, '', 'the page shows words');
    assert.deepEqual(errors, [], 'the page threw');
    assert.ok(!asked.some((p) => p.endsWith('.wasm')), 'the page fetched the game anyway');
    await context.close();
  });
}

// Chromium's own judgement of the page as a phone on a slow 4G link would meet it: Lighthouse's
// mobile preset (its simulated throttling), from a host sending the shipped compressed copies as
// the README says, three runs each in a browser of its own (a cold start, as a first visit is),
// medians. The scores and the audits that fall short are printed, passed or not.
test('Lighthouse rates the page on a phone: performance and accessibility 90, best practices 100, SEO 90', { timeout: 3 * kTestTimeout }, async () => {
  const kCategories = ['performance', 'accessibility', 'best-practices', 'seo'];
  const kFloor = { performance: 90, accessibility: 90, 'best-practices': 100, seo: 90 };
  const own = await serve(pageDir, { precompressed: true });
  const runs = [];
  try {
    for (let i = 0; i < 3; i++) {
      const chrome = await chromeLauncher.launch({
        chromePath: chromium,
        chromeFlags: ['--headless=new', '--no-sandbox', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
      });
      try {
        const result = await lighthouse(own.base + 'index.html',
                                        { port: chrome.port, output: 'json', logLevel: 'error', onlyCategories: kCategories });
        assert.ok(result && result.lhr && !result.lhr.runtimeError, `Lighthouse could not rate the page: ${JSON.stringify(result && result.lhr.runtimeError)}`);
        runs.push(result.lhr);
      } finally {
        await chrome.kill();
      }
    }
  } finally {
    await own.close();
  }
  const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
  const scores = Object.fromEntries(kCategories.map((c) => [c, runs.map((r) => Math.round((r.categories[c].score || 0) * 100))]));
  const timing = (id) => runs.map((r) => (r.audits[id].numericValue / 1000).toFixed(2)).join(' ');
  console.log(`figures: Lighthouse ${runs[0].lighthouseVersion}, mobile, three runs: ` +
              kCategories.map((c) => `${c} ${median(scores[c])} (${scores[c].join(' ')})`).join(', ') +
              `; largest paint ${timing('largest-contentful-paint')} s, total blocking ${timing('total-blocking-time')} s`);
  const short = new Set();
  for (const r of runs) {
    for (const a of Object.values(r.audits)) {
      if (a.score !== null && a.score < 0.9 && !['informative', 'notApplicable', 'manual'].includes(a.scoreDisplayMode)) short.add(a.id);
    }
  }
  console.log(`figures: Lighthouse audits short of 0.9 in some run: ${[...short].join(', ') || 'none'}`);
  for (const c of kCategories) assert.ok(median(scores[c]) >= kFloor[c], `Lighthouse ${c}: ${median(scores[c])} (${scores[c].join(' ')}), below ${kFloor[c]}`);
});
