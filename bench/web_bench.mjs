// The page's speed and size: in headless Chromium, the module's run to WMF
// bytes in a worker (50 mazes of 100 × 100, one of 1000 × 1000) against the
// same run built natively (web_run_native); the zip of a large run on four
// cores, its entries deflated on the archive's workers against one thread;
// and the page's whole download gzipped. Prints the rows of docs/benchmarks.md.
// Usage: node bench/web_bench.mjs [repetitions]   (after the web and release builds)
import {spawnSync} from 'node:child_process';
import {copyFileSync, readFileSync, readdirSync, rmSync, writeFileSync} from 'node:fs';
import {join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import {gzipSync} from 'node:zlib';

import {Browser, serve, siteDir, singleFile, temporaryFolder} from '../web/tests/browser.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const native = process.env.WEB_RUN_NATIVE ?? resolve(here, '../build/release/bench/web_run_native');
const repetitions = Number(process.argv[2] ?? 15);
const cases = [{count: 50, side: 100}, {count: 1, side: 1000}];

// The zip's case: the run of the page's benchmark of its download, timed
// from the run's start to the archive's Blob, on four cores.
const zipCase = {count: 50, side: 1000, repetitions: 3, cpus: '0-3'};

// A worker of the benchmark's own that loads the page's module and times
// its run, each file's bytes touched but not copied.
const benchWorker = `
importScripts('mazemaker.js');
onmessage = async ({data}) => {
  const module = await MazeMakerModule();
  const times = [];
  let bytes = 0;
  for (let i = 0; i < data.repetitions; i++) {
    const settings = {width: data.side, height: data.side, count: data.count, color: '000000', answerColor: 'ff0000',
                      wallWidth: 1, answer: false, format: 'wmf', seed: String(i + 1),
                      moment: {year: 2026, month: 12, day: 18, hour: 12, minute: 0, second: 0}};
    const start = performance.now();
    module.run(settings, (file) => { bytes += file.bytes.length; });
    times.push(performance.now() - start);
  }
  times.sort((a, b) => a - b);
  postMessage({medianMs: times[Math.floor(data.repetitions / 2)], bytes});
};`;

// A worker that times the run to a zip as the page's worker makes it (the
// files copied out of the module's memory, the archive gathered into
// Blobs): with the archive's deflating workers, or all in this one thread
// with fflate's streaming zip, as the page did before.
const zipWorker = `
importScripts('fflate.js', 'archive.js', 'mazemaker.js');
onmessage = async ({data}) => {
  const module = await MazeMakerModule();
  const times = [];
  let size = 0;
  for (let i = 0; i < data.repetitions; i++) {
    const settings = {width: data.side, height: data.side, count: data.count, format: 'wmf', seed: String(i + 1),
                      moment: {year: 2026, month: 12, day: 18, hour: 12, minute: 0, second: 0}};
    const start = performance.now();
    let archive;
    if (data.workers) {
      const zip = new RunArchive({workers: data.workers});
      module.run(settings, (file) => zip.add(file.name, file.bytes.slice()));
      archive = await zip.finish();
    } else {
      const parts = [];
      const zip = new fflate.Zip((error, chunk) => { if (error) throw error; parts.push(new Blob([chunk])); });
      module.run(settings, (file) => {
        const entry = new fflate.ZipDeflate(file.name, {level: 1});
        zip.add(entry);
        entry.push(file.bytes.slice(), true);
      });
      zip.end();
      archive = new Blob(parts);
    }
    times.push(performance.now() - start);
    size = archive.size;
  }
  times.sort((a, b) => a - b);
  postMessage({medianMs: times[Math.floor(data.repetitions / 2)], size, cores: navigator.hardwareConcurrency});
};`;

const folder = temporaryFolder('maze-web-bench-');
for (const name of ['mazemaker.js', 'mazemaker.wasm', 'fflate.js', 'archive.js'])
  copyFileSync(join(siteDir, name), join(folder, name));
writeFileSync(join(folder, 'bench_worker.js'), benchWorker);
writeFileSync(join(folder, 'zip_worker.js'), zipWorker);
writeFileSync(join(folder, 'index.html'), '<!doctype html><title>bench</title>');
const server = await serve(folder);
const browser = await Browser.launch();
try {
  const page = await browser.newPage();
  await page.open(server.url);
  const version = (await browser.send('Browser.getVersion')).product;
  console.log(`${version}; ${repetitions} repetitions, medians`);
  console.log('| Run to WMF bytes in memory | Chromium (WebAssembly) | native | Ratio | Target | Met |');
  console.log('|---|---|---|---|---|---|');
  for (const {count, side} of cases) {
    const web = await page.evaluate(`new Promise((resolve) => {
      const worker = new Worker('bench_worker.js');
      worker.onmessage = (event) => { resolve(event.data); worker.terminate(); };
      worker.postMessage({count: ${count}, side: ${side}, repetitions: ${repetitions}});
    })`);
    const run = spawnSync(native, [String(count), String(side), String(repetitions)], {encoding: 'utf8'});
    if (run.status !== 0) throw new Error(`${native}: ${run.stderr}`);
    const nat = JSON.parse(run.stdout);
    if (nat.bytes !== web.bytes) throw new Error(`the runs made ${web.bytes} and ${nat.bytes} bytes`);
    const ratio = web.medianMs / nat.medianMs;
    console.log(`| ${count} × ${side} × ${side} | ${web.medianMs.toFixed(2)} ms | ${nat.medianMs.toFixed(2)} ms | ` +
                `${ratio.toFixed(2)}× time | ≤ 1.5× | ${ratio <= 1.5 ? 'yes' : '**no**'} |`);
  }
} finally {
  await browser.close();
}

// The zip on four cores: the browser and its workers bound to them.
const bound = await Browser.launch({cpus: zipCase.cpus});
try {
  const page = await bound.newPage();
  await page.open(server.url);
  const {count, side, repetitions: times} = zipCase;
  const timeZip = (workers) => page.evaluate(`new Promise((resolve) => {
    const worker = new Worker('zip_worker.js');
    worker.onmessage = (event) => { resolve(event.data); worker.terminate(); };
    worker.postMessage({count: ${count}, side: ${side}, repetitions: ${times}, workers: ${workers}});
  })`);
  const alone = await timeZip(0);
  const shared = await timeZip(4);
  const ratio = shared.medianMs / alone.medianMs;
  const mb = (n) => `${(n / 2 ** 20).toFixed(1)} MB`;
  console.log('');
  console.log(`The run to a zip of WMF files (${mb(alone.size)} in one thread, ${mb(shared.size)} on the workers, ` +
              `which deflate each file whole), cores ${zipCase.cpus} (the browser sees ${alone.cores}); ` +
              `${times} repetitions, medians`);
  console.log('| Run to a zip | one thread (as before) | 4 workers | Ratio | Target | Met |');
  console.log('|---|---|---|---|---|---|');
  console.log(`| ${count} × ${side} × ${side} | ${(alone.medianMs / 1000).toFixed(1)} s | ` +
              `${(shared.medianMs / 1000).toFixed(1)} s | ${ratio.toFixed(2)}× time | ≤ 0.33× | ` +
              `${ratio <= 1 / 3 ? 'yes' : '**no**'} |`);
} finally {
  await bound.close();
  await server.close();
  rmSync(folder, {recursive: true, force: true});
}

// What a browser fetches for the served page, each file gzipped (-9) alone,
// and the single file.
const gz = (path) => gzipSync(readFileSync(path), {level: 9}).length;
const files = readdirSync(siteDir).sort();
const served = files.reduce((sum, name) => sum + gz(join(siteDir, name)), 0);
const kb = (n) => `${(n / 1024).toFixed(1)} KB`;
console.log('');
console.log('| Download, gzipped | Size | Target | Met |');
console.log('|---|---|---|---|');
console.log(`| the served page, ${files.length} files (${files.join(', ')}) | ${kb(served)} | ≤ 300 KB | ${served <= 300 * 1024 ? 'yes' : '**no**'} |`);
const single = gz(singleFile);
console.log(`| mazemaker.html, the single file | ${kb(single)} | ≤ 300 KB | ${single <= 300 * 1024 ? 'yes' : '**no**'} |`);
