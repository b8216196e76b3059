// Assembles the page in its two forms from web/page, the vendored fflate and
// the two builds of the module:
//   site/            index.html, page.css, drawing.js, play.js, page.js, worker.js, fflate.js,
//                    mazemaker.js and mazemaker.wasm, for serving over http;
//   mazemaker.html   all of it in one file, the module's WebAssembly inlined,
//                    the worker's script carried as text, for opening from a file.
// Usage: node assemble.mjs SOURCE_DIR BUILD_DIR VERSION
import {createHash} from 'node:crypto';
import {copyFileSync, mkdirSync, readFileSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';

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
// own files; wasm-unsafe-eval lets the worker compile the module.
function policy(scripts, styles, workers) {
  return [
    "default-src 'none'",
    `script-src ${scripts} 'wasm-unsafe-eval'`,
    `worker-src ${workers}`,
    "connect-src 'self'",
    `style-src ${styles}`,
    "img-src 'self' blob:",
    "base-uri 'none'",
    "form-action 'none'",
  ].join('; ');
}
// The empty style element that the page fills with its @page rule.
const emptyStyle = hash('');

const site = join(build, 'site');
mkdirSync(site, {recursive: true});
writeFileSync(join(site, 'index.html'),
              template.replace('@CSP@', policy("'self'", `'self' ${emptyStyle}`, "'self'")).replace('<!--WORKER-->\n', ''));
for (const name of ['page.css', 'drawing.js', 'play.js', 'worker.js']) copyFileSync(join(page, name), join(site, name));
writeFileSync(join(site, 'page.js'), pageScript);
copyFileSync(fflate, join(site, 'fflate.js'));
for (const name of ['mazemaker.js', 'mazemaker.wasm']) copyFileSync(join(build, 'module', name), join(site, name));

// A script element ends at the first "</script": none may hide in what it carries.
function inline(text, what) {
  if (/<\/script/i.test(text)) throw new Error(`${what} holds "</script"`);
  return text;
}
const css = read(join(page, 'page.css'));
const drawing = inline(read(join(page, 'drawing.js')), 'drawing.js');
const play = inline(read(join(page, 'play.js')), 'play.js');
const script = inline(pageScript, 'page.js');
const workerText = inline([read(fflate), read(join(build, 'single', 'mazemaker.js')), read(join(page, 'worker.js'))]
                            .join('\n;\n'),
                          'the worker');
const single = template
  .replace('@CSP@', policy(`${hash(drawing)} ${hash(play)} ${hash(script)}`, `${hash(css)} ${emptyStyle}`, 'blob:'))
  .replace('<link rel="stylesheet" href="page.css">', () => `<style>${css}</style>`)
  .replace('<!--WORKER-->', () => `<script type="text/plain" id="worker-source">${workerText}</script>`)
  .replace('<script src="drawing.js"></script>', () => `<script>${drawing}</script>`)
  .replace('<script src="play.js"></script>', () => `<script>${play}</script>`)
  .replace('<script src="page.js"></script>', () => `<script>${script}</script>`);
writeFileSync(join(build, 'mazemaker.html'), single);
