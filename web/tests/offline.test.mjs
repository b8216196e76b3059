// The page as an installed app and its zip: served on 127.0.0.1, its
// manifest and icons, its service worker active, the page opened again with
// no server making mazes, a new version taking over; the zip of a run whose
// entries go to several workers, and Cancel while they deflate; the single
// file from a file path, without a service worker and zipping the same.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {cpSync, readFileSync, writeFileSync} from 'node:fs';
import {basename, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import {after, before, describe, test} from 'node:test';

import {Browser, makeExpression, numbered, runMazegen, serve, sha256, singleFile, siteDir} from './browser.mjs';
import {useBrowser} from './session.mjs';
import {readPng} from './png.mjs';
import {readXpm} from '../tools/icon.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const session = useBrowser({serving: false});
const {folder} = session;

const shown = (id) => `document.getElementById('${id}').textContent`;

// A file's name without its stamp, and its digest; the table of measures
// names the files, its stamps left out too.
function entry(name, bytes) {
  const text = name.endsWith('.csv') ? Buffer.from(bytes.toString('utf8').replace(/^\d{14}/gm, '')) : bytes;
  return [numbered(name), sha256(text)];
}

function mazegenFiles(settings) {
  return runMazegen(settings, folder('maze-web-mazegen-')).map((f) => entry(f.name, f.bytes));
}

// The path of the next download once it is complete; one cancelled fails.
function downloadFinished() {
  return new Promise((resolvePromise, reject) => {
    const listener = (message) => {
      if (message.method !== 'Browser.downloadProgress' || message.params.state === 'inProgress') return;
      session.browser.listeners.delete(listener);
      if (message.params.state === 'completed') resolvePromise(message.params.filePath);
      else reject(new Error(`the download ended ${message.params.state}`));
    };
    session.browser.listeners.add(listener);
  });
}

// The zip's entries, each [name without its stamp, sha256], by name.
function zipEntries(zip) {
  const names = spawnSync('unzip', ['-Z1', zip], {encoding: 'utf8'}).stdout.trim().split('\n').sort();
  return names.map((name) => entry(name, spawnSync('unzip', ['-p', zip, name], {maxBuffer: 1 << 28}).stdout));
}

// The promise, or a failure naming what did not happen within the limit.
function within(promise, what, limitMs = 30000) {
  let timer;
  const limit = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what}: not within ${limitMs} ms`)), limitMs);
  });
  return Promise.race([promise, limit]).finally(() => clearTimeout(timer));
}

// Waits until the expression is true in the page, which may open again
// meanwhile.
async function eventually(page, expression, limitMs = 30000) {
  const end = Date.now() + limitMs;
  for (;;) {
    try {
      if (await page.evaluate(expression)) return;
    } catch {
      // The page is opening again.
    }
    if (Date.now() > end) throw new Error(`not true within ${limitMs} ms: ${expression}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

// Makes the mazes of the address's settings with the create button and
// downloads their zip; resolves to its path.
async function pressAndDownload(page) {
  await page.evaluate("document.getElementById('create').click()");
  await page.until(`${shown('status')} === '作成しました。'`, 60000);
  await session.allowDownloads(folder('maze-web-download-'));
  const finished = downloadFinished();
  await page.evaluate("document.getElementById('download').click()");
  return within(finished, 'the download');
}

describe('served over http', () => {
  // A copy of the site, so that a new version can be served in its place,
  // on one port all through: the worker and its cache belong to the origin.
  let site;
  let server;
  before(async () => {
    site = folder('maze-web-site-');
    cpSync(siteDir, site, {recursive: true});
    server = await serve(site);
  });
  after(() => server?.close());

  test('the manifest names the app, its start and its icons, and the browser finds it installable', {timeout: 30000},
       async () => {
         const page = await session.browser.newPage({serviceWorker: true});
         await page.open(server.url);
         const {url, errors, data} = await page.send('Page.getAppManifest');
         assert.equal(url, `${server.url}manifest.webmanifest`);
         assert.deepEqual(errors, []);
         const manifest = JSON.parse(data);
         assert.equal(manifest.name, '迷路メーカー');
         assert.equal(manifest.short_name, '迷路メーカー');
         assert.equal(manifest.start_url, './');
         assert.equal(manifest.display, 'standalone');
         assert.deepEqual(manifest.icons.map((icon) => [icon.sizes, icon.type]),
                          [['192x192', 'image/png'], ['512x512', 'image/png']]);
         assert.deepEqual((await page.send('Page.getInstallabilityErrors')).installabilityErrors, []);
         // Each icon is the window's 32-pixel icon in whole pixels, its
         // surround transparent.
         const xpm = readXpm(resolve(here, '../../ui/rules/mainicon_xpm.h'));
         for (const icon of manifest.icons) {
           const png = readPng(readFileSync(join(site, icon.src)));
           const size = Number(icon.sizes.split('x')[0]);
           assert.deepEqual([png.width, png.height], [size, size]);
           const scale = size / xpm.width;
           for (let y = 0; y < size; y += 1) {
             for (let x = 0; x < size; x += 1) {
               const rgb = xpm.colours.get(xpm.rows[Math.floor(y / scale)][Math.floor(x / scale)]);
               const expected = rgb ? [...Buffer.from(rgb, 'hex'), 255] : [0, 0, 0, 0];
               const [r, g, b, a] = png.at(x, y);
               assert.deepEqual(a === 0 ? [0, 0, 0, 0] : [r, g, b, a], expected, `${icon.src} at ${x},${y}`);
             }
           }
         }
         assert.deepEqual(page.consoleErrors, []);
       });

  test('after the first visit the page opens and makes mazes with the server gone; a new version takes over',
       {timeout: 90000}, async () => {
         const page = await session.browser.newPage({serviceWorker: true});
         await within(page.open(server.url), 'the first visit');
         await page.until("navigator.serviceWorker.ready.then((r) => r.active.state === 'activated')");
         // The page of the first visit is the worker's too, and the cache
         // holds every file of the site.
         await page.until('navigator.serviceWorker.controller !== null');
         const cached = await page.evaluate(`caches.keys().then(async (names) => [names,
           (await (await caches.open(names[0])).keys()).map((r) => new URL(r.url).pathname.slice(1)).sort()])`);
         const files = JSON.parse(/const Files = (\[.*\]);/.exec(readFileSync(join(site, 'sw.js'), 'utf8'))[1]);
         assert.deepEqual(cached, [[/const CacheName = '([^']*)'/.exec(readFileSync(join(site, 'sw.js'), 'utf8'))[1]],
                                   files]);
         for (const name of ['index.html', 'page.js', 'worker.js', 'mazemaker.js', 'mazemaker.wasm', 'fflate.js'])
           assert.ok(files.includes(name), name);

         // No server: the page opens from the cache, with its settings in
         // the address, its module makes mazegen's bytes, and a press makes
         // the run's mazes and its zip on the zip's workers.
         await within(server.close(), 'the server\'s end');
         const settings = {width: 400, height: 300, count: 3, seed: '12', format: 'svg', answer: true};
         const query = new URLSearchParams({...settings, answer: '1'});
         await within(page.open(`${server.url}?${query}`), 'the page opened with no server');
         assert.equal(await page.evaluate("document.getElementById('width').value"), '400');
         const made = await within(page.evaluate(makeExpression(settings)), 'make() with no server');
         assert.deepEqual(made.map((f) => [numbered(f.name), f.sha256]), mazegenFiles(settings));
         // The press checks the form in the worker before its run starts, so
         // make()'s "作成しました。" and download still stand for a moment:
         // the press's own result is the one with the zip.
         await page.evaluate("document.getElementById('create').click()");
         await page.until(`${shown('status')} === '作成しました。' &&
                           document.getElementById('download').textContent === 'ダウンロード (ZIP)'`);
         assert.equal(await page.evaluate("document.getElementById('gallery').children.length"), 3);
         assert.deepEqual(page.blocked, []);

         // A new version served: the next opening finds it, it fills its own
         // cache, takes over the untouched page, which opens again in it;
         // the old cache goes.
         const sw = readFileSync(join(site, 'sw.js'), 'utf8');
         const oldCache = /const CacheName = '([^']*)'/.exec(sw)[1];
         writeFileSync(join(site, 'sw.js'), sw.replace(oldCache, 'mazemaker-next'));
         const html = readFileSync(join(site, 'index.html'), 'utf8');
         writeFileSync(join(site, 'index.html'), html.replace(/content="mazemaker [^"]*"/, 'content="mazemaker next"'));
         server = await serve(site, {port: server.port});
         await within(page.open(server.url), 'the page opened again');
         await eventually(page, "document.querySelector('meta[name=generator]')?.content === 'mazemaker next' && " +
                                "document.body.dataset.ready === 'true'");
         assert.deepEqual(await page.evaluate('caches.keys()'), ['mazemaker-next']);
         assert.deepEqual(page.consoleErrors, []);
       });
});

describe('the zip', () => {
  let server;
  before(async () => {
    server = await serve(siteDir);
  });
  after(() => server?.close());

  test('its entries are mazegen\'s files, the large ones deflated on workers, more of them than workers', {timeout: 90000},
       async () => {
         const page = await session.browser.newPage();
         // Ten mazes and their answers, each a few megabytes, and the small
         // table of measures.
         const settings = {width: 500, height: 400, count: 10, seed: '31', format: 'wmf', answer: true, stats: true};
         await page.open(`${server.url}?${new URLSearchParams({...settings, answer: '1', stats: '1'})}`);
         const zip = await pressAndDownload(page);
         assert.match(basename(zip), /^\d{14}\.zip$/);
         assert.deepEqual(zipEntries(zip), mazegenFiles(settings));
         assert.deepEqual(page.consoleErrors, []);
       });

  test('Cancel while the workers deflate frees the page at once, and the next run makes mazegen\'s files',
       {timeout: 90000}, async () => {
         const page = await session.browser.newPage();
         await page.open(`${server.url}?width=1000&height=1000&count=30&seed=4&format=wmf`);
         await page.evaluate("document.getElementById('create').click()");
         // The run is over and the first entries are in the archive: the
         // rest are on the workers or waiting for one.
         await page.until(`/^作成中… ([1-9]|1\\d) \\/ 30$/.test(${shown('status')})`, 60000);
         await page.evaluate("document.getElementById('cancel').click()");
         assert.equal(await page.evaluate(shown('status')), '中止しました。');
         assert.equal(await page.evaluate("document.getElementById('create').disabled"), false);
         const settings = {width: 600, height: 500, count: 2, seed: '5', format: 'svg'};
         await page.evaluate(`for (const [id, value] of ${JSON.stringify(Object.entries(settings))})
                                document.getElementById(id).value = value;`);
         assert.deepEqual(zipEntries(await pressAndDownload(page)), mazegenFiles(settings));
       });
});

describe('the single file', () => {
  test('opened from a file path it has no service worker, asks for nothing, and zips on workers', {timeout: 60000},
       async () => {
         const page = await session.browser.newPage({serviceWorker: true});
         await page.open(`file://${singleFile}?width=500&height=400&count=3&seed=8&format=wmf`);
         assert.equal(await page.evaluate("document.querySelector('link[rel=manifest], script[src=\"offline.js\"]')"), null);
         assert.equal(await page.evaluate('navigator.serviceWorker?.controller ?? null'), null);
         const zip = await pressAndDownload(page);
         assert.deepEqual(zipEntries(zip), mazegenFiles({width: 500, height: 400, count: 3, seed: 8}));
         assert.deepEqual(page.requests.filter((url) => !/^(file|blob|data):/.test(url)), []);
         assert.deepEqual(page.consoleErrors, []);
       });
});
