// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the page's files after the first visit, so the game starts without a network. A new
// build has a new cache name (scripts/web.sh writes it), which drops the old files.
'use strict';
const kCache = 'pieceplay-@BUILD@';
const kFiles = ['index.html', 'pieceplay.js', 'pieceplay.wasm', 'pieceplay.data',
                'manifest.webmanifest', 'icon.svg', 'sorry.svg', 'app-icon.svg', 'app-icon-256.png',
                'app-icon-512.png', 'wait.svg'];

// The page keeps the game's large files here as it fetches them (index.html), and the browser
// has the rest of what the page showed: only what is in neither crosses the network again.
async function store(cache, file) {
  if (await cache.match(file)) return;
  const url = new URL(file, self.registration.scope).href;
  const kept = await fetch(url, { cache: 'only-if-cached', mode: 'same-origin' }).catch(() => null);
  if (kept && kept.ok) return cache.put(file, kept);
  const reply = await fetch(url);
  if (!reply.ok) throw new Error(`${file}: ${reply.status}`);
  return cache.put(file, reply);
}

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => Promise.all(kFiles.map((f) => store(cache, f))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n !== kCache).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The stored file first; the network only for what was never stored.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  // The page is stored once, as index.html, whichever address opened it.
  const stored = event.request.mode === 'navigate' ? caches.match('index.html')
                                                   : caches.match(event.request, { ignoreSearch: true });
  event.respondWith(stored.then((hit) => hit || fetch(event.request)));
});
