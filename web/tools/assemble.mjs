// Assembles the page in its two forms from web/page, the vendored fflate and
// the two builds of the module:
//   site/            index.html, page.css, drawing.js, play.js, page.js, worker.js, archive.js,
//                    fflate.js, mazemaker.js and mazemaker.wasm, for serving over http,
//                    with what makes it an installable app that opens offline: its
//                    manifest, icons from the window's icon, offline.js and the
//                    service worker sw.js that keeps every file of the build;
//   mazemaker.html   all of it in one file, the module's WebAssembly inlined,
//                    the worker's script carried as text, for opening from a file.
// Usage: node assemble.mjs SOURCE_DIR BUILD_DIR VERSION
import {createHash} from 'node:crypto';
import {copyFileSync, mkdirSync, readFileSync, readdirSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';

import {iconPng, readXpm} from './icon.mjs';

const [source, build, version] = process.argv.slice(2);
const read = (path) => readFileSync(path, 'utf8');

// mazegen's English catalogue, by the Japanese texts as written: the page
// shows the core's messages through it.
function catalogue(po) {
  const entries = {};
  const unquote = (line) => JSON.parse(line.slice(line.indexOf('"')));
  let id = null;
  let text = null;
  let into = null;
  const flush = () => {
    if (id && text) entries[id] = text;
    id = text = into = null;
  };
  for (const line of po.split('\n')) {
    if (line.startsWith('msgid ')) {
      flush();
      id = unquote(line);
      into = 'id';
    } else if (line.startsWith('msgstr ')) {
      text = unquote(line);
      into = 'text';
    } else if (line.startsWith('"')) {
      if (into === 'id') id += unquote(line);
      else if (into === 'text') text += unquote(line);
    }
  }
  flush();
  return entries;
}
const translations = JSON.stringify(catalogue(read(join(source, '..', 'cli', 'po', 'en.po'))));
const pageScript = read(join(source, 'page', 'page.js')).replace('/*@CORE_TRANSLATIONS@*/{}', () => translations);
const page = join(source, 'page');
const fflate = join(source, 'vendor', 'fflate', 'fflate.js');
const template = read(join(page, 'index.html')).replaceAll('@VERSION@', version);
const hash = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;

// Nothing leaves the page: every kind of request is refused but the page's
// own files; wasm-unsafe-eval lets the worker compile the module. The
// served page also reads its manifest.
function policy(scripts, styles, workers, extra = []) {
  return [
    "default-src 'none'",
    `script-src ${scripts} 'wasm-unsafe-eval'`,
    `worker-src ${workers}`,
    "connect-src 'self'",
    `style-src ${styles}`,
    "img-src 'self' blob:",
    ...extra,
    "base-uri 'none'",
    "form-action 'none'",
  ].join('; ');
}
// The empty style element that the page fills with its @page rule.
const emptyStyle = hash('');

const site = join(build, 'site');
mkdirSync(site, {recursive: true});
const served = ['<link rel="manifest" href="manifest.webmanifest">', '<link rel="icon" href="icon-192.png">',
                '<link rel="apple-touch-icon" href="icon-192.png">', '<script src="offline.js"></script>'].join('\n');
writeFileSync(join(site, 'index.html'),
              template.replace('@CSP@', policy("'self'", `'self' ${emptyStyle}`, "'self'", ["manifest-src 'self'"]))
                .replace('<!--SERVED-->', () => served).replace('<!--WORKER-->\n', ''));
for (const name of ['page.css', 'drawing.js', 'play.js', 'worker.js', 'archive.js', 'offline.js'])
  copyFileSync(join(page, name), join(site, name));
writeFileSync(join(site, 'page.js'), pageScript);
copyFileSync(fflate, join(site, 'fflate.js'));
for (const name of ['mazemaker.js', 'mazemaker.wasm']) copyFileSync(join(build, 'module', name), join(site, name));

// The app's icons, from the window's: its 32-pixel image in whole pixels.
const icon = readXpm(join(source, '..', 'ui', 'rules', 'mainicon_xpm.h'));
const iconSizes = [192, 512];
for (const size of iconSizes) writeFileSync(join(site, `icon-${size}.png`), iconPng(icon, size));
const manifest = {
  name: '迷路メーカー',
  short_name: '迷路メーカー',
  description: '印刷できる迷路と、その解答を作ります。',
  lang: 'ja',
  start_url: './',
  scope: './',
  display: 'standalone',
  background_color: '#f4f4f2',
  theme_color: '#f4f4f2',
  icons: iconSizes.map((size) => ({src: `icon-${size}.png`, sizes: `${size}x${size}`, type: 'image/png'})),
};
writeFileSync(join(site, 'manifest.webmanifest'), JSON.stringify(manifest, null, 2) + '\n');

// The service worker keeps every other file of the site, in a cache named by
// the version and the files' contents: any change of the build names a new one.
const siteFiles = readdirSync(site).filter((name) => name !== 'sw.js').sort();
const contents = createHash('sha256');
for (const name of siteFiles) contents.update(name).update(readFileSync(join(site, name)));
const cacheName = `mazemaker-${version}-${contents.digest('hex').slice(0, 16)}`;
writeFileSync(join(site, 'sw.js'), read(join(page, 'sw.js')).replace('@CACHE@', cacheName)
  .replace('/*@FILES@*/[]', () => JSON.stringify(siteFiles)));

// A script element ends at the first "</script": none may hide in what it carries.
function inline(text, what) {
  if (/<\/script/i.test(text)) throw new Error(`${what} holds "</script"`);
  return text;
}
const css = read(join(page, 'page.css'));
const drawing = inline(read(join(page, 'drawing.js')), 'drawing.js');
const play = inline(read(join(page, 'play.js')), 'play.js');
const script = inline(pageScript, 'page.js');
// The zip's deflating workers start from fflate's text, which has no address here.
const workerText = inline([read(fflate), `self.fflateSource = ${JSON.stringify(read(fflate))};`, read(join(page, 'archive.js')),
                           read(join(build, 'single', 'mazemaker.js')), read(join(page, 'worker.js'))]
                            .join('\n;\n'),
                          'the worker');
const single = template
  .replace('<!--SERVED-->\n', '')
  .replace('@CSP@', policy(`${hash(drawing)} ${hash(play)} ${hash(script)}`, `${hash(css)} ${emptyStyle}`, 'blob:'))
  .replace('<link rel="stylesheet" href="page.css">', () => `<style>${css}</style>`)
  .replace('<!--WORKER-->', () => `<script type="text/plain" id="worker-source">${workerText}</script>`)
  .replace('<script src="drawing.js"></script>', () => `<script>${drawing}</script>`)
  .replace('<script src="play.js"></script>', () => `<script>${play}</script>`)
  .replace('<script src="page.js"></script>', () => `<script>${script}</script>`);
writeFileSync(join(build, 'mazemaker.html'), single);
