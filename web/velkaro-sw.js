// The game page's service worker. The packed files the page fetches when
// first needed (under content/packed/, each name carrying its content's MD5)
// are kept in the browser's cache storage and answered from there on later
// visits, without the network. A name's content never changes, so a kept
// answer is never stale; the page drops the entries its build no longer
// names (velkaro-pre.js). Every other request goes to the network as usual.
// Every answer is checked against the MD5 its name carries before it is kept
// or handed to the page: a copy damaged on its way (or in the store) is
// dropped and the file fetched again, past the browser's HTTP cache; when the
// second copy is damaged too the page gets an error answer, never the bytes.
const STORE = 'velkaro-content';
const PACKED = /\/content\/packed\/(?:[A-Za-z0-9_]+\/)*[A-Za-z0-9_]+_([0-9a-f]{32})\.[A-Za-z0-9]+$/;

self.addEventListener('install', () => self.skipWaiting());
// The page that registered the worker is taken at once, not from its next visit.
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

// The MD5 of `bytes` (a Uint8Array) in lower-case hex (RFC 1321).
const SHIFTS = [7, 12, 17, 22, 5, 9, 14, 20, 4, 11, 16, 23, 6, 10, 15, 21];
const SINES = new Int32Array(64).map((_, i) => Math.floor(Math.abs(Math.sin(i + 1)) * 0x100000000) | 0);
function md5Hex(bytes) {
  const length = bytes.length, padded = ((length + 8) >>> 6) + 1 << 6;
  const data = new Uint8Array(padded);
  data.set(bytes);
  data[length] = 0x80;
  const view = new DataView(data.buffer);
  view.setUint32(padded - 8, (length * 8) >>> 0, true);
  view.setUint32(padded - 4, Math.floor(length / 0x20000000), true);
  let a0 = 0x67452301, b0 = 0xefcdab89 | 0, c0 = 0x98badcfe | 0, d0 = 0x10325476;
  const m = new Int32Array(16);
  for (let block = 0; block < padded; block += 64) {
    for (let i = 0; i < 16; ++i) m[i] = view.getInt32(block + i * 4, true);
    let a = a0, b = b0, c = c0, d = d0;
    for (let i = 0; i < 64; ++i) {
      let f, g;
      if (i < 16) { f = (b & c) | (~b & d); g = i; }
      else if (i < 32) { f = (d & b) | (~d & c); g = (5 * i + 1) & 15; }
      else if (i < 48) { f = b ^ c ^ d; g = (3 * i + 5) & 15; }
      else { f = c ^ (b | ~d); g = (7 * i) & 15; }
      const sum = (a + f + SINES[i] + m[g]) | 0, s = SHIFTS[(i >> 4) * 4 + (i & 3)];
      a = d; d = c; c = b;
      b = (b + ((sum << s) | (sum >>> (32 - s)))) | 0;
    }
    a0 = (a0 + a) | 0; b0 = (b0 + b) | 0; c0 = (c0 + c) | 0; d0 = (d0 + d) | 0;
  }
  const out = new DataView(new ArrayBuffer(16));
  [a0, b0, c0, d0].forEach((word, i) => out.setInt32(i * 4, word, true));
  return Array.from(new Uint8Array(out.buffer), (byte) => byte.toString(16).padStart(2, '0')).join('');
}

// The answer's bytes when they have the MD5 `expected`, else null.
async function checked(answer, expected) {
  const bytes = new Uint8Array(await answer.clone().arrayBuffer());
  return md5Hex(bytes) === expected ? bytes : null;
}

// A whole answer made again from checked bytes (the fetched one's body is read).
function answerOf(answer, bytes) {
  const headers = new Headers();
  const type = answer.headers.get('Content-Type');
  if (type) headers.set('Content-Type', type);
  return new Response(bytes, {status: 200, statusText: 'OK', headers});
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const found = request.method === 'GET' && PACKED.exec(new URL(request.url).pathname);
  if (!found) return;
  const expected = found[1];
  // Kept under the address without its query (a level file's carries a cache
  // breaker): the name's hash alone says what the content is, and every
  // answer is checked against it.
  const address = new URL(request.url);
  address.search = '';
  const key = new Request(address.href);
  event.respondWith((async () => {
    const store = await caches.open(STORE);
    const kept = await store.match(key, {ignoreVary: true});
    if (kept) {
      const bytes = await checked(kept, expected).catch(() => null);
      if (bytes) return answerOf(kept, bytes);
      console.warn('the kept copy of ' + request.url + ' is damaged: it is dropped and fetched again');
      await store.delete(key).catch(() => {});
    }
    // Offline, the fetch fails as it would without the worker, and the game
    // says so and tries again once back online.
    for (let attempt = 0; attempt < 2; ++attempt) {
      const answer = await fetch(request.url, {credentials: 'same-origin', cache: attempt ? 'reload' : 'default'});
      if (answer.status !== 200) return answer;
      const bytes = await checked(answer, expected);
      if (bytes) {
        const whole = answerOf(answer, bytes);
        event.waitUntil(store.put(key, whole.clone()).catch(() => {}));
        return whole;
      }
      console.warn('the download of ' + request.url + ' is damaged' + (attempt ? '' : ': it is fetched again'));
    }
    return new Response('the file came damaged twice', {status: 502, statusText: 'Damaged download'});
  })());
});
