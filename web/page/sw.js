// The page's service worker, where the page is served over http(s): it
// keeps every file of the page in a cache named by the build, so that the
// page opens and makes mazes with no network after the first visit.
// A new build comes with a new copy of this script, which the browser
// finds at the page's next opening: it fills its own cache beside the old
// one and waits, until the page tells it to take over (offline.js, when
// nothing was changed on the page yet); it then removes every older cache.
'use strict';

// Both filled in as the page is assembled.
const CacheName = '@CACHE@';
const Files = /*@FILES@*/[];

self.addEventListener('install', (event) => {
  // From the server itself, never from the browser's HTTP cache, so that
  // the cache holds this build's files.
  event.waitUntil(caches.open(CacheName).then((cache) => cache.addAll(Files.map((name) => new Request(name, {cache: 'reload'})))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name !== CacheName && name.startsWith('mazemaker-')) await caches.delete(name);
    }
    // The page that installed this worker, opened before, is served by it
    // from now on too.
    await self.clients.claim();
  })());
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

// The page's own files from the cache, whatever the address's settings;
// anything else from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  let name = url.pathname.slice(scope.pathname.length);
  if (name === '' && request.mode === 'navigate') name = 'index.html';
  if (!Files.includes(name)) return;
  event.respondWith(caches.open(CacheName).then((cache) => cache.match(name)).then((cached) => cached || fetch(request)));
});
