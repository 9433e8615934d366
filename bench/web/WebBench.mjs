// The web page's first visit, as a player's browser pays for it: the page is
// served on 127.0.0.1 as `scripts/play --web` serves it (compressed, web/serve.mjs)
// and loaded in headless Chromium with an empty cache. Each round loads, in
// turn, a bare page (the test harness page: the runtime with the display-free
// core, nothing of the game's art) and the game's page; five rounds. Counted
// from the navigation's start: the bytes that cross the loopback (as sent,
// compressed, headers included; the page's service worker's fetches too), the
// time until the game's Play takes a tap (the bare page: until it says it is
// ready), and the wasm heap once the island map's first level mark takes a tap
// (the bare page: once ready).
// Each round also starts the desktop program on a fresh profile (bench_startup
// --play-once, headless) just before the game's page and just after it: its
// spawn to Play is the anchor of the page's time.
// Prints one line per round, then the medians and their ratios:
//   web_first_download_mib <the game's bytes to the map>     goal ≤ 8 MB
//   web_bare_download_mib, web_first_download_ratio
//   web_play_ms <navigation to Play taking a tap>, startup_play_ms <the desktop's spawn to Play>,
//   web_play_ratio <the median of the rounds' web Play / desktop Play, each
//     against the mean of the desktop's starts just before and after it>  goal ≤ 4
//   web_bare_ready_ms, web_play_bare_ratio <web_play_ms / web_bare_ready_ms>
//   web_map_heap_mib <the wasm heap's size at the map>        goal ≤ 96 MB
//   web_map_heap_live_mib <what of it the allocator holds then>
//   web_bare_heap_mib, web_map_heap_ratio
//   web_idle_map_cpu <the share of one core the browser's GPU process and
//     renderers take while the island map stands still, its inbox closed> goal ≤ 0.15
//   web_bare_idle_cpu <the same for the bare page, standing ready>
//   web_start_<milestone>_ms <where the game page's wait went: when the page
//     itself, its first package, its loader script (in, running), its boot
//     art, its code (downloaded, compiled, instantiated), the service worker,
//     main() (called, returned), the first frame (handed to the browser, and
//     shown: the browser on to the next one) and its second package came,
//     from the navigation's start>, web_main_ms <main()'s own time>,
//     web_main_to_play_ms <main()'s return to Play taking a tap>,
//   web_phase_<phase>_ms <the same wait as phases one after the other: the
//     page, the loader, the code's download and compilation, its
//     instantiation, what runs before main() (the saves' read), main(), the
//     first frame, its showing, and the rest to Play>
//   with VELKARO_BENCH_AGAINST=FOLDER (another build of the page, visited in
//   the same rounds): web_play_against_ms <its Play>, web_play_against_ratio
//   <the median of the rounds' ratios, this page's Play to that one's>
// Run with scripts/bench-web (builds the page and the release bench_startup),
// or after scripts/web-build: node bench/web/WebBench.mjs [FOLDER] (default
// build/web/bin), or cmake --build --preset dev --target bench_web; the desktop's
// bench_startup is VELKARO_STARTUP_BENCH, else build/release/bin's, else a
// debug one (said in the output).
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync, readdirSync } from 'node:fs';
import { createRequire } from 'node:module';
import { request } from 'node:http';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from '../../web/serve.mjs';

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const FOLDER = resolve(process.argv[2] || join(ROOT, 'build/web/bin'));
const ROUNDS = Number(process.env.VELKARO_BENCH_ROUNDS || 5);
const TIMEOUT_MS = 240_000;
// The web page is a player's build: the release preset's desktop program is its
// match (scripts/bench-web builds it). Without one the dev preset's (or
// VELKARO_DEBUG_STARTUP_BENCH) is taken, and the output says the anchor is a
// debug build.
const RELEASE_STARTUP_BENCH = join(ROOT, 'build/release/bin/bench_startup');
const STARTUP_BENCH = process.env.VELKARO_STARTUP_BENCH ||
  (existsSync(RELEASE_STARTUP_BENCH) ? RELEASE_STARTUP_BENCH
                                     : process.env.VELKARO_DEBUG_STARTUP_BENCH || join(ROOT, 'build/dev/bin/bench_startup'));
const DEBUG_ANCHOR = !process.env.VELKARO_STARTUP_BENCH && STARTUP_BENCH !== RELEASE_STARTUP_BENCH;
const MIB = 1024 * 1024;
// The browser tests' driver, installed by scripts/web-deps into web/node_modules.
const puppeteer = createRequire(join(ROOT, 'web/package.json'))('puppeteer-core');

const median = (v) => {
  const s = [...v].sort((a, b) => a - b);
  const n = s.length;
  return n === 0 ? 0 : n % 2 ? s[(n - 1) / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
};

// The wasm heap's size as the page has grown it (it never shrinks: the peak of
// what the page held, plus the allocator's slack), and what its allocator holds
// now (the page's `_velkaro_heap_in_use`; 0 where the page has none).
const heapBytes = (page) => page.evaluate(() =>
  (typeof wasmMemory !== 'undefined' ? wasmMemory.buffer.byteLength : Module.HEAP8.buffer.byteLength));
const liveBytes = (page) => page.evaluate(() =>
  (typeof Module._velkaro_heap_in_use === 'function' ? Module._velkaro_heap_in_use() : 0));

// The CPU time (in seconds) the browser's GPU process and its renderers have
// used so far, from /proc: the processes under the browser's own whose
// command line names them. 0 where /proc cannot be read.
const TICKS_PER_SECOND = 100;
function drawingCpuSeconds(browser) {
  const root = browser.process()?.pid;
  if (!root) return 0;
  const parents = new Map();
  const stats = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^[0-9]+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(name), Number(fields[1]));
      stats.set(Number(name), Number(fields[11]) + Number(fields[12]));
    } catch {}
  }
  const under = (pid) => {
    for (let p = parents.get(pid); p; p = parents.get(p)) if (p === root) return true;
    return false;
  };
  let ticks = 0;
  for (const [pid, used] of stats) {
    if (!under(pid)) continue;
    let line = '';
    try { line = readFileSync(`/proc/${pid}/cmdline`, 'utf8'); } catch { continue; }
    if (/--type=(gpu-process|renderer)/.test(line)) ticks += used;
  }
  return ticks / TICKS_PER_SECOND;
}

// The share of one core the drawing processes take over `seconds` from now.
async function idleShare(browser, seconds) {
  const from = drawingCpuSeconds(browser), start = performance.now();
  await new Promise((done) => setTimeout(done, seconds * 1000));
  return (drawingCpuSeconds(browser) - from) / ((performance.now() - start) / 1000);
}
const IDLE_SECONDS = Number(process.env.VELKARO_BENCH_IDLE_SECONDS || 8);

// Opens `path` in a context of its own (empty cache and storage); `ready`
// resolves with the page's performance.now() at the moment it counts from.
async function visit(browser, base, path, ready, atEnd) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({ width: 1152, height: 720, deviceScaleFactor: 1 });
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    let bytes = 0;
    // What the page's service worker answers it has fetched itself (or kept
    // from a visit before): counted from the worker's own transfers.
    const answeredByWorker = new Set();
    cdp.on('Network.responseReceived', (e) => { if (e.response.fromServiceWorker) answeredByWorker.add(e.requestId); });
    cdp.on('Network.loadingFinished', (e) => { if (!answeredByWorker.has(e.requestId)) bytes += e.encodedDataLength; });
    const workerBytes = async (target) => {
      if (target.type() !== 'service_worker' || target.browserContext() !== context) return;
      const session = await target.createCDPSession();
      session.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
      await session.send('Network.enable');
    };
    browser.on('targetcreated', workerBytes);
    // What a dedicated worker of the page downloads (the game page's second
    // package) comes in the worker's own session: enabled as the worker is
    // attached, before it runs. Its own script (a blob) says -1.
    page.on('workercreated', (worker) => {
      worker.client.on('Network.loadingFinished', (e) => { bytes += Math.max(0, e.encodedDataLength); });
      worker.client.send('Network.enable').catch(() => {});
    });
    await page.goto(`${base}/${path}`, { waitUntil: 'load' });
    const reached = await ready(page);
    const { ms, terms } = typeof reached === 'number' ? { ms: reached, terms: null } : reached;
    await atEnd(page);
    browser.off('targetcreated', workerBytes);
    if (errors.length) throw new Error(`${path}: ${errors.join('; ')}`);
    const heap = await heapBytes(page), live = await liveBytes(page);
    // Standing still where it ended: what drawing nothing new costs.
    const idle = await idleShare(browser, IDLE_SECONDS);
    return { ms, bytes, heap, live, idle, terms };
  } finally {
    await context.close();
  }
}

const nowWhen = (page, condition, arg) =>
  page.waitForFunction(condition, { timeout: TIMEOUT_MS, polling: 16 }, arg).then((h) => h.jsonValue());

const bare = (browser, base) => visit(browser, base, 'harness.html',
  (page) => nowWhen(page, () => (window.harnessReady === true ? performance.now() : 0)),
  async () => {});

// Where `name` takes a tap, in the page's points, once it does.
const spotOf = (page, name) => nowWhen(page, (n) => {
  const r = typeof window.locateName === 'function' ? window.locateName(n, true) : null;
  return r ? { x: (r.x + r.width / 2) / devicePixelRatio, y: (r.y + r.height / 2) / devicePixelRatio } : 0;
}, name);

// Where the page's wait before Play went: its milestones, in ms from the
// navigation's start, as the page marks them (performance marks "velkaro:NAME",
// web/index.html and web/velkaro-pre.js), and when its first package
// (velkaro.data) had come, from the page's resource timing. One the page did
// not reach (or marks no more) is absent.
const START_TERMS = [
  ['page', 'the page itself in'],
  ['package', 'the first package in'],
  ['loader', 'the loader script in'],
  ['loader-run', 'the loader script running'],
  ['boot-art', 'the boot screen\'s archive in, its pictures decoded'],
  ['code-downloaded', 'the code downloaded'],
  ['code-compiled', 'the code compiled'],
  ['code-instantiated', 'the code instantiated'],
  ['worker-taken', 'the service worker in charge'],
  ['main-start', 'main() called'],
  ['main-returned', 'main() returned'],
  ['first-frame', 'the first frame drawn and handed to the browser'],
  ['first-frame-shown', 'the browser on to its next frame: the first one shown'],
  ['content-fetched', 'the second package downloaded, in its worker'],
  ['content-downloaded', 'the second package handed to the page'],
  ['content-installed', 'the second package in the file system'],
];
// The wait to Play as the phases it goes through one after the other, each
// from the milestone before it: the page and its loader script, the code's
// download and compilation (beside the loader), its instantiation, the saves'
// read and what else runs before main(), main() itself, the first frame's own
// work, the browser's showing it, and the rest until Play takes a tap.
const PHASES = [
  ['page', null, 'page'],
  ['loader', 'page', 'loader'],
  ['code', 'loader', 'code-compiled'],
  ['instantiate', 'code-compiled', 'code-instantiated'],
  ['before_main', 'code-instantiated', 'main-start'],
  ['main', 'main-start', 'main-returned'],
  ['first_frame', 'main-returned', 'first-frame'],
  ['first_frame_shown', 'first-frame', 'first-frame-shown'],
  ['to_play', 'first-frame-shown', 'play'],
];
const startTerms = (page) => page.evaluate(() => {
  const out = {};
  for (const m of performance.getEntriesByType('mark'))
    if (m.name.startsWith('velkaro:') && !(m.name.slice(8) in out)) out[m.name.slice(8)] = m.startTime;
  const endOf = (name) => {
    const seen = performance.getEntriesByName(new URL(name, location.href).href);
    return seen.length ? Math.max(...seen.map((e) => e.responseEnd)) : null;
  };
  const navigation = performance.getEntriesByType('navigation')[0];
  if (navigation) out.page = navigation.responseEnd;
  if (endOf('velkaro.data') !== null) out.package = endOf('velkaro.data');
  if (endOf('velkaro.js') !== null) out.loader = endOf('velkaro.js');
  return out;
});
const termsLine = (t) => START_TERMS.filter(([k]) => k in t).map(([k]) => `${k} ${t[k].toFixed(0)}`).join(', ');

// A player past the tutorial, as the desktop's start is (bench_startup runs
// with the tutorial off): both sides load the same, and Play leads to the map,
// not to the intro comic and the first round.
const game = (browser, base) => visit(browser, base, 'velkaro.html?tutorial=off',
  async (page) => {
    const ms = await nowWhen(page, () => (typeof window.locateName === 'function' &&
                                          window.locateName('btn_play/hitArea', true) ? performance.now() : 0));
    const terms = await startTerms(page);
    terms.play = ms;
    return { ms, terms };
  },
  async (page) => {
    const play = await spotOf(page, 'btn_play/hitArea');
    await page.mouse.click(play.x, play.y, { delay: 50 });
    // The map: its first level mark takes a tap, or the inbox over it does.
    await nowWhen(page, () => (window.locateName('level_1', true) || window.locateName('InboxDialog/btn_close', true) ? 1 : 0));
    // The map's entrance ends and what it loads behind it settles.
    await new Promise((done) => setTimeout(done, 2000));
    // A first start's inbox opens over the map: closed as a player closes it,
    // so that the idle figure is the map's own.
    const close = await page.evaluate(() => {
      const r = window.locateName('InboxDialog/btn_close', true);
      return r ? { x: (r.x + r.width / 2) / devicePixelRatio, y: (r.y + r.height / 2) / devicePixelRatio } : null;
    });
    if (close) {
      await page.mouse.click(close.x, close.y, { delay: 50 });
      await spotOf(page, 'level_1');
      await new Promise((done) => setTimeout(done, 2000));
    }
  });

// The desktop program's spawn to Play on a fresh profile, once, in milliseconds.
function desktopPlayMs() {
  const out = execFileSync(STARTUP_BENCH, ['--play-once'], { encoding: 'utf8', timeout: TIMEOUT_MS });
  const found = /^startup_play_ms ([0-9.]+)$/m.exec(out);
  if (!found) throw new Error(`bench_startup --play-once printed no startup_play_ms: ${out}`);
  return Number(found[1]);
}

// Each file once, so the server's compression is done before anything is counted.
async function warm(base) {
  for (const name of ['harness.html', 'harness.js', 'harness.wasm', 'velkaro.html', 'velkaro.js', 'velkaro.wasm', 'velkaro.data',
                      'velkaro-content.data'])
    await new Promise((done, fail) => {
      const r = request(`${base}/${name}`, { headers: { 'Accept-Encoding': 'br, gzip' } }, (response) => {
        response.resume();
        response.on('end', done);
      });
      r.on('error', fail);
      r.end();
    });
}

const server = await serve(FOLDER);
const base = `http://127.0.0.1:${server.address().port}`;
// VELKARO_BENCH_AGAINST=FOLDER: another build of the page (the one before a
// change), served beside this one and visited in the same rounds, right after
// this one's game page (the two taking turns at going first), so that both
// meet the same load.
const AGAINST = process.env.VELKARO_BENCH_AGAINST ? resolve(process.env.VELKARO_BENCH_AGAINST) : null;
const otherServer = AGAINST ? await serve(AGAINST) : null;
const otherBase = otherServer ? `http://127.0.0.1:${otherServer.address().port}` : null;
const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  // The waits are bounded by their own timeouts.
  protocolTimeout: 0,
  args: ['--no-sandbox', '--disable-gpu', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
         '--disable-background-networking', '--disable-component-update', '--no-first-run',
         '--disable-background-timer-throttling', '--disable-renderer-backgrounding'],
});
try {
  console.log(`desktop: ${STARTUP_BENCH}` +
              (DEBUG_ANCHOR ? ' (a debug build: web_play_ratio is against a debug anchor; scripts/bench-web builds the release one)' : ''));
  await warm(base);
  if (otherBase) await warm(otherBase);
  const others = [];
  const bares = [];
  const games = [];
  const desktops = [];
  // The desktop starts just before the game's page and again once its visit
  // has ended, so that the page's start and its anchor meet the same load (on
  // a busy machine it comes and goes within seconds): the round's anchor is
  // the mean of the two, and the round's ratio is taken against it.
  for (let i = 0; i < ROUNDS; ++i) {
    const b = await bare(browser, base);
    const before = desktopPlayMs();
    // The two pages take turns at going first.
    const otherFirst = otherBase && i % 2 === 1 ? await game(browser, otherBase) : null;
    const g = await game(browser, base);
    if (otherBase) {
      const o = otherFirst || await game(browser, otherBase);
      o.change = g.ms / o.ms;
      others.push(o);
      console.log(`round ${i}: ${AGAINST}'s game Play ${o.ms.toFixed(0)} ms (this page's ${(o.change * 100).toFixed(0)} % of it)`);
    }
    const after = desktopPlayMs();
    desktops.push({ ms: (before + after) / 2 });
    g.ratio = g.ms / desktops[i].ms;
    bares.push(b);
    games.push(g);
    console.log(`round ${i}: bare page ready ${b.ms.toFixed(0)} ms, ${(b.bytes / MIB).toFixed(2)} MiB down, heap ` +
                `${(b.heap / MIB).toFixed(1)} MiB; game Play ${g.ms.toFixed(0)} ms, ${(g.bytes / MIB).toFixed(2)} MiB down ` +
                `to the map, heap at the map ${(g.heap / MIB).toFixed(1)} MiB (` +
                `${(g.live / MIB).toFixed(1)} MiB in use); desktop Play ${before.toFixed(0)} ms before, ` +
                `${after.toFixed(0)} ms after (ratio ${g.ratio.toFixed(2)}); idle CPU ` +
                `map ${(g.idle * 100).toFixed(1)} %, bare page ${(b.idle * 100).toFixed(1)} % of a core`);
    console.log(`round ${i}: the game page's start, ms from its navigation: ${termsLine(g.terms)}, Play ${g.ms.toFixed(0)}`);
  }
  const of = (runs, key) => median(runs.map((r) => r[key]));
  const line = (name, value, digits) => console.log(`${name} ${value.toFixed(digits)}`);
  line('web_first_download_mib', of(games, 'bytes') / MIB, 2);
  line('web_bare_download_mib', of(bares, 'bytes') / MIB, 2);
  line('web_first_download_ratio', of(games, 'bytes') / of(bares, 'bytes'), 2);
  line('web_play_ms', of(games, 'ms'), 0);
  line('startup_play_ms', of(desktops, 'ms'), 0);
  // The median of the rounds' ratios, each against the desktop's starts beside it.
  line('web_play_ratio', of(games, 'ratio'), 2);
  if (others.length) {
    console.log(`web_play_against_ms ${of(others, 'ms').toFixed(0)}  (${AGAINST}'s, in the same rounds)`);
    // The median of the rounds' own ratios, this page's Play to the other's.
    line('web_play_against_ratio', of(others, 'change'), 2);
  }
  line('web_bare_ready_ms', of(bares, 'ms'), 0);
  line('web_play_bare_ratio', of(games, 'ms') / of(bares, 'ms'), 2);
  line('web_map_heap_mib', of(games, 'heap') / MIB, 1);
  line('web_map_heap_live_mib', of(games, 'live') / MIB, 1);
  line('web_bare_heap_mib', of(bares, 'heap') / MIB, 1);
  line('web_map_heap_ratio', of(games, 'heap') / of(bares, 'heap'), 2);
  // Where the page's wait before Play went: the median of each milestone, and
  // of main()'s own time, and of the wait from main()'s return to Play.
  const termOf = (key) => median(games.filter((g) => key in g.terms).map((g) => g.terms[key]));
  for (const [key, what] of START_TERMS)
    if (games.some((g) => key in g.terms)) console.log(`web_start_${key.replace(/-/g, '_')}_ms ${termOf(key).toFixed(0)}  (${what})`);
  const spans = (from, to) => median(games.filter((g) => from in g.terms && to in g.terms).map((g) => g.terms[to] - g.terms[from]));
  if (games.some((g) => 'main-start' in g.terms && 'main-returned' in g.terms))
    line('web_main_ms', spans('main-start', 'main-returned'), 0);
  if (games.some((g) => 'main-returned' in g.terms))
    line('web_main_to_play_ms', median(games.filter((g) => 'main-returned' in g.terms).map((g) => g.ms - g.terms['main-returned'])), 0);
  // The phases, one after the other (their medians need not add up to Play's);
  // with another page visited in the same rounds, its own beside them.
  const phaseOf = (runs, from, to) => {
    const had = runs.filter((g) => (from === null || from in g.terms) && to in g.terms);
    return had.length ? median(had.map((g) => g.terms[to] - (from === null ? 0 : g.terms[from]))) : null;
  };
  for (const [name, from, to] of PHASES) {
    const here = phaseOf(games, from, to), there = others.length ? phaseOf(others, from, to) : null;
    if (here !== null)
      console.log(`web_phase_${name}_ms ${here.toFixed(0)}  (${from === null ? 'navigation' : from} to ${to}` +
                  `${there !== null ? `; ${there.toFixed(0)} on ${AGAINST}` : ''})`);
  }
  line('web_idle_map_cpu', of(games, 'idle'), 3);
  line('web_bare_idle_cpu', of(bares, 'idle'), 3);
} finally {
  await browser.close();
  server.close();
  if (otherServer) otherServer.close();
}
