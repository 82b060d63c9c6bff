// Keeps the page's files after the first visit, so the game starts without a network. A new
// build has a new cache name (scripts/web.sh writes it), which drops the old files.
'use strict';
const kCache = 'pieceplay-@BUILD@';
const kFiles = ['./', 'index.html', 'pieceplay.js', 'pieceplay.wasm', 'pieceplay.data',
                'manifest.webmanifest', 'icon.svg', 'sorry.svg', 'app-icon.svg', 'app-icon-256.png',
                'app-icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n !== kCache).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The stored file first; the network only for what was never stored.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.match(event.request, { ignoreSearch: true })
    .then((hit) => hit || fetch(event.request)));
});
