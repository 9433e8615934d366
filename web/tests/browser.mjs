// The web build in headless Chromium: the game's page and the test harness page,
// served from build/web/bin on 127.0.0.1, driven from node through puppeteer-core.
// Run by scripts/test-web (after the web and dev builds): node --test web/tests/browser.mjs
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { request } from 'node:http';
import { brotliCompressSync, brotliDecompressSync, gunzipSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';
import { serve } from '../serve.mjs';

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const WEB_BIN = join(ROOT, 'build/web/bin');
const DEV_BIN = join(ROOT, 'build/dev/bin');
// The desktop's window size, so the two layouts can be held side by side.
const WIDTH = 1152;
const HEIGHT = 720;
const LOAD_TIMEOUT_MS = 240_000;
// What the game logs when its start-up loading is done and it offers Play.
const LOADED = 'milestone: loaded';

let server;
let browser;
let base;
const scratch = mkdtempSync(join(tmpdir(), 'velkaro-web-'));
// The desktop programs run with a profile of their own, never the user's.
const DESKTOP_ENV = { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy',
                      XDG_DATA_HOME: join(scratch, 'data'), XDG_CACHE_HOME: join(scratch, 'cache') };
mkdirSync(join(scratch, 'data'));
mkdirSync(join(scratch, 'cache'));

// The path of every request that reached the server, in order.
const served = [];
// A test's damage in transit: (path, body) → other bytes to send, or null.
let damage = null;
// A test's broken network: (path) → what the server answers instead of the
// file (see web/serve.mjs: an answer, 'cut', a promise that holds it), or null.
// The server answers, not the browser's request interception: a request from a
// worker of a page its service worker has taken (the code's, the packages')
// may not come back from an interception at all, and a test would wait for
// an answer that never comes.
let insteadOf = null;
const answeredFor = (name, answer) => (path) => (path.endsWith(name) ? answer : null);
// `body` with a run of its middle bytes turned over.
const damaged = (body) => {
  const copy = Buffer.from(body);
  for (let i = copy.length >> 1; i < Math.min(copy.length, (copy.length >> 1) + 16); ++i) copy[i] ^= 0x5a;
  return copy;
};

before(async () => {
  server = await serve(WEB_BIN, 0, { onRequest: (path) => served.push(path),
                                     alter: (path, body) => (damage ? damage(path, body) : null),
                                     answer: (path) => (insteadOf ? insteadOf(path) : null) });
  base = `http://127.0.0.1:${server.address().port}`;
  browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    // Sound waits for the player's first gesture, as in a player's browser.
    args: ['--no-sandbox', '--disable-gpu', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
           '--autoplay-policy=document-user-activation-required',
           '--disable-background-networking', '--disable-component-update', '--no-first-run',
           '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
           '--disable-backgrounding-occluded-windows'],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
  rmSync(scratch, { recursive: true, force: true });
});

// A fresh page (its own storage) that records every console error and uncaught
// exception; `first`, a script, runs in it before the page's own scripts.
async function openPage(path, first = null) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  if (first) await page.evaluateOnNewDocument(first);
  await page.setViewport({ width: WIDTH, height: HEIGHT, deviceScaleFactor: 1 });
  const errors = [];
  const warnings = [];
  const logs = [];  // what the page prints beside its errors and warnings
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
    if (m.type() === 'warn') warnings.push(m.text());
    if (m.type() === 'log' || m.type() === 'debug') logs.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  // A request the page still had under way when a test leaves it (a reload, a
  // new address) is cut off by the browser, as a player's leaving would: that
  // one is no fault of the page. Every other failed request is.
  let leaving = 0;
  for (const name of ['reload', 'goto']) {
    const own = page[name].bind(page);
    page[name] = async (...args) => {
      ++leaving;
      try {
        return await own(...args);
      } finally {
        --leaving;
      }
    };
  }
  page.on('requestfailed', (r) => {
    if (leaving && r.failure()?.errorText === 'net::ERR_ABORTED') return;
    errors.push(`request failed: ${r.url()}`);
  });
  await page.goto(`${base}/${path}`, { waitUntil: 'load' });
  return { page, errors, warnings, logs, close: () => context.close() };
}

// The game's own log, as its page callback answers it (the levels up to `level`).
function gameLog(page, level = 8) {
  return page.evaluate((l) => (typeof window.printLogs === 'function' ? window.printLogs(l, 1000) : []), level);
}

async function waitForLog(page, text, timeout = LOAD_TIMEOUT_MS) {
  await page.waitForFunction(
    (t) => typeof window.printLogs === 'function' && window.printLogs(8, 1000).some((line) => line.includes(t)),
    { timeout, polling: 250 }, text);
}

// Waits until two pictures of the canvas half a second apart look alike (the
// frame counter in a corner may still change).
async function waitForStill(page, timeout = LOAD_TIMEOUT_MS) {
  const end = Date.now() + timeout;
  let last = await gridOf(page, null, 24, 15);
  while (Date.now() < end) {
    await new Promise((done) => setTimeout(done, 500));
    const now = await gridOf(page, null, 24, 15);
    if (now.cells.filter((c, i) => difference(c, last.cells[i]) < 4).length >= now.cells.length - 2) return;
    last = now;
  }
  throw new Error('the picture never settled');
}

// The mean colour of each cell of a grid over an image the page can draw.
function gridOf(page, source, columns, rows) {
  return page.evaluate(async (src, cols, rws) => {
    let image = src;
    if (typeof src === 'string') {
      image = new Image();
      image.src = src;
      await image.decode();
    } else {
      image = document.querySelector('#canvas');
    }
    const c = document.createElement('canvas');
    c.width = image.width;
    c.height = image.height;
    const g = c.getContext('2d');
    g.drawImage(image, 0, 0);
    const data = g.getImageData(0, 0, c.width, c.height).data;
    const cells = [];
    for (let r = 0; r < rws; ++r)
      for (let q = 0; q < cols; ++q) {
        const x0 = Math.floor(q * c.width / cols), x1 = Math.floor((q + 1) * c.width / cols);
        const y0 = Math.floor(r * c.height / rws), y1 = Math.floor((r + 1) * c.height / rws);
        const sum = [0, 0, 0];
        for (let y = y0; y < y1; ++y)
          for (let x = x0; x < x1; ++x) {
            const i = (y * c.width + x) * 4;
            sum[0] += data[i]; sum[1] += data[i + 1]; sum[2] += data[i + 2];
          }
        const n = (x1 - x0) * (y1 - y0);
        cells.push(sum.map((s) => s / n));
      }
    return { width: c.width, height: c.height, cells };
  }, source, columns, rows);
}

const difference = (a, b) => Math.max(...a.map((v, i) => Math.abs(v - b[i])));

// Lets about `n` of the page's frames pass (the desktop's scripts count frames).
const frames = (n) => new Promise((done) => setTimeout(done, Math.ceil(n * 1000 / 60)));

// Where the game shows what `path` names (taking a tap, with `touchable`), in
// the page's points, or null; as the desktop script's `locate` finds it.
async function locate(page, path, touchable = true) {
  const r = await page.evaluate((p, t) => (typeof window.locateName === 'function' ? window.locateName(p, t) : null),
                                path, touchable);
  if (!r) return null;
  const ratio = await page.evaluate(() => window.devicePixelRatio);
  return { x: (r.x + r.width / 2) / ratio, y: (r.y + r.height / 2) / ratio };
}

// Waits until `path` is shown (and takes a tap), as the script's wait-name does.
async function waitForName(page, path, timeout = 60_000, touchable = true) {
  const end = Date.now() + timeout;
  for (;;) {
    const at = await locate(page, path, touchable);
    if (at) return at;
    if (Date.now() > end) throw new Error(`nothing named ${path} was shown to take a tap within ${timeout} ms`);
    await new Promise((done) => setTimeout(done, 50));
  }
}

// A player's tap on what `path` names, once it takes one: pressed, a few frames, let go.
async function tapName(page, path, timeout) {
  const at = await waitForName(page, path, timeout);
  await page.mouse.click(at.x, at.y, { delay: 50 });
}

// A tap on what `path` names when it comes within `timeout`; when nothing comes,
// goes on (as the script's tap-name-if does), for a dialog that opens only on some runs.
async function tapNameIf(page, path, timeout = 2_000) {
  try {
    await tapName(page, path, timeout);
  } catch {
    return false;
  }
  return true;
}

// The milestones the game has logged, in their order.
const milestonesOf = (page) => gameLog(page).then((lines) =>
  lines.map((line) => /milestone: (.*?) *$/.exec(line)).filter(Boolean).map((m) => m[1]));

// Level 1's stored winning line for its seed, as the level generator wrote it.
function storedLine(island, level) {
  const doc = JSON.parse(readFileSync(join(ROOT, `content/levels/encrypted/${island}/${level}.1.json`), 'utf8'));
  return { seed: doc.figures.seed, moves: doc.figures.solution.trim().split(/\s+/) };
}
const moveName = (move) => (move === 'd' ? 'deck' : `card_${move.slice(1)}`);

// From the boot screen through the map and the start-level dialog into level 1,
// then the line's moves, each once its card or the deck takes a tap, and the
// victory's Continue; answers the round's end as the game logs it.
async function winLevelOne(page, line) {
  await toTheMap(page);
  await startLevelOne(page);
  await waitForName(page, 'deck', 120_000);
  return playLine(page, line);
}

async function toTheMap(page) {
  await tapName(page, 'btn_play/hitArea', LOAD_TIMEOUT_MS);
  // The map shown; while a dialog is open over it, it takes no taps.
  await waitForName(page, 'level_1', LOAD_TIMEOUT_MS, false);
  await frames(90);
  // A first start's gifts open the friends' inbox over the map: closed as a player closes it.
  if (await tapNameIf(page, 'InboxDialog/btn_close')) await frames(60);
}

// From the map: level 1's mark, then the start-level dialog's Play.
async function startLevelOne(page) {
  await tapName(page, 'level_1');
  await waitForName(page, 'StartLevelDialogShort/btn_play');
  await frames(60);
  await tapName(page, 'StartLevelDialogShort/btn_play');
}

// The round on show: the line's moves and the victory's Continue; answers the round's end.
async function playLine(page, line) {
  await frames(300);
  for (const move of line.moves) {
    await tapName(page, moveName(move));
    await frames(20);
  }
  // The victory's counting ends in its Continue, which takes the player back to the map.
  await tapName(page, 'btn_continue', 120_000);
  await waitForLog(page, 'milestone: level ended', 60_000);
  return (await milestonesOf(page)).find((m) => m.startsWith('level ended'));
}

// The same line played by the desktop program on a fresh profile of its own
// (`velkaro --headless --seed N --script`): its round's end, as it says it.
function desktopResult(line) {
  const profile = mkdtempSync(join(scratch, 'desktop-'));
  const script = join(profile, 'win.script');
  const lines = ['wait-name btn_play/hitArea 2400', 'tap-name btn_play/hitArea', 'wait-shown level_1 3600', 'wait 90',
                 'tap-name-if InboxDialog/btn_close 120', 'wait-name level_1 600', 'wait 60', 'tap-name level_1', 'wait-name StartLevelDialogShort/btn_play 600', 'wait 60',
                 'tap-name StartLevelDialogShort/btn_play', 'wait-name deck 900', 'wait 300'];
  for (const move of line.moves) lines.push(`wait-name ${moveName(move)} 900`, `tap-name ${moveName(move)}`, 'wait 20');
  lines.push('wait-name btn_continue 2400', 'tap-name btn_continue', 'wait-name level_2 1200');
  writeFileSync(script, lines.join('\n') + '\n');
  const run = spawnSync(join(DEV_BIN, 'velkaro'), ['--headless', '--no-tutorial', '--seed', String(line.seed), '--script', script],
                        { encoding: 'utf8', env: { ...DESKTOP_ENV, XDG_DATA_HOME: join(profile, 'data'),
                                                   XDG_CACHE_HOME: join(profile, 'cache') } });
  assert.equal(run.status, 0, run.stderr);
  const said = /^velkaro: (level ended: .*?) \([0-9.]+ s\)$/m.exec(run.stderr);
  assert.ok(said, `the desktop said no round's end:\n${run.stderr}`);
  return said[1];
}

// Level 2 is the current level of the map on show: its mark takes a tap, level 3's does not.
// The first start's gifts wait in the inbox until taken, and a later visit opens it
// over the map again: it is closed first, as a player closes it.
async function levelTwoIsCurrent(page) {
  if (await tapNameIf(page, 'InboxDialog/btn_close')) await frames(60);
  await waitForName(page, 'level_2/hitbox', 60_000);
  assert.equal(await locate(page, 'level_3/hitbox'), null, 'level 3 is open too');
}

describe('the game page', () => {
  let game;
  before(async () => { game = await openPage('velkaro.html?tutorial=off'); });
  after(async () => { await game?.close(); });

  test('loads with no console error and its loading reaches Play', async () => {
    await waitForLog(game.page, LOADED);
    // The Play dialog comes in with its animation: the picture settles when it is in.
    await waitForStill(game.page);
    assert.deepEqual(game.errors, []);
    const logged = await gameLog(game.page, 0);
    assert.deepEqual(logged, [], 'the game logged errors');
  });

  test('its picture is not flat and has the desktop\'s layout', async () => {
    const desktopShot = join(scratch, 'desktop.png');
    // The desktop's picture is taken once its Play takes a tap and its entrance has
    // settled, on the scripted run's frame clock: a count of frames alone would
    // catch a loaded machine's desktop still loading.
    const desktopScript = join(scratch, 'desktop.script');
    writeFileSync(desktopScript, `wait-name btn_play/hitArea 3600\nwait 90\nshot ${desktopShot}\n`);
    execFileSync(join(DEV_BIN, 'velkaro'), ['--headless', '--script', desktopScript,
                                          '--width', String(WIDTH), '--height', String(HEIGHT)],
                 { env: DESKTOP_ENV, stdio: 'ignore' });
    const desktopUrl = `data:image/png;base64,${readFileSync(desktopShot).toString('base64')}`;
    const columns = 24, rows = 15;
    const web = await gridOf(game.page, null, columns, rows);
    const desktop = await gridOf(game.page, desktopUrl, columns, rows);
    assert.equal(web.width, WIDTH);
    assert.equal(web.height, HEIGHT);
    // Not flat: the cells span a wide range of colours.
    const brightness = web.cells.map((c) => c[0] + c[1] + c[2]);
    assert.ok(Math.max(...brightness) - Math.min(...brightness) > 150, 'the page shows a flat picture');
    // The main regions (title, Play button, background) sit where the desktop draws them.
    const alike = web.cells.filter((c, i) => difference(c, desktop.cells[i]) < 48).length;
    assert.ok(alike >= web.cells.length * 0.85,
              `only ${alike} of ${web.cells.length} regions look like the desktop's`);
    for (const [what, column, row] of PLACES) {
      const i = row * columns + column;
      assert.ok(difference(web.cells[i], desktop.cells[i]) < 48,
                `${what}: web ${web.cells[i].map(Math.round)} desktop ${desktop.cells[i].map(Math.round)}`);
    }
  });

  test('a click on Play goes where the desktop goes: the island map', async () => {
    // The music's choice for the map is said as the map's layer is built, before the
    // click or after it as the loading goes: the steps of the road are the rest.
    const milestones = () => gameLog(game.page).then((lines) =>
      lines.map((line) => /milestone: (.*?) *$/.exec(line)).filter(Boolean).map((m) => m[1])
        .filter((m) => !m.startsWith('music: ')));
    const before = await milestones();
    assert.deepEqual(before.slice(before.indexOf('loaded') + 1), [], 'milestones before the click');
    await game.page.mouse.click(PLAY.x, PLAY.y);
    // The same milestone the desktop says when Play takes it to the map.
    await game.page.waitForFunction(() => window.printLogs(8, 1000).some((l) => l.includes('milestone: map shown')),
                                    { timeout: 60_000, polling: 250 });
    const after = await milestones();
    assert.deepEqual(after.slice(after.indexOf('loaded') + 1), ['map shown']);
    assert.deepEqual(game.errors, []);
  });

  test('that click started the sound: the map\'s music reaches the speakers', async () => {
    // What leaves the game's mixer, as the analyser before the speakers sees it.
    const loudest = () => game.page.evaluate(() => {
      const a = Module.velkaroAudio;
      if (a.context.state !== 'running') return 0;
      const samples = new Float32Array(a.analyser.fftSize);
      a.analyser.getFloatTimeDomainData(samples);
      return samples.reduce((m, v) => Math.max(m, Math.abs(v)), 0);
    });
    await game.page.waitForFunction(() => Module.velkaroAudio.context.state === 'running', { timeout: 10_000 });
    const heard = await game.page.waitForFunction(() => {
      const a = Module.velkaroAudio;
      const samples = new Float32Array(a.analyser.fftSize);
      a.analyser.getFloatTimeDomainData(samples);
      return samples.some((v) => Math.abs(v) > 0.001);
    }, { timeout: 30_000, polling: 100 }).then(() => true, () => false);
    const counts = await game.page.evaluate(() => ({ started: Module.velkaroAudio.started,
                                                      time: Module.velkaroAudio.context.currentTime }));
    assert.ok(heard, `no sound reaches the speakers (loudest sample ${await loudest()}, ${counts.started} sources started)`);
    assert.ok(counts.started >= 1);
    assert.ok(counts.time > 0, 'the audio context\'s clock stands still');
    assert.deepEqual(game.errors, []);
  });
});

// The animation frames the page has run, by the time each began (ms).
const countFrames = () => {
  window.velkaroFrameTimes = [];
  const ask = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (run) => ask((t) => {
    window.velkaroFrameTimes.push(performance.now());
    run(t);
  });
};
const framesWithin = (page, ms) => page.evaluate((span) => {
  const since = performance.now() - span;
  return window.velkaroFrameTimes.filter((t) => t >= since).length;
}, ms);

describe('the game page left alone on the map', () => {
  test('slows its frames to a few a second while its creatures go on moving, and a tap still opens a level', async () => {
    const visit = await openPage('velkaro.html?tutorial=off', countFrames);
    try {
      await toTheMap(visit.page);
      await waitForName(visit.page, 'level_1', 60_000);
      // At rest the loop runs a few frames a second; a busy one runs every
      // animation frame the browser offers (tens a second).
      const end = Date.now() + 60_000;
      let last;
      while ((last = await framesWithin(visit.page, 2000)) > 20 && Date.now() < end)
        await new Promise((done) => setTimeout(done, 500));
      assert.ok(last <= 20, `the still map ran ${last} frames in 2 s`);
      // The map's sparkle and creatures go on: its picture changes from one second to the next.
      const before = await gridOf(visit.page, null, 24, 15);
      await new Promise((done) => setTimeout(done, 1000));
      const after = await gridOf(visit.page, null, 24, 15);
      assert.ok(after.cells.some((cell, i) => difference(cell, before.cells[i]) > 1), 'the resting map stands still');
      await tapName(visit.page, 'level_1');
      await waitForName(visit.page, 'StartLevelDialogShort/btn_play');
      assert.deepEqual(visit.errors, []);
    } finally {
      await visit.close();
    }
  });
});

describe('the game page\'s sound', () => {
  test('stands still until the player\'s first press, which starts it', async () => {
    const context = await browser.createBrowserContext();
    try {
      const page = await context.newPage();
      await page.setViewport({ width: WIDTH, height: HEIGHT, deviceScaleFactor: 1 });
      // Looked at without a gesture: puppeteer's own page calls count as one, and
      // a page that has had one may start its sound at once.
      const cdp = await page.createCDPSession();
      const look = async (expression) =>
        (await cdp.send('Runtime.evaluate', { expression, returnByValue: true, userGesture: false })).result.value;
      const waitFor = async (expression, timeout) => {
        const end = Date.now() + timeout;
        while (!(await look(expression))) {
          if (Date.now() > end) throw new Error(`waited in vain for ${expression}`);
          await new Promise((done) => setTimeout(done, 250));
        }
      };
      await page.goto(`${base}/velkaro.html?tutorial=off`, { waitUntil: 'load' });
      await waitFor('!!(window.Module && Module.velkaroAudio)', LOAD_TIMEOUT_MS);
      assert.equal(await look('Module.velkaroAudio.context.state'), 'suspended');
      await page.mouse.click(8, 8);
      await waitFor("Module.velkaroAudio.context.state === 'running'", 10_000);
    } finally {
      await context.close();
    }
  });
});

describe('the game page\'s saves', () => {
  const FOLDER = '/home/web_user/.local/share/velkaro';
  // Temporaries that visits which ended mid-write left (pages were all process
  // 42 once), beside files that only look like them.
  const LEFT = ['plk.sol:42:1.tmp', 'plk.sol.last:42:2.tmp', 'extra/notes.bin:1234:3.tmp'];
  const KEPT = ['notes:1:2.txt', 'extra/notes.bin'];

  // The storage folder's files as IndexedDB holds them.
  const storedFiles = (page) => page.evaluate((folder) => new Promise((done, fail) => {
    const open = indexedDB.open(folder);
    open.onerror = () => fail(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const keys = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').getAllKeys();
      keys.onerror = () => fail(keys.error);
      keys.onsuccess = () => { db.close(); done(keys.result.map((k) => k.slice(folder.length + 1))); };
    };
  }), FOLDER);
  const started = (page) => page.waitForFunction(() => typeof window.printLogs === 'function', { timeout: LOAD_TIMEOUT_MS });

  test('the temporaries an ended visit left are gone at the next start, from IndexedDB too', async () => {
    const visit = await openPage('velkaro.html?tutorial=off');
    try {
      await started(visit.page);
      await visit.page.evaluate(async (folder, files) => {
        await Module.velkaroStorage.whenSynced();
        FS.mkdirTree(folder + '/extra');
        for (const f of files) FS.writeFile(`${folder}/${f}`, 'left behind');
        await new Promise((done, fail) => FS.syncfs(false, (e) => (e ? fail(e) : done())));
      }, FOLDER, [...LEFT, ...KEPT]);
      const before = await storedFiles(visit.page);
      for (const f of [...LEFT, ...KEPT]) assert.ok(before.includes(f), `${f} was not stored`);

      await visit.page.reload({ waitUntil: 'load' });
      await started(visit.page);
      const present = await visit.page.evaluate((folder, files) =>
        files.filter((f) => FS.analyzePath(`${folder}/${f}`).exists), FOLDER, [...LEFT, ...KEPT]);
      assert.deepEqual(present, KEPT);
      await visit.page.evaluate(() => Module.velkaroStorage.whenSynced());
      const after = await storedFiles(visit.page);
      for (const f of LEFT) assert.ok(!after.includes(f), `${f} is still in IndexedDB`);
      for (const f of KEPT) assert.ok(after.includes(f), `${f} went from IndexedDB`);
    } finally {
      await visit.close();
    }
  });
});

describe('the game page on a high-density screen', () => {
  test('draws at the device\'s pixel ratio and follows a resized window', async () => {
    const context = await browser.createBrowserContext();
    try {
      const page = await context.newPage();
      const errors = [];
      page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
      page.on('pageerror', (e) => errors.push(String(e)));
      await page.setViewport({ width: 640, height: 400, deviceScaleFactor: 2 });
      await page.goto(`${base}/velkaro.html?tutorial=off`, { waitUntil: 'load' });
      await waitForLog(page, LOADED);
      const size = () => page.evaluate(() => [document.querySelector('#canvas').width, document.querySelector('#canvas').height]);
      assert.deepEqual(await size(), [1280, 800]);
      await page.setViewport({ width: 800, height: 450, deviceScaleFactor: 2 });
      await page.waitForFunction(() => document.querySelector('#canvas').width === 1600, { timeout: 10_000 });
      assert.deepEqual(await size(), [1600, 900]);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
});

describe('the game page is a player\'s build', () => {
  // The mean colours of the bands along the top left and the bottom left
  // corners, where the statistics strip is drawn (which one it takes differs
  // between builds).
  const corners = (page) => page.evaluate(() => {
    const game = document.querySelector('#canvas');
    return [0, game.height - 12].map((top) => {
      const c = document.createElement('canvas');
      c.width = 48;
      c.height = 12;
      const g = c.getContext('2d');
      g.drawImage(game, 0, top, 48, 12, 0, 0, 48, 12);
      const data = g.getImageData(0, 0, 48, 12).data;
      const sum = [0, 0, 0];
      for (let i = 0; i < data.length; i += 4) for (let k = 0; k < 3; ++k) sum[k] += data[i + k];
      return sum.map((v) => v / (data.length / 4));
    });
  });

  test('shows no statistics strip unless the address asks for one, and logs no debug lines', async () => {
    const plain = await openPage('velkaro.html?tutorial=off');
    const asked = await openPage('velkaro.html?tutorial=off&stats');
    try {
      for (const visit of [plain, asked]) {
        await waitForLog(visit.page, LOADED);
        await waitForStill(visit.page);
      }
      const without = await corners(plain.page);
      const withStrip = await corners(asked.page);
      // The strip darkens its corner (a black band behind white letters); with
      // the strip on by itself both pages would show it alike.
      const changed = without.filter((c, i) => difference(c, withStrip[i]) > 30).length;
      assert.equal(changed, 1, `the corners with and without the strip: ${JSON.stringify(without.map((c) => c.map(Math.round)))} / ` +
                               JSON.stringify(withStrip.map((c) => c.map(Math.round))));
      assert.deepEqual(plain.logs, [], 'the page wrote debug lines');
      assert.deepEqual(plain.errors, []);
    } finally {
      await plain.close();
      await asked.close();
    }
  });

  test('an address whose seed is not a number is said on screen, and the game does not start', async () => {
    const visit = await openPage('velkaro.html?tutorial=off&seed=seven');
    try {
      const text = await visit.page.$eval('#notice', (e) => (e.style.display === 'none' ? '' : e.textContent));
      assert.match(text, /seed must be a whole number/);
      await frames(120);
      assert.equal(await visit.page.evaluate(() => typeof window.printLogs), 'undefined');
    } finally {
      await visit.close();
    }
  });
});

describe('the game page\'s code', () => {
  // The page compiles the code as it arrives; one that does not come, or is no
  // code, is said on screen rather than left at "Loading…".
  const cases = [
    ['a code the server does not have', { status: 404, contentType: 'text/plain', body: 'not here' }, /answered 404/],
    ['a code that is not one', { status: 200, contentType: 'application/wasm', body: 'no code at all' }, /magic word/],
  ];
  for (const [what, answer, reason] of cases) {
    test(`${what} is said on screen, and the game does not start`, async () => {
      const context = await browser.createBrowserContext();
      try {
        const page = await context.newPage();
        await page.setViewport({ width: WIDTH, height: HEIGHT, deviceScaleFactor: 1 });
        insteadOf = answeredFor('/velkaro.wasm', answer);
        await page.goto(`${base}/velkaro.html?tutorial=off`, { waitUntil: 'load' });
        const said = await page.waitForFunction(() => {
          const notice = document.querySelector('#notice');
          return notice.style.display !== 'none' && notice.textContent;
        }, { timeout: 30_000, polling: 100 }).then((h) => h.jsonValue());
        assert.match(said, /The game's code could not be loaded/);
        assert.match(said, reason);
        const status = await page.$eval('#status', (e) => (e.style.display === 'none' ? '' : e.textContent));
        assert.equal(status, '', 'the page still says it is loading');
        assert.equal(await page.evaluate(() => typeof window.printLogs), 'undefined');
      } finally {
        insteadOf = null;
        await context.close();
      }
    });
  }
});

describe('the boot screen\'s pictures', () => {
  test('the browser decodes them, and the boot screen looks as when the game decodes them itself', async () => {
    // What the page's decoding holds as the game starts, and what is left once Play shows.
    const watch = () => {
      let module;
      Object.defineProperty(window, 'Module', { configurable: true, get() { return module; }, set(value) {
        module = value;
        const initialized = value.onRuntimeInitialized;
        value.onRuntimeInitialized = function() {
          window.decodedAtStart = Object.keys(module.velkaroPictures || {});
          if (initialized) initialized();
        };
      } });
    };
    const decoded = await openPage('velkaro.html?tutorial=off', watch);
    // A browser that cannot decode them leaves them to the game (without workers, whose own it would use).
    const itself = await openPage('velkaro.html?tutorial=off', () => {
      window.createImageBitmap = undefined;
      window.Worker = undefined;
    });
    try {
      for (const visit of [decoded, itself]) {
        await waitForName(visit.page, 'btn_play/hitArea', LOAD_TIMEOUT_MS);
        await waitForStill(visit.page);
      }
      const atStart = await decoded.page.evaluate(() => window.decodedAtStart);
      const left = await decoded.page.evaluate(() => Object.keys(Module.velkaroPictures));
      assert.ok(atStart.length > left.length, `no picture the browser decoded was drawn: ${atStart} decoded, ${left} left`);
      assert.deepEqual(await itself.page.evaluate(() => Object.keys(Module.velkaroPictures)), []);
      // Play breathes in and out, on each page at its own pace: its cells are left out.
      const play = await decoded.page.evaluate(() => window.locateName('btn_play/hitArea', true));
      const margin = 24;
      // Cells small enough (8 pixels at this size) that the boot font's
      // glyphs, cut from the browser's picture on the one page and decoded by
      // the game on the other, weigh in each cell they cross.
      const columns = 144, rows = 90;
      const a = await gridOf(decoded.page, null, columns, rows);
      const b = await gridOf(itself.page, null, columns, rows);
      const cellWidth = a.width / columns, cellHeight = a.height / rows;
      const still = (i) => {
        const x = (i % columns) * cellWidth, y = Math.floor(i / columns) * cellHeight;
        return x + cellWidth < play.x - margin || x > play.x + play.width + margin ||
               y + cellHeight < play.y - margin || y > play.y + play.height + margin;
      };
      const unlike = a.cells.map((cell, i) => [i, difference(cell, b.cells[i])]).filter(([i, d]) => still(i) && d > 3);
      assert.ok(a.cells.filter((cell, i) => still(i)).length > 0.9 * columns * rows, 'too little of the picture is compared');
      assert.deepEqual(unlike, [], 'regions that do not look the same (cell, difference)');
      assert.deepEqual(decoded.errors, []);
      assert.deepEqual(itself.errors, []);
    } finally {
      await decoded.close();
      await itself.close();
    }
  });
});

describe('the boot screen\'s archive', () => {
  test('one that does not come is said on screen as a damaged install', async () => {
    const context = await browser.createBrowserContext();
    try {
      const page = await context.newPage();
      await page.setViewport({ width: WIDTH, height: HEIGHT, deviceScaleFactor: 1 });
      insteadOf = answeredFor('/boot/LoadingLayer.zip', { status: 404, contentType: 'text/plain', body: 'not here' });
      const said = new Promise((done) => page.once('dialog', (dialog) => {
        done(dialog.message());
        dialog.accept().catch(() => {});
      }));
      await page.goto(`${base}/velkaro.html?tutorial=off`, { waitUntil: 'load' });
      const text = await Promise.race([said, new Promise((done) => setTimeout(() => done('nothing said'), 30_000))]);
      assert.match(text, /install is damaged/);
      assert.match(text, /LoadingLayer\.zip/);
    } finally {
      insteadOf = null;
      await context.close();
    }
  });
});

describe('the game page\'s second package', () => {
  // The packs of the map come in a second download once the game has started;
  // one that does not come, or is no package of the game, is said on screen,
  // and the boot screen offers no Play (which would lead nowhere).
  const list = Buffer.from('[["/content/../x",1]]');
  const length = Buffer.alloc(4);
  length.writeUInt32LE(list.length);
  const damaged = Buffer.concat([Buffer.from('VKC1'), length, list, Buffer.from('x')]);
  const cases = [
    ['a package the server does not have', { status: 404, contentType: 'text/plain', body: 'not here' }, /answered 404/],
    ['a package that is not one', { status: 200, contentType: 'application/octet-stream', body: 'no package' },
     /not a package of the game/],
    ['a package that names a file outside its folders', { status: 200, contentType: 'application/octet-stream', body: damaged },
     /a file has the name "\/content\/\.\.\/x"/],
  ];
  test('a press of Play before it has come waits for it, and then goes to the map', async () => {
    let release;
    const held = new Promise((done) => { release = done; });
    const visit = await openPage('velkaro.html?tutorial=off', null);
    try {
      // A slow network: the package comes only once Play has been pressed.
      insteadOf = answeredFor('/velkaro-content.data', held.then(() => null));
      await visit.page.reload({ waitUntil: 'load' });
      await tapName(visit.page, 'btn_play/hitArea', LOAD_TIMEOUT_MS);
      assert.equal(await visit.page.evaluate(() => window.packedContentState()), 'loading');
      await frames(30);
      assert.equal(await visit.page.evaluate(() => Boolean(window.locateName('level_1', true))), false,
                   'the map came without its packs');
      release();
      try {
        await waitForLog(visit.page, 'milestone: map shown');
      } catch (e) {
        const state = await visit.page.evaluate(() => window.packedContentState());
        throw new Error(`${e.message}; the package is ${state}; the game's log ends:\n` +
                        (await gameLog(visit.page)).slice(-25).join('\n'));
      }
      await waitForName(visit.page, 'level_1', LOAD_TIMEOUT_MS, false);
      assert.equal(await visit.page.evaluate(() => window.packedContentState()), 'installed');
      assert.deepEqual(visit.errors, []);
    } finally {
      insteadOf = null;
      release();
      await visit.close();
    }
  });

  for (const [what, answer, reason] of cases) {
    test(`${what} is said on screen, and Play is not offered`, async () => {
      const context = await browser.createBrowserContext();
      try {
        const page = await context.newPage();
        await page.setViewport({ width: WIDTH, height: HEIGHT, deviceScaleFactor: 1 });
        insteadOf = answeredFor('/velkaro-content.data', answer);
        await page.goto(`${base}/velkaro.html?tutorial=off`, { waitUntil: 'load' });
        const said = await page.waitForFunction(() => {
          const notice = document.querySelector('#notice');
          return notice.style.display !== 'none' && notice.textContent;
        }, { timeout: 30_000, polling: 100 }).then((h) => h.jsonValue());
        assert.match(said, /The game's files could not be downloaded/);
        assert.match(said, reason);
        // The game runs on (its frames come), without Play.
        await page.waitForFunction(() => typeof window.locateName === 'function', { timeout: 30_000 });
        const frames = () => page.evaluate(() => new Promise((done) => {
          let left = 30;
          const next = () => (--left ? requestAnimationFrame(next) : done());
          requestAnimationFrame(next);
        }));
        await frames();
        assert.equal(await page.evaluate(() => Boolean(window.locateName('btn_play/hitArea', true))), false,
                     'Play is offered without the package');
        assert.equal(await page.evaluate(() => window.packedContentState()), 'failed');
      } finally {
        insteadOf = null;
        await context.close();
      }
    });
  }
});

describe('the game page\'s second package, cut off by the network', () => {
  test('is fetched again once the network is back, and Play comes with it', async () => {
    const context = await browser.createBrowserContext();
    try {
      const page = await context.newPage();
      await page.setViewport({ width: WIDTH, height: HEIGHT, deviceScaleFactor: 1 });
      insteadOf = answeredFor('/velkaro-content.data', 'cut');
      await page.goto(`${base}/velkaro.html?tutorial=off`, { waitUntil: 'load' });
      await page.waitForFunction(() => window.packedContentState?.() === 'failed', { timeout: 60_000, polling: 100 });
      assert.match(await page.evaluate(() => document.querySelector('#notice').textContent),
                   /could not be downloaded .*fetched again once the network is back/);
      insteadOf = null;
      await page.setOfflineMode(true);
      await page.setOfflineMode(false);
      await tapName(page, 'btn_play/hitArea', LOAD_TIMEOUT_MS);
      await waitForName(page, 'level_1', LOAD_TIMEOUT_MS, false);
      assert.equal(await page.evaluate(() => window.packedContentState()), 'installed');
      assert.equal(await page.evaluate(() => document.querySelector('#notice').style.display), 'none');
    } finally {
      insteadOf = null;
      await context.close();
    }
  });
});

describe('a round on the game page', () => {
  const line = storedLine(1, 1);
  let visit;
  before(async () => { visit = await openPage(`velkaro.html?tutorial=off&seed=${line.seed}`); });
  after(async () => { await visit?.close(); });

  test('a stored winning line dealt from the address\'s seed ends as it does on the desktop', async () => {
    const web = await winLevelOne(visit.page, line);
    assert.match(web, /^level ended: won, /);
    assert.equal(web, desktopResult(line));
    assert.deepEqual(visit.errors, []);
  });

  test('the win lasts a reload: the map opens with level 2 current', async () => {
    await levelTwoIsCurrent(visit.page);
    await visit.page.reload({ waitUntil: 'load' });
    await tapName(visit.page, 'btn_play/hitArea', LOAD_TIMEOUT_MS);
    await waitForLog(visit.page, 'milestone: map shown');
    await frames(90);
    await levelTwoIsCurrent(visit.page);
    assert.match((await milestonesOf(visit.page)).find((m) => m.startsWith('logged in')), /, 5120 coins, /);
    assert.deepEqual(visit.errors, []);
  });
});

// The packed files the page has fetched so far (beside its package): their names.
const fetchedPacked = (page) => page.evaluate(() => performance.getEntriesByType('resource')
  .map((e) => new URL(e.name).pathname).filter((p) => p.startsWith('/content/packed/'))
  .map((p) => p.slice('/content/packed/'.length)));
const SCENERY_FILE = /_(day|sunset|night)_[0-9a-f]{32}\.zip$/;
// The art every round draws with (overlay, cards, HUD, field effects): one file or more of each.
const ROUND_ART = ['game_overlay', 'cards', 'game_HUD', 'field_effects'];
// Which of them the page has fetched so far, by name.
const roundArtFetched = async (page) => {
  const names = await fetchedPacked(page);
  return ROUND_ART.filter((art) => names.some((name) => new RegExp(`^${art}_[0-9a-f]{32}\\.`).test(name)));
};
// The lost connection's dialog (an information dialog): its button.
const CONNECTION_LOST = 'InfoDialog/btn_confirm';

// A level's file beside the page: level_<series>_<island>_<level>_<md5>.json.
const levelFile = (island, level) => new RegExp(`^level_encrypted_${island}_${level}_[0-9a-f]{32}\\.json$`);
// The requests for files under content/packed/ that reached the server since `mark`, by name.
const servedPacked = (mark = 0) => served.slice(mark).filter((p) => p.startsWith('/content/packed/'))
  .map((p) => p.slice('/content/packed/'.length));
// The page's package holds no island's level file (the tutorial's stay).
const packedLevelSeries = (page) => page.evaluate(() => FS.readdir('/content/packed/levels'));

// A new page on the map goes offline and level 1's Play is tapped; once the
// connection dialog shows, `then(page)` goes on from there. The page closes
// after it, whether it passes or not.
async function offlineAtLevelOne(then) {
  const visit = await openPage('velkaro.html?tutorial=off');
  try {
    const { page } = visit;
    await toTheMap(page);
    await setOffline(page, true);
    await startLevelOne(page);
    await waitForName(page, CONNECTION_LOST, 60_000);
    await then(page);
  } finally {
    await visit.close();
  }
}

describe('what the game page downloads', () => {
  test('the start brings what the map needs; a round\'s level file, scenery and art come when the round starts, and the round plays', async () => {
    const line = storedLine(1, 1);
    const mark = served.length;
    const visit = await openPage(`velkaro.html?tutorial=off&seed=${line.seed}`);
    try {
      const { page } = visit;
      await toTheMap(page);
      assert.deepEqual((await fetchedPacked(page)).filter((name) => SCENERY_FILE.test(name)), [],
                       'a scenery came before any round');
      assert.deepEqual(await roundArtFetched(page), [], 'the round\'s art came before any round');
      assert.deepEqual(servedPacked(mark).filter((name) => name.startsWith('level_')), [], 'a level file came before any round');
      // Nor did the page's package hold it.
      assert.deepEqual(await page.evaluate((arts) => arts.filter((art) => FS.readdir('/content/packed')
        .some((name) => name.startsWith(`${art}_`))), ROUND_ART), []);
      assert.deepEqual((await packedLevelSeries(page)).filter((name) => name.includes('encrypted')), []);
      await startLevelOne(page);
      await waitForName(page, 'deck', 120_000);
      assert.deepEqual(await roundArtFetched(page), ROUND_ART, 'the round started without all of its art');
      assert.equal(servedPacked(mark).filter((name) => levelFile(1, 1).test(name)).length, 1,
                   'level 1\'s file was not fetched once');
      const sceneries = (await fetchedPacked(page)).filter((name) => SCENERY_FILE.test(name));
      assert.equal(sceneries.length, 1, `the round fetched ${sceneries.join(', ') || 'no scenery'}`);
      // Not in the page's package: the page's own files hold no such name.
      assert.equal(await page.evaluate((n) => FS.analyzePath(`/content/packed/${n}`).exists, sceneries[0]), false);
      assert.match(await playLine(page, line), /^level ended: won, /);
      assert.deepEqual(visit.errors, []);
    } finally {
      await visit.close();
    }
  });

  test('the first round of a visit starts once its art has come, and shows its HUD', async () => {
    const visit = await openPage('velkaro.html?tutorial=off');
    try {
      const { page } = visit;
      await toTheMap(page);
      assert.deepEqual(await roundArtFetched(page), [], 'the round\'s art came before any round');
      await startLevelOne(page);
      await waitForName(page, 'deck', 120_000);
      for (const part of ['starmeter', 'btn_wild_card']) await waitForName(page, part, 10_000, false);
      assert.equal(visit.warnings.filter((w) => /GameLayerHUD cannot be made/.test(w)).length, 0);
      assert.ok(!(await gameLog(page)).some((l) => /cannot be made/.test(l)), 'a part of the round was made without its art');
      assert.deepEqual(visit.errors, []);
    } finally {
      await visit.close();
    }
  });

  test('a scenery that cannot be fetched while offline says so on screen, and the round starts once back online', async () => {
    await offlineAtLevelOne(async (page) => {
      assert.equal(await locate(page, 'deck'), null, 'the round went on without its scenery');
      await setOffline(page, false);
      await waitForName(page, 'deck', 120_000);
      assert.equal(await locate(page, CONNECTION_LOST), null, 'the connection dialog stayed');
    });
  });
});

describe('a level whose file the page left out of its package', () => {
  test('offline, tapping Play shows the connection dialog at once, and the round starts once back online', async () => {
    const mark = served.length;
    await offlineAtLevelOne(async (page) => {
      // It was the level file that could not come, and nothing of it reached the server.
      assert.ok((await gameLog(page)).some((l) => /the level file .*level_encrypted_1_1_[0-9a-f]{32}\.json cannot be had offline/.test(l)),
                'the level file was not what waited');
      assert.deepEqual(servedPacked(mark).filter((name) => name.startsWith('level_')), []);
      assert.equal(await locate(page, 'deck'), null, 'the round went on without its level');
      await setOffline(page, false);
      await waitForName(page, 'deck', 120_000);
      assert.equal(await locate(page, CONNECTION_LOST), null, 'the connection dialog stayed');
      assert.equal(servedPacked(mark).filter((name) => levelFile(1, 1).test(name)).length, 1);
    });
  });
});

// Offline or back online as a player's browser is: the page and the service
// worker that fetches for it (DevTools' offline mode leaves a worker online).
// A worker's conditions hold while the session that set them lives: each
// worker keeps one session.
const workerSessions = new WeakMap();
async function setOffline(page, offline) {
  await page.setOfflineMode(offline);
  for (const target of page.browserContext().targets().filter((t) => t.type() === 'service_worker')) {
    if (!workerSessions.has(target)) {
      const session = await target.createCDPSession();
      await session.send('Network.enable');
      workerSessions.set(target, session);
    }
    await workerSessions.get(target).send('Network.emulateNetworkConditions',
                                          { offline, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  }
}

// The names among `names` of an art group's files.
const filesOf = (names, art) => names.filter((name) => new RegExp(`^${art}_[0-9a-f]{32}\\.`).test(name));
// The settings' and the shop's art: left out of the page's package.
const SETTINGS_ART = 'system_dialogs';
const SHOP_ART = 'market_dialogs';
const packedInPage = (page, art) => page.evaluate((a) => FS.readdir('/content/packed').filter((n) => n.startsWith(`${a}_`)), art);
// The settings from the map's menu, shown with their art (a toggle drawn from it takes a tap).
async function openSettings(page) {
  await tapName(page, 'btn_menu');
  await waitForName(page, 'SettingsDialog/music_checkbox', 120_000);
  await frames(40);
}
async function closeSettings(page) {
  await tapName(page, 'SettingsDialog/close_btn');
  await waitForName(page, 'level_1', 60_000);
  await frames(60);
}

describe('a dialog whose art the page left out of its package', () => {
  test('opens from the map with its art, its file fetched once', async () => {
    const visit = await openPage('velkaro.html?tutorial=off');
    try {
      const { page } = visit;
      await toTheMap(page);
      for (const art of [SETTINGS_ART, SHOP_ART]) {
        assert.deepEqual(await packedInPage(page, art), [], `the page's package holds ${art}`);
        assert.deepEqual(filesOf(await fetchedPacked(page), art), [], `${art} came before its dialog opened`);
      }
      await openSettings(page);
      assert.equal(filesOf(await fetchedPacked(page), SETTINGS_ART).length, 1);
      await closeSettings(page);
      // Opened again: from memory.
      await openSettings(page);
      await closeSettings(page);
      assert.equal(filesOf(await fetchedPacked(page), SETTINGS_ART).length, 1, 'the settings\' art was fetched again');
      await tapName(page, 'coins');
      await waitForName(page, 'MarketDialog/slot_0', 120_000);
      assert.equal(filesOf(await fetchedPacked(page), SHOP_ART).length, 1);
      assert.deepEqual(visit.errors, []);
    } finally {
      await visit.close();
    }
  });

  test('offline, says so on screen and opens once back online', async () => {
    const visit = await openPage('velkaro.html?tutorial=off');
    try {
      const { page } = visit;
      await toTheMap(page);
      await setOffline(page, true);
      await tapName(page, 'btn_menu');
      await waitForName(page, CONNECTION_LOST, 60_000);
      assert.equal(await locate(page, 'SettingsDialog/close_btn'), null, 'the settings opened without their art');
      await setOffline(page, false);
      await waitForName(page, 'SettingsDialog/music_checkbox', 120_000);
      assert.equal(await locate(page, CONNECTION_LOST), null, 'the connection dialog stayed');
      assert.equal(filesOf(await fetchedPacked(page), SETTINGS_ART).length >= 1, true);
    } finally {
      await visit.close();
    }
  });
});

describe('the files the page fetches when first needed', () => {
  test('are kept in the browser\'s cache storage: the next visit fetches none of them, and old entries go', async () => {
    const visit = await openPage('velkaro.html?tutorial=off');
    try {
      const { page } = visit;
      const keptNames = () => page.evaluate(async () => (await (await caches.open('velkaro-content')).keys())
        .map((r) => new URL(r.url).pathname.split('/').pop()));
      await toTheMap(page);
      await openSettings(page);
      // The files named with their MD5 (the boot screen's archive comes with the page, as its packages do).
      const first = (await fetchedPacked(page)).filter((name) => /_[0-9a-f]{32}\./.test(name));
      assert.equal(filesOf(first, SETTINGS_ART).length, 1);
      // The worker stores an answer just after handing it on.
      await page.waitForFunction(async (names) => {
        const kept = (await (await caches.open('velkaro-content')).keys()).map((r) => new URL(r.url).pathname.split('/').pop());
        return names.every((n) => kept.includes(n));
      }, { timeout: 30_000, polling: 250 }, first);
      // An older build's file, which this build no longer names.
      const old = 'map_0123456789abcdef0123456789abcdef.zip';
      await page.evaluate(async (name) => (await caches.open('velkaro-content'))
        .put(new URL(`content/packed/${name}`, location.href).href, new Response('old')), old);
      // Nothing in the browser's HTTP cache: only the cache storage can answer now.
      const session = await page.createCDPSession();
      await session.send('Network.clearBrowserCache');
      const mark = served.length;
      await page.reload({ waitUntil: 'load' });
      await toTheMap(page);
      await openSettings(page);
      const again = served.slice(mark).filter((p) => p.startsWith('/content/packed/'))
        .map((p) => p.slice('/content/packed/'.length));
      assert.deepEqual(again.filter((name) => first.includes(name)), [], 'fetched again from the network');
      assert.ok(filesOf(await fetchedPacked(page), SETTINGS_ART).length === 1, 'the settings did not ask for their art');
      assert.equal((await keptNames()).includes(old), false, 'an entry no build names is still kept');
      assert.deepEqual(visit.errors, []);
    } finally {
      await visit.close();
    }
  });
});

describe('a tab closed at once after a win', () => {
  test('leaves the win in the next visit', async () => {
    const line = storedLine(1, 1);
    const context = await browser.createBrowserContext();
    try {
      const open = async () => {
        const page = await context.newPage();
        await page.setViewport({ width: WIDTH, height: HEIGHT, deviceScaleFactor: 1 });
        await page.goto(`${base}/velkaro.html?tutorial=off&seed=${line.seed}`, { waitUntil: 'load' });
        return page;
      };
      const first = await open();
      assert.match(await winLevelOne(first, line), /^level ended: won, /);
      await first.close();
      const next = await open();
      await waitForLog(next, 'milestone: logged in');
      assert.match((await milestonesOf(next)).find((m) => m.startsWith('logged in')), /, 5120 coins, /);
      await tapName(next, 'btn_play/hitArea', LOAD_TIMEOUT_MS);
      await waitForLog(next, 'milestone: map shown');
      await frames(90);
      await levelTwoIsCurrent(next);
    } finally {
      await context.close();
    }
  });
});

describe('a tab closed during a win\'s celebration', () => {
  test('leaves the win and every life in the next visit', async () => {
    const line = storedLine(1, 1);
    const context = await browser.createBrowserContext();
    try {
      const open = async () => {
        const page = await context.newPage();
        await page.setViewport({ width: WIDTH, height: HEIGHT, deviceScaleFactor: 1 });
        await page.goto(`${base}/velkaro.html?tutorial=off&seed=${line.seed}`, { waitUntil: 'load' });
        return page;
      };
      const first = await open();
      await toTheMap(first);
      await startLevelOne(first);
      await waitForName(first, 'deck', 120_000);
      await frames(300);
      for (const move of line.moves) {
        await tapName(first, moveName(move));
        await frames(20);
      }
      // The last card has fallen and the celebration plays: the tab goes before its Continue.
      await waitForLog(first, 'milestone: win recorded: island 1, level 1', 60_000);
      assert.equal(await locate(first, 'btn_continue'), null, 'the celebration was over before the tab closed');
      await first.close();
      const next = await open();
      await waitForLog(next, 'milestone: logged in');
      assert.match((await milestonesOf(next)).find((m) => m.startsWith('logged in')), /, 5120 coins, 5 lives$/);
      await tapName(next, 'btn_play/hitArea', LOAD_TIMEOUT_MS);
      await waitForLog(next, 'milestone: map shown');
      await frames(90);
      await levelTwoIsCurrent(next);
    } finally {
      await context.close();
    }
  });
});

describe('a file damaged on its way', () => {
  after(() => { damage = null; });
  const lives = async (page) => {
    await waitForLog(page, 'milestone: logged in');
    return /, ([0-9]+) lives$/.exec((await milestonesOf(page)).find((m) => m.startsWith('logged in')))[1];
  };

  test('is checked against its name\'s MD5, dropped from the store and fetched again: the round plays', async () => {
    const name = readdirSync(join(WEB_BIN, 'content/packed'), { recursive: true }).map(String)
      .find((n) => levelFile(1, 1).test(basename(n)));
    assert.ok(name, 'no file of level 1 beside the page');
    const whole = readFileSync(join(WEB_BIN, 'content/packed', name));
    let sent = 0;
    damage = (path, body) => (levelFile(1, 1).test(basename(path)) && ++sent === 1 ? damaged(body) : null);
    const mark = served.length;
    const visit = await openPage('velkaro.html?tutorial=off');
    try {
      const { page } = visit;
      // A damaged copy kept by an earlier visit, under the level file's address.
      await page.evaluate(async (n) => (await caches.open('velkaro-content'))
        .put(new URL(`content/packed/${n}`, location.href).href, new Response('damaged in the store')), name);
      await toTheMap(page);
      await startLevelOne(page);
      await waitForName(page, 'deck', 120_000);
      // The stored copy was not used, the first download came damaged and the second whole.
      assert.equal(servedPacked(mark).filter((n) => levelFile(1, 1).test(basename(n))).length, 2);
      const kept = await page.evaluate(async (n) => {
        const answer = await (await caches.open('velkaro-content')).match(new URL(`content/packed/${n}`, location.href).href);
        return answer ? Array.from(new Uint8Array(await answer.arrayBuffer())) : null;
      }, name);
      assert.ok(kept && Buffer.from(kept).equals(whole), 'the store keeps no whole copy of the level file');
      assert.deepEqual(visit.errors, []);
    } finally {
      await visit.close();
      damage = null;
    }
  });

  test('every time is said on screen, and the level that could not load costs no life', async () => {
    damage = (path, body) => (levelFile(1, 1).test(basename(path)) ? damaged(body) : null);
    const context = await browser.createBrowserContext();
    try {
      const open = async () => {
        const page = await context.newPage();
        await page.setViewport({ width: WIDTH, height: HEIGHT, deviceScaleFactor: 1 });
        await page.goto(`${base}/velkaro.html?tutorial=off`, { waitUntil: 'load' });
        return page;
      };
      const first = await open();
      await toTheMap(first);
      const before = await lives(first);
      await startLevelOne(first);
      await waitForName(first, 'AlertDialog', 120_000, false);
      assert.equal(await locate(first, 'deck'), null, 'the round started with a damaged level');
      await first.close();
      damage = null;
      const next = await open();
      assert.equal(await lives(next), before, 'a life went for the level that could not load');
    } finally {
      damage = null;
      await context.close();
    }
  });
});

describe('a full storage', () => {
  test('is said to the player, and the game goes on to the map', async () => {
    const context = await browser.createBrowserContext();
    try {
      const page = await context.newPage();
      await page.setViewport({ width: WIDTH, height: HEIGHT, deviceScaleFactor: 1 });
      const session = await page.createCDPSession();
      await session.send('Storage.overrideQuotaForOrigin', { origin: base, quotaSize: 2048 });
      await page.goto(`${base}/velkaro.html?tutorial=off`, { waitUntil: 'load' });
      const said = await page.waitForFunction(() => {
        const warning = document.querySelector('#warning');
        return warning.style.display !== 'none' && warning.textContent;
      }, { timeout: 120_000, polling: 200 }).then((h) => h.jsonValue());
      assert.match(said, /does not let the game keep your progress/);
      await toTheMap(page);
      // A tap puts the word away.
      await page.click('#warning');
      assert.equal(await page.evaluate(() => document.querySelector('#warning').style.display), 'none');
    } finally {
      await context.close();
    }
  });
});

describe('the page in a Russian browser', () => {
  test('says its own words in Russian', async () => {
    const context = await browser.createBrowserContext();
    try {
      const page = await context.newPage();
      await page.evaluateOnNewDocument(() => {
        Object.defineProperty(navigator, 'languages', { get: () => ['ru-RU', 'ru'] });
        Object.defineProperty(navigator, 'language', { get: () => 'ru-RU' });
      });
      await page.goto(`${base}/velkaro.html?seed=seven`, { waitUntil: 'load' });
      const said = await page.evaluate(() => document.querySelector('#notice').textContent);
      assert.match(said, /^Зерно в адресе должно быть целым числом не длиннее 19 цифр, а не «seven»\.$/);
      assert.equal(await page.evaluate(() => document.documentElement.lang), 'ru');
    } finally {
      await context.close();
    }
  });
});

describe('a second tab of the game', () => {
  test('is refused with a message while the first one plays, and starts once it has gone', async () => {
    const context = await browser.createBrowserContext();
    try {
      const open = async () => {
        const page = await context.newPage();
        await page.setViewport({ width: WIDTH, height: HEIGHT, deviceScaleFactor: 1 });
        await page.goto(`${base}/velkaro.html?tutorial=off`, { waitUntil: 'load' });
        return page;
      };
      const notice = (page) => page.evaluate(() => {
        const e = document.getElementById('notice');
        return e.style.display === 'none' || !e.textContent ? '' : e.textContent;
      });
      const first = await open();
      await waitForLog(first, LOADED);
      const second = await open();
      await second.waitForFunction(() => document.getElementById('notice').textContent !== '', { timeout: 30_000 });
      assert.match(await notice(second), /already open in another tab/);
      // It shows the message and nothing of the game: the game has not started there.
      await frames(120);
      assert.equal(await second.evaluate(() => typeof window.printLogs), 'undefined');
      assert.equal(await notice(first), '');
      await first.close();
      await waitForLog(second, LOADED);
      assert.equal(await notice(second), '');
    } finally {
      await context.close();
    }
  });
});

// What a browser that takes both gets of each of the page's files: brotli, but
// the packages go as gzip (the build makes them no brotli copy).
const BEST_ENCODING = { 'velkaro.html': 'br', 'velkaro.js': 'br', 'velkaro.wasm': 'br', 'velkaro.data': 'gzip',
                        'velkaro-content.data': 'gzip' };
const PAGE_FILES = Object.keys(BEST_ENCODING);

describe('the page\'s server', () => {
  // One GET (or HEAD) as a browser sends it: status, headers and the body as sent.
  const fetchRaw = (url, headers = {}, method = 'GET') => new Promise((done, fail) => {
    const r = request(url, { method, headers }, (response) => {
      const parts = [];
      response.on('data', (part) => parts.push(part));
      response.on('end', () => done({ status: response.statusCode, headers: response.headers, body: Buffer.concat(parts) }));
    });
    r.on('error', fail);
    r.end();
  });
  const decode = { br: brotliDecompressSync, gzip: gunzipSync, none: (b) => b };

  test('sends each file of the page compressed as the browser accepts it, to be asked for again', async () => {
    for (const name of PAGE_FILES) {
      const file = readFileSync(join(WEB_BIN, name));
      const cases = [['br, gzip, deflate', BEST_ENCODING[name]], ['gzip', 'gzip'], ['gzip;q=1, br;q=0', 'gzip'], ['', 'none'],
                     ['identity', 'none']];
      for (const [accept, encoding] of cases) {
        const what = `${name} for "${accept}"`;
        const sent = await fetchRaw(`${base}/${name}`, { 'Accept-Encoding': accept });
        assert.equal(sent.status, 200, what);
        assert.equal(sent.headers['content-encoding'] ?? 'none', encoding, what);
        assert.equal(sent.headers.vary, 'Accept-Encoding', what);
        assert.equal(sent.headers['cache-control'], 'no-cache', what);
        assert.equal(Number(sent.headers['content-length']), sent.body.length, what);
        assert.ok(decode[encoding](sent.body).equals(file), `${what}: the body is not the file`);
        if (encoding !== 'none') assert.ok(sent.body.length < file.length, `${what} is no smaller`);
        // Asked again with the tag it was sent with: not modified, no body.
        const again = await fetchRaw(`${base}/${name}`, { 'Accept-Encoding': accept, 'If-None-Match': sent.headers.etag });
        assert.equal(again.status, 304, what);
        assert.equal(again.body.length, 0, what);
      }
    }
  });

  test('keeps a name with its content\'s hash for a year, and sends a changed file under a new tag', async () => {
    const folder = mkdtempSync(join(scratch, 'served-'));
    writeFileSync(join(folder, 'art.0123abcd.js'), 'const art = 1;\n'.repeat(200));
    writeFileSync(join(folder, 'page.js'), 'const page = 1;\n'.repeat(200));
    const other = await serve(folder);
    try {
      const at = `http://127.0.0.1:${other.address().port}`;
      const hashed = await fetchRaw(`${at}/art.0123abcd.js`, { 'Accept-Encoding': 'gzip' });
      assert.equal(hashed.headers['cache-control'], 'public, max-age=31536000, immutable');
      // A packed file's name carries its MD5 after an underscore.
      writeFileSync(join(folder, 'cards_0123456789abcdef0123456789abcdef.xml'), '<cards/>\n'.repeat(200));
      const packed = await fetchRaw(`${at}/cards_0123456789abcdef0123456789abcdef.xml`, { 'Accept-Encoding': 'br' });
      assert.equal(packed.headers['cache-control'], 'public, max-age=31536000, immutable');
      assert.equal(brotliDecompressSync(packed.body).toString(), '<cards/>\n'.repeat(200));
      assert.equal(gunzipSync(hashed.body).toString(), 'const art = 1;\n'.repeat(200));
      const first = await fetchRaw(`${at}/page.js`, { 'Accept-Encoding': 'br' });
      writeFileSync(join(folder, 'page.js'), 'const page = 2;\n'.repeat(300));
      const changed = await fetchRaw(`${at}/page.js`, { 'Accept-Encoding': 'br', 'If-None-Match': first.headers.etag });
      assert.equal(changed.status, 200);
      assert.notEqual(changed.headers.etag, first.headers.etag);
      assert.equal(brotliDecompressSync(changed.body).toString(), 'const page = 2;\n'.repeat(300));
      for (const path of ['/missing.js', '/../served-x/page.js', '/%2e%2e/velkaro.html'])
        assert.equal((await fetchRaw(`${at}${path}`)).status, 404, path);
    } finally {
      other.close();
    }
  });

  test('sends the copies the build compressed as they are, and compresses a file itself when its copy is older', async () => {
    // The page's own files have their build's copies, and go out as those.
    for (const name of PAGE_FILES)
      for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
        const sent = await fetchRaw(`${base}/${name}`, { 'Accept-Encoding': encoding });
        if (encoding === 'br' && BEST_ENCODING[name] === 'gzip') {
          assert.equal(sent.headers['content-encoding'], undefined, `${name} went as brotli`);
          continue;
        }
        assert.ok(sent.body.equals(readFileSync(join(WEB_BIN, name + suffix))), `${name} for ${encoding} is not its build's copy`);
      }
    const folder = mkdtempSync(join(scratch, 'precompressed-'));
    const text = 'const page = 1;\n'.repeat(300);
    writeFileSync(join(folder, 'page.js'), text);
    // A copy the server tells apart from its own compression: another text's.
    writeFileSync(join(folder, 'page.js.br'), brotliCompressSync(Buffer.from('const built = 1;\n'.repeat(300))));
    const other = await serve(folder);
    try {
      const at = `http://127.0.0.1:${other.address().port}`;
      assert.equal(brotliDecompressSync((await fetchRaw(`${at}/page.js`, { 'Accept-Encoding': 'br' })).body).toString(),
                   'const built = 1;\n'.repeat(300));
      // No gzip copy: a file the build compressed goes only as its copies, else as it is.
      const plain = await fetchRaw(`${at}/page.js`, { 'Accept-Encoding': 'gzip' });
      assert.equal(plain.headers['content-encoding'], undefined);
      assert.equal(plain.body.toString(), text);
      // The file changed after its copy was made: the copy is stale.
      const later = new Date(Date.now() + 60_000);
      writeFileSync(join(folder, 'page.js'), text + '// more\n');
      utimesSync(join(folder, 'page.js'), later, later);
      assert.equal(brotliDecompressSync((await fetchRaw(`${at}/page.js`, { 'Accept-Encoding': 'br' })).body).toString(),
                   text + '// more\n');
    } finally {
      other.close();
    }
  });

  test('the page arrives compressed, plays, and a reload asks again and gets its files from the browser\'s cache', async () => {
    // The browser's own profile: its cache is on disk, as a player's is (a
    // context of its own keeps a cache in memory that refuses the packed data's size).
    const page = await browser.defaultBrowserContext().newPage();
    try {
      await page.setViewport({ width: WIDTH, height: HEIGHT, deviceScaleFactor: 1 });
      const errors = [];
      page.on('pageerror', (e) => errors.push(String(e)));
      page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
      let responses = [];
      page.on('response', (r) => responses.push(r));
      const byName = (name) => responses.find((r) => new URL(r.url()).pathname === `/${name}`);
      // Without the tutorial, whose intro comics stand between Play and the map.
      await page.goto(`${base}/velkaro.html?tutorial=off`, { waitUntil: 'load' });
      await tapName(page, 'btn_play/hitArea', LOAD_TIMEOUT_MS);
      await waitForLog(page, 'milestone: map shown');
      await waitForName(page, 'level_1', LOAD_TIMEOUT_MS, false);
      // What the second package holds is read from it, never fetched on its own.
      const packed = readFileSync(join(WEB_BIN, 'velkaro-content.data'));
      const listed = JSON.parse(packed.subarray(8, 8 + packed.readUInt32LE(4)).toString()).map(([path]) => basename(path));
      assert.ok(listed.length > 50, `the second package lists ${listed.length} files`);
      const fetchedAlone = responses.map((r) => basename(new URL(r.url()).pathname)).filter((n) => listed.includes(n));
      assert.deepEqual(fetchedAlone, [], 'files of the second package were fetched on their own');
      for (const name of PAGE_FILES) {
        const r = byName(name);
        assert.ok(r, `${name} was not fetched`);
        assert.equal(r.status(), 200, name);
        assert.equal(r.headers()['content-encoding'], BEST_ENCODING[name], name);
      }
      responses = [];
      await page.reload({ waitUntil: 'load' });
      await tapName(page, 'btn_play/hitArea', LOAD_TIMEOUT_MS);
      await waitForLog(page, 'milestone: map shown');
      await waitForName(page, 'level_1', LOAD_TIMEOUT_MS, false);
      // Every file was asked for again and answered from the browser's cache (304 Not Modified).
      for (const name of PAGE_FILES) {
        const r = byName(name);
        assert.ok(r, `${name} was not asked for again`);
        assert.equal(r.status(), 304, name);
      }
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  });
});

describe('the test harness page', () => {
  let harness;
  before(async () => {
    harness = await openPage('harness.html');
    await harness.page.waitForFunction(() => window.harnessReady === true, { timeout: 60_000 });
  });
  after(async () => { await harness?.close(); });

  const saved = () => harness.page.evaluate(() => window.harnessSaved());

  test('a value saved comes back after the page is reloaded as soon as its save says it lasts', async () => {
    const value = { text: `kept ${Date.now()}`, list: [1, 2.5, 'three'], nested: { yes: true } };
    // Written, but not yet in IndexedDB: the store says so rather than that it lasts.
    assert.deepEqual(await harness.page.evaluate((v) => window.harnessStore('visit', v), value),
                     { written: true, lasting: false });
    // The store's own word that it lasts, then at once away.
    await harness.page.waitForFunction(() => window.harnessSaved().lasting === 1, { timeout: 30_000, polling: 20 });
    assert.deepEqual(await saved(), { lasting: 1, failed: [], state: 'durable' });
    await harness.page.reload({ waitUntil: 'load' });
    await harness.page.waitForFunction(() => window.harnessReady === true, { timeout: 60_000 });
    assert.deepEqual(await harness.page.evaluate(() => window.harnessRead('visit')), value);
    assert.equal(await harness.page.evaluate(() => window.harnessRead('never stored')), null);
    assert.deepEqual(harness.errors, []);
  });

  test('going offline and back reaches the game\'s network status', async () => {
    const status = () => harness.page.evaluate(() => window.harnessNetwork());
    assert.deepEqual(await status(), { available: true, changes: 0 });
    await harness.page.setOfflineMode(true);
    await harness.page.waitForFunction(() => window.harnessNetwork().available === false, { timeout: 10_000 });
    assert.deepEqual(await status(), { available: false, changes: 1 });
    await harness.page.setOfflineMode(false);
    await harness.page.waitForFunction(() => window.harnessNetwork().available === true, { timeout: 10_000 });
    assert.deepEqual(await status(), { available: true, changes: 2 });
  });

  test('a level and a seed deal the same cards on the desktop and in the browser', async () => {
    for (const level of ['card_kinds.json', 'small.json']) {
      const file = join(ROOT, 'tests/data/levels', level);
      const text = readFileSync(file, 'utf8');
      for (const seed of [1, 7, 123456789]) {
        const desktop = JSON.parse(execFileSync(join(DEV_BIN, 'velkaro-round'),
                                                ['--level', file, '--seed', String(seed), '--auto'], { encoding: 'utf8', env: DESKTOP_ENV }));
        const browserRound = await harness.page.evaluate((t, s) => window.harnessDeal(t, s), text, seed);
        assert.deepEqual(browserRound, desktop, `${level}, seed ${seed}: the browser's round differs`);
        // The same program built for the web, under node, prints the same round too.
        const node = JSON.parse(execFileSync('node', ['--no-experimental-fetch', join(WEB_BIN, 'velkaro-round.js'),
                                                      '--level', file, '--seed', String(seed), '--auto'], { encoding: 'utf8' }));
        assert.deepEqual(node, desktop, `${level}, seed ${seed}: velkaro-round under node differs`);
      }
    }
    assert.deepEqual(harness.errors, []);
  });

  test('a save IndexedDB refuses is a failure, and the next save brings it in', async () => {
    // IndexedDB refuses every copy, as a full disk would.
    await harness.page.evaluate(() => {
      window.workingGetDB = IDBFS.getDB;
      IDBFS.getDB = (name, callback) => setTimeout(() => callback(new Error('the disk is full')), 0);
    });
    const lastingBefore = (await saved()).lasting;
    assert.deepEqual(await harness.page.evaluate(() => window.harnessStore('refused', 'kept in the page')),
                     { written: true, lasting: false });
    await harness.page.waitForFunction(() => window.harnessSaved().failed.length === 1, { timeout: 30_000, polling: 20 });
    const failed = await saved();
    assert.equal(failed.lasting, lastingBefore);
    assert.equal(failed.state, 'failed');
    assert.match(failed.failed[0], /IndexedDB.*the disk is full/);
    // Reported where the program reports what goes wrong (the page's standard error).
    assert.ok(harness.warnings.some((e) => e.includes('the disk is full')), 'the failure was not reported');
    // The value is still the page's; the next save copies it too.
    assert.equal(await harness.page.evaluate(() => window.harnessRead('refused')), 'kept in the page');
    await harness.page.evaluate(() => { IDBFS.getDB = window.workingGetDB; });
    await harness.page.evaluate(() => window.harnessStore('next', 2));
    await harness.page.waitForFunction((n) => window.harnessSaved().lasting === n, { timeout: 30_000, polling: 20 },
                                       lastingBefore + 1);
    assert.equal((await saved()).state, 'durable');
    await harness.page.reload({ waitUntil: 'load' });
    await harness.page.waitForFunction(() => window.harnessReady === true, { timeout: 60_000 });
    assert.equal(await harness.page.evaluate(() => window.harnessRead('refused')), 'kept in the page');
    assert.equal(await harness.page.evaluate(() => window.harnessRead('next')), 2);
  });
});

// Where the boot screen draws what a player looks at (grid cells of 48×48
// points at 1152×720), and where its Play button is pressed.
const PLACES = [['the title', 11, 4], ['the Play button', 11, 11], ['the sea', 2, 13], ['the sky', 2, 1]];
const PLAY = { x: 576, y: 558 };

// The web networks' managers against our own stand-ins of the networks' pages
// (web/social/pages.js), through the game's hosting-page bridge.
describe('the social networks\' test pages', () => {
  const product = { id: '3', code: 'coins_10', name: 'Coins', description: 'Ten coins', price: 7, pack: { coins: 10 } };
  const state = (p) => p.page.evaluate(() => window.socialTestState());

  // Facebook lists all friends as the invitable ones (who do not play) before the app friends.
  const playingFirst = ['2001', '2002', '2004'];
  // What the payment window is shown: the product's code, or on Moi Mir (whose
  // services are numbered) its name and whole price.
  const byCode = (args) => JSON.stringify(args).includes('coins_10');
  const networks = [['vk', 'голосов', 'showPaymentVk', playingFirst, byCode],
                    ['ok', 'ОК', 'showPayment', playingFirst, byCode],
                    ['fb', 'USD', 'showPaymentFb', ['2004', '2001', '2002'], byCode],
                    ['mm', 'мэйликов', 'showPaymentMM', playingFirst, (args) => args[0] === 'Coins' && args[2] === 7],
                    ['fs', 'ФМ', 'showPaymentFs', playingFirst, byCode]];
  for (const [network, currency, payCall, allFriends, shows] of networks) {
    test(`${network}: the page logs the player in, lists the friends, and a payment in its money is confirmed`, async () => {
      const p = await openPage(`social.html?network=${network}`);
      try {
        await p.page.waitForFunction(() => window.socialTestState && window.socialTestState().progress === 1,
                                     { timeout: 60_000, polling: 50 });
        const loaded = await state(p);
        assert.equal(loaded.user.uid, '1001');
        assert.equal(loaded.user.first_name, 'Test');
        assert.deepEqual(loaded.appFriends.map((f) => f.uid), ['2001', '2002']);
        // A deleted account is no friend; the rest come in the page's order.
        assert.deepEqual(loaded.friends.map((f) => f.uid), allFriends);
        assert.ok(loaded.friends.every((f) => typeof f.photoURL === 'string' && f.photoURL.length > 0));
        assert.deepEqual(loaded.errors, []);

        assert.equal(await p.page.evaluate((r) => window.socialTestBuy(r), product), true);
        await p.page.waitForFunction(() => window.socialTestState().paid !== null, { timeout: 30_000, polling: 20 });
        const bought = await state(p);
        assert.equal(bought.paid, true);
        assert.equal(bought.currency, currency);
        const calls = await p.page.evaluate(() => window.socialPageCalls);
        const shown = calls.filter((c) => c.name === payCall);
        assert.equal(shown.length, 1);
        assert.ok(shows(shown[0].args), JSON.stringify(shown[0].args));
        assert.deepEqual(p.errors, []);
      } finally {
        await p.close();
      }
    });
  }

  for (const [network] of networks) {
    test(`${network}: a payment the page refuses is not paid`, async () => {
      const p = await openPage(`social.html?network=${network}&pay=deny`);
      try {
        await p.page.waitForFunction(() => window.socialTestState && window.socialTestState().progress === 1,
                                     { timeout: 60_000, polling: 50 });
        await p.page.evaluate((r) => window.socialTestBuy(r), product);
        await p.page.waitForFunction(() => window.socialTestState().paid !== null, { timeout: 30_000, polling: 20 });
        assert.equal((await state(p)).paid, false);
      } finally {
        await p.close();
      }
    });
  }
});

// The game's own page inside a network's page: our test page of the network
// (web/social/pages.js) is there before the game's script, as a network's page
// is there before the game it holds. The address names the network.
describe('the game page inside a network\'s test page', () => {
  const networkPage = readFileSync(join(ROOT, 'web/social/pages.js'), 'utf8');
  const coinsAtLogin = (page) => milestonesOf(page).then((all) => {
    const login = all.filter((m) => m.startsWith('logged in'));
    const m = login.length ? / ([0-9]+) coins/.exec(login[login.length - 1]) : null;
    return m ? Number(m[1]) : null;
  });
  const calledNames = (page) => page.evaluate(() => window.socialPageCalls.map((c) => c.name));

  for (const [network, login] of [['vk', 'connectToVk'], ['ok', 'connectToOK'],
                                  ['mm', 'connectToMM'], ['fs', 'connectToFS']]) {
    test(`${network}: the player is logged in through the page and the start dialog's top shows the friends who play`, async () => {
      const p = await openPage(`velkaro.html?tutorial=off&network=${network}`, networkPage);
      try {
        await toTheMap(p.page);
        await tapName(p.page, 'level_1');
        await waitForName(p.page, 'StartLevelDialogShort/btn_play');
        // One slot a friend who plays, under the level's panel; the friends
        // who do not play have none.
        for (const id of ['2001', '2002']) await waitForName(p.page, `top_${id}`, 60_000, false);
        assert.equal(await locate(p.page, 'top_2004', false), null);
        assert.ok((await calledNames(p.page)).includes(login));
        assert.ok((await gameLog(p.page)).some((l) => l.includes('logged in to the social network as 1001')));
        // The test page's friends have their pictures on a host that does not
        // exist: the top asks for each, and a picture that cannot come leaves the
        // slot its default one. Any other failure is the page's.
        const pictures = (e) => e.includes('https://i.test.example/') || e.includes('net::ERR_NAME_NOT_RESOLVED');
        assert.deepEqual(p.errors.filter((e) => !pictures(e)), []);
      } finally {
        await p.close();
      }
    });
  }

  // From the map's coins plate into the shop, its first pack paid in the
  // network's window; answers the calls of that window.
  async function payFirstPack(page) {
    await toTheMap(page);
    await tapName(page, 'coins');
    await waitForName(page, 'MarketDialog/slot_0');
    await frames(60);
    await tapName(page, 'MarketDialog/slot_0');
    await page.waitForFunction(() => window.socialPageCalls.some((c) => c.name === 'showPaymentVk'),
                               { timeout: 60_000, polling: 50 });
    return page.evaluate(() => window.socialPageCalls.filter((c) => c.name === 'showPaymentVk'));
  }

  // The shop's packs as the server priced them for the page's network (the game's log of the products' data).
  for (const [network, first, money] of [['vk', 4, ''], ['ok', 30, 'ОК']]) {
    test(`${network}: the shop prices its packs in the network's money, not in dollars`, async () => {
      const p = await openPage(`velkaro.html?tutorial=off&network=${network}`, networkPage);
      try {
        await waitForLog(p.page, LOADED);
        await toTheMap(p.page);
        await tapName(p.page, 'coins');
        await waitForName(p.page, 'MarketDialog/slot_0');
        const priced = (await gameLog(p.page)).filter((l) => l.includes('[Products Data]'));
        assert.ok(priced.length > 0, 'no product was priced');
        assert.ok(priced.some((l) => new RegExp(`coins_1000: ${first}(\\.0)? ${money}\\s*$`).test(l)), priced.join('\n'));
        assert.deepEqual(priced.filter((l) => l.includes('USD')), []);
      } finally {
        await p.close();
      }
    });
  }

  test('vk: a pack paid in votes and confirmed by the page is checked by the server and its coins are the player\'s', async () => {
    const p = await openPage('velkaro.html?tutorial=off&network=vk', networkPage);
    try {
      await waitForLog(p.page, LOADED);
      const before = await coinsAtLogin(p.page);
      assert.ok(before !== null, 'no login said the coins');
      const shown = await payFirstPack(p.page);
      assert.equal(shown.length, 1);
      assert.equal(shown[0].args[0].type, 'item');
      // The thanks come once the server has checked the payment.
      await tapName(p.page, 'InfoDialog/btn_confirm', 60_000);
      await tapName(p.page, 'MarketDialog/btn_close');
      await waitForName(p.page, 'level_1');
      // The coins are the server's: the next visit's login brings them.
      await p.page.reload({ waitUntil: 'load' });
      await waitForLog(p.page, LOADED);
      assert.equal(await coinsAtLogin(p.page), before + 1000);
    } finally {
      await p.close();
    }
  });

  for (const [pay, what] of [['deny', 'refused'], ['never', 'never answered']]) {
    test(`vk: a payment the page ${what} adds no coins`, async () => {
      const p = await openPage(`velkaro.html?tutorial=off&network=vk&pay=${pay}`, networkPage);
      try {
        await waitForLog(p.page, LOADED);
        const before = await coinsAtLogin(p.page);
        await payFirstPack(p.page);
        // The game hears that it was not paid (at once, or when the window's time is up).
        await waitForLog(p.page, 'is not paid', 60_000);
        await tapName(p.page, 'MarketDialog/btn_close');
        await p.page.reload({ waitUntil: 'load' });
        await waitForLog(p.page, LOADED);
        assert.equal(await coinsAtLogin(p.page), before);
      } finally {
        await p.close();
      }
    });
  }
});

// The browser's walk, a shorter road than the desktop crawler's: from the map,
// every object that takes a tap is tapped in turn, and so is every object of
// the screen each tap leads to; the way back is the back key, then the screen's
// own close. Every round the walk reaches must show its level HUD.
describe('the walk of screens in the browser', () => {
  // What takes a tap now, as the crawler finds it, in the page's points.
  async function tapTargets(page) {
    const found = await page.evaluate(() => (typeof window.tapTargets === 'function' ? window.tapTargets() : null));
    assert.ok(Array.isArray(found), 'the page offers no list of what takes a tap');
    const ratio = await page.evaluate(() => window.devicePixelRatio);
    return found.map((t) => ({ key: t.key, name: t.name, x: (t.x + t.width / 2) / ratio, y: (t.y + t.height / 2) / ratio }));
  }
  // A screen is known by the first parts of its targets' names (the layer's and the open dialogs').
  const screenOf = (targets) => [...new Set(targets.map((t) => t.name.split('/')[0]))].sort().join(' ');
  const inRound = async (page) => (await locate(page, 'deck', false)) !== null;
  const atTheMap = async (page) => !(await inRound(page)) && (await locate(page, 'level_1')) !== null;
  const CLOSE = ['btn_close', 'btn_back', 'btn_no', 'btn_cancel', 'btn_ok', 'close'];

  // Back to the map: the back key, then a close button; out of a round, or where
  // nothing leads back, a new visit of the page.
  async function backToTheMap(page) {
    for (let attempt = 0; attempt < 6 && !(await inRound(page)); ++attempt) {
      if (await atTheMap(page)) return;
      if (attempt % 2 === 0) {
        await page.keyboard.press('Escape');
      } else {
        const targets = await tapTargets(page);
        const way = CLOSE.map((part) => targets.find((t) => t.name.includes(part))).find(Boolean);
        if (way) await page.mouse.click(way.x, way.y, { delay: 50 });
      }
      await frames(90);
    }
    if (await atTheMap(page)) return;
    await page.reload({ waitUntil: 'load' });
    await toTheMap(page);
    await waitForName(page, 'level_1', 60_000);
  }

  // A round on show has its HUD: its star meter and its wild card (the first start's
  // first round shows the wild card only once its lesson comes).
  async function roundShowsItsHud(page, path, rounds, parts = ['starmeter', 'btn_wild_card']) {
    await waitForName(page, 'deck', 120_000, false);
    const missing = [];
    for (const part of parts)
      await waitForName(page, part, 10_000, false).catch(() => missing.push(part));
    rounds.push({ path, missing });
  }

  // Each target of the screen on show tapped once, as long as it is still there (a round's cards and buttons).
  async function tapEach(page, bound) {
    const targets = (await tapTargets(page)).slice(0, bound);
    for (const target of targets) {
      const live = (await tapTargets(page)).find((c) => c.key === target.key);
      if (!live) continue;
      await page.mouse.click(live.x, live.y, { delay: 50 });
      await frames(40);
    }
    return targets.length;
  }

  // The walk from the map, breadth-first to `depth` screens below it, at most `bound` taps.
  async function walk(page, bound, depth = 2) {
    const rounds = [];
    const queue = [[]];
    const seen = new Set();
    let taps = 0;
    const replay = async (path) => {
      await backToTheMap(page);
      for (const key of path) {
        const t = (await tapTargets(page)).find((c) => c.key === key);
        if (!t) return false;
        await page.mouse.click(t.x, t.y, { delay: 50 });
        await frames(90);
      }
      return true;
    };
    while (queue.length && taps < bound) {
      const path = queue.shift();
      if (!(await replay(path))) continue;
      const here = await tapTargets(page);
      const screen = screenOf(here);
      seen.add(screen);
      const tapped = new Set();
      for (const target of here) {
        if (taps >= bound) break;
        // The map's level marks lead to the same dialog: the current level's is enough.
        if (tapped.has(target.key) || (/^level_\d+/.test(target.name) && !/^level_1\b/.test(target.name))) continue;
        tapped.add(target.key);
        if (tapped.size > 1 && !(await replay(path))) break;
        const live = (await tapTargets(page)).find((c) => c.key === target.key);
        if (!live) continue;
        await page.mouse.click(live.x, live.y, { delay: 50 });
        ++taps;
        await frames(90);
        const next = [...path, target.key];
        if (await inRound(page)) {
          await roundShowsItsHud(page, next.join(' → '), rounds);
          taps += await tapEach(page, 8);
          continue;
        }
        const after = screenOf(await tapTargets(page));
        if (after !== screen && !seen.has(after) && next.length < depth) {
          seen.add(after);
          queue.push(next);
        }
      }
    }
    return { rounds, taps, screens: seen.size };
  }

  for (const [who, address] of [['a new player', 'velkaro.html?tutorial=off'], ['a new player at the first start', 'velkaro.html']]) {
    test(`${who}: every target of the map and of the screens it opens takes its tap, and each round shows its level HUD`, async () => {
      const visit = await openPage(address);
      try {
        const { page } = visit;
        await tapName(page, 'btn_play/hitArea', LOAD_TIMEOUT_MS);
        const rounds = [];
        // The first start opens on its intro comic, paged through as a player pages it,
        // and may then open on its first round, before the map.
        // The map is made under the comic: it counts once the comic has gone.
        const mapShown = async () => (await locate(page, 'level_1', false)) && !(await locate(page, 'btn_comics_next', false));
        for (const end = Date.now() + LOAD_TIMEOUT_MS; !(await inRound(page)) && !(await mapShown());) {
          assert.ok(Date.now() < end, 'neither the map nor a round came after Play');
          if (!(await tapNameIf(page, 'btn_comics_next', 500))) await frames(30);
        }
        let road = { taps: 0, screens: 0, rounds: [] };
        if (await inRound(page)) {
          // The first start's first round, with the lesson over it: its targets are tapped
          // where it stands (the map comes only once the lesson is played).
          await roundShowsItsHud(page, '(the start)', rounds, ['starmeter']);
          road.taps = await tapEach(page, 10);
        } else {
          road = await walk(page, 30);
        }
        rounds.push(...road.rounds);
        assert.ok(rounds.length >= 1, `the walk reached no round in ${road.taps} taps over ${road.screens} screens`);
        assert.deepEqual(rounds.filter((r) => r.missing.length), [], 'rounds without their level HUD');
        assert.deepEqual(visit.errors, []);
      } finally {
        await visit.close();
      }
    });
  }
});
