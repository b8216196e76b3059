// The page's speed and size: in headless Chromium, the module's run to WMF
// bytes in a worker (50 mazes of 100 × 100, one of 1000 × 1000) against the
// same run built natively (web_run_native), and the page's whole download
// gzipped. Prints the rows of docs/benchmarks.md.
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

const folder = temporaryFolder('maze-web-bench-');
for (const name of ['mazemaker.js', 'mazemaker.wasm']) copyFileSync(join(siteDir, name), join(folder, name));
writeFileSync(join(folder, 'bench_worker.js'), benchWorker);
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
                `${ratio.toFixed(2)}× time | ≤ 2.5× | ${ratio <= 2.5 ? 'yes' : '**no**'} |`);
  }
} finally {
  await browser.close();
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
