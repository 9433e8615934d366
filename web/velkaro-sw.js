// The game page's service worker. The packed files the page fetches when
// first needed (under content/packed/, each name carrying its content's MD5)
// are kept in the browser's cache storage and answered from there on later
// visits, without the network. A name's content never changes, so a kept
// answer is never stale; the page drops the entries its build no longer
// names (velkaro-pre.js). Every other request goes to the network as usual.
const STORE = 'velkaro-content';
const PACKED = /\/content\/packed\/[A-Za-z0-9_]+_[0-9a-f]{32}\.[A-Za-z0-9]+$/;

self.addEventListener('install', () => self.skipWaiting());
// The page that registered the worker is taken at once, not from its next visit.
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || !PACKED.test(new URL(request.url).pathname)) return;
  event.respondWith((async () => {
    const store = await caches.open(STORE);
    const kept = await store.match(request, { ignoreSearch: true, ignoreVary: true });
    if (kept) return kept;
    // Offline, the fetch fails as it would without the worker, and the game
    // says so and tries again once back online.
    const answer = await fetch(request);
    if (answer.status === 200) event.waitUntil(store.put(request, answer.clone()).catch(() => {}));
    return answer;
  })());
});
