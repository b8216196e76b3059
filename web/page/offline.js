// Served over http(s), the page registers its service worker (sw.js), which
// keeps its files for opening with no network. When a new version of the
// page has been served and its worker waits, the page hands over to it and
// opens again in the new version, unless the user has begun on this one: a
// field changed or a button pressed. Then the new version waits for the
// page's next opening, and this one goes on with its own files.
// Not part of the single file, which opens from a file path.
'use strict';

(() => {
  if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
  let begun = false;
  for (const type of ['input', 'change', 'click', 'submit']) {
    document.addEventListener(type, () => { begun = true; }, {capture: true});
  }
  const wasServedByWorker = Boolean(navigator.serviceWorker.controller);
  let reloading = false;
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    // The first worker takes over a page that the network served: nothing
    // to open again.
    if (!wasServedByWorker || reloading) return;
    reloading = true;
    location.reload();
  });
  const takeOver = (worker) => {
    if (!begun && wasServedByWorker) worker.postMessage('take-over');
  };
  window.addEventListener('load', async () => {
    let registration;
    try {
      registration = await navigator.serviceWorker.register('sw.js');
    } catch {
      // Without its worker the page works as before, from the network.
      return;
    }
    if (registration.waiting) takeOver(registration.waiting);
    // Whether the server has a new version; with no network, nothing to do.
    registration.update().catch(() => {});
    registration.addEventListener('updatefound', () => {
      const worker = registration.installing;
      worker.addEventListener('statechange', () => {
        if (worker.state === 'installed') takeOver(worker);
      });
    });
  });
})();
