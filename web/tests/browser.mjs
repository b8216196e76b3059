// Headless Chromium driven over the DevTools protocol through a pipe, a
// static server for the page's files, and the helpers the page's tests share.
import {spawn, spawnSync} from 'node:child_process';
import {createHash} from 'node:crypto';
import {mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync} from 'node:fs';
import {createServer} from 'node:http';
import {tmpdir} from 'node:os';
import {extname, join, normalize, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';

const here = fileURLToPath(new URL('.', import.meta.url));
export const buildDir = process.env.MAZE_WEB_BUILD ?? resolve(here, '../../build/web/web');
export const mazegen = process.env.MAZEGEN ?? resolve(here, '../../build/release/cli/mazegen');
export const siteDir = join(buildDir, 'site');
export const singleFile = process.env.MAZE_WEB_SINGLE ?? join(buildDir, 'mazemaker.html');

export function temporaryFolder(prefix) {
  return mkdtempSync(join(tmpdir(), prefix));
}

export function sha256(bytes) {
  return createHash('sha256').update(bytes).digest('hex');
}

// ---------------------------------------------------------------- the browser

// One browser with its own empty profile, spoken to over fds 3 and 4.
export class Browser {
  // cpus ('0-3') binds the browser and its workers to those cores.
  static async launch({language = 'ja', cpus = null} = {}) {
    const profile = temporaryFolder('maze-web-profile-');
    const args = [
      '--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--disable-default-apps', '--remote-debugging-pipe',
      `--user-data-dir=${profile}`, `--lang=${language}`, `--accept-lang=${language}`, '--window-size=1200,1000',
    ];
    // Chromium's sandbox refuses to start as root, as CI runs.
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    const [command, commandArgs] = cpus ? ['taskset', ['-c', cpus, 'chromium', ...args]] : ['chromium', args];
    const child = spawn(command, commandArgs, {stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'],
                                           env: {...process.env, LANGUAGE: language, LANG: 'C.UTF-8'}});
    child.stderr.resume();
    const browser = new Browser(child, profile);
    await browser.send('Target.setDiscoverTargets', {discover: true});
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = new Set();
    this.writer = child.stdio[3];
    let buffer = Buffer.alloc(0);
    child.stdio[4].on('data', (chunk) => {
      buffer = Buffer.concat([buffer, chunk]);
      for (let end; (end = buffer.indexOf(0)) >= 0;) {
        const message = JSON.parse(buffer.subarray(0, end).toString('utf8'));
        buffer = buffer.subarray(end + 1);
        this.dispatch(message);
      }
    });
    this.exited = new Promise((done) => child.on('exit', done));
  }

  dispatch(message) {
    if (message.id !== undefined) {
      const waiter = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (!waiter) return;
      if (message.error) waiter.reject(new Error(`${waiter.method}: ${message.error.message}`));
      else waiter.resolve(message.result);
      return;
    }
    for (const listener of this.listeners) listener(message);
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = {id, method, params};
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolvePromise, reject) => {
      this.pending.set(id, {resolve: resolvePromise, reject, method});
      this.writer.write(JSON.stringify(message) + '\0');
    });
  }

  // A new tab with its session, the page's domains on. Its requests go to
  // the network past the page's service worker, as on a first visit, unless
  // serviceWorker is true.
  async newPage({serviceWorker = false} = {}) {
    const {targetId} = await this.send('Target.createTarget', {url: 'about:blank'});
    const {sessionId} = await this.send('Target.attachToTarget', {targetId, flatten: true});
    const page = new Page(this, sessionId);
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    await page.send('Network.enable');
    if (!serviceWorker) await page.send('Network.setBypassServiceWorker', {bypass: true});
    return page;
  }

  async close() {
    this.send('Browser.close').catch(() => {});
    const timer = setTimeout(() => this.child.kill('SIGKILL'), 5000);
    await this.exited;
    clearTimeout(timer);
    rmSync(this.profile, {recursive: true, force: true});
  }
}

export class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.requests = [];
    this.blocked = [];  // the addresses of requests refused by the page's policy
    this.consoleErrors = [];
    const urls = new Map();
    browser.listeners.add((message) => {
      if (message.sessionId !== this.sessionId) return;
      if (message.method === 'Network.requestWillBeSent') {
        this.requests.push(message.params.request.url);
        urls.set(message.params.requestId, message.params.request.url);
      }
      if (message.method === 'Network.loadingFailed' && message.params.blockedReason === 'csp')
        this.blocked.push(urls.get(message.params.requestId));
      if (message.method === 'Runtime.exceptionThrown') this.consoleErrors.push(message.params.exceptionDetails);
    });
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  // Resolves with the first event of that name that passes the test.
  waitFor(method, test = () => true) {
    return new Promise((resolvePromise) => {
      const listener = (message) => {
        if (message.sessionId === this.sessionId && message.method === method && test(message.params)) {
          this.browser.listeners.delete(listener);
          resolvePromise(message.params);
        }
      };
      this.browser.listeners.add(listener);
    });
  }

  // Opens the page and waits until its form is built from the module's
  // description (a page of another kind, once it has loaded).
  async open(url) {
    const loaded = this.waitFor('Page.loadEventFired');
    await this.send('Page.navigate', {url});
    await loaded;
    await this.until("!document.getElementById('settings') || document.body.dataset.ready === 'true'");
  }

  // The value of an expression in the page, promises awaited; an exception
  // in the page becomes one here with its message.
  async evaluate(expression) {
    const result = await this.send('Runtime.evaluate', {expression, awaitPromise: true, returnByValue: true});
    if (result.exceptionDetails) {
      const details = result.exceptionDetails;
      throw new Error(details.exception?.description ?? details.text);
    }
    return result.result.value;
  }

  // Waits until the expression is true, polling; fails after the limit.
  async until(expression, limitMs = 20000) {
    const end = Date.now() + limitMs;
    for (;;) {
      if (await this.evaluate(expression)) return;
      if (Date.now() > end) throw new Error(`not true within ${limitMs} ms: ${expression}`);
      await new Promise((r) => setTimeout(r, 50));
    }
  }

  // Keys as a user types them.
  async press(key, {shift = false} = {}) {
    const named = {
      Tab: {code: 'Tab', keyCode: 9}, Enter: {code: 'Enter', keyCode: 13, text: '\r'},
      Space: {code: 'Space', keyCode: 32, text: ' ', key: ' '}, Backspace: {code: 'Backspace', keyCode: 8},
      ArrowDown: {code: 'ArrowDown', keyCode: 40}, ArrowUp: {code: 'ArrowUp', keyCode: 38},
    }[key];
    const modifiers = shift ? 8 : 0;
    const base = {key: named.key ?? key, code: named.code, windowsVirtualKeyCode: named.keyCode, modifiers};
    await this.send('Input.dispatchKeyEvent', {type: named.text ? 'keyDown' : 'rawKeyDown', ...base, text: named.text});
    await this.send('Input.dispatchKeyEvent', {type: 'keyUp', ...base});
  }

  async type(text) {
    await this.send('Input.insertText', {text});
  }

  // The viewport, or with whole = true the page's full length.
  async screenshot(path, {whole = false} = {}) {
    const {data} = await this.send('Page.captureScreenshot', {format: 'png', captureBeyondViewport: whole});
    writeFileSync(path, Buffer.from(data, 'base64'));
  }
}

// The files MazeMaker.make resolves to, each {name, sha256, size}, hashed in
// the page so that large files need not cross the pipe.
export function makeExpression(settings) {
  return `MazeMaker.make(${JSON.stringify(settings)}).then(async (files) => Promise.all(files.map(async (f) => ({
    name: f.name, size: f.bytes.length,
    sha256: [...new Uint8Array(await crypto.subtle.digest('SHA-256', f.bytes))]
      .map((b) => b.toString(16).padStart(2, '0')).join('')}))))`;
}

// The same files' bytes, for small runs.
export function makeBytesExpression(settings) {
  return `MazeMaker.make(${JSON.stringify(settings)}).then((files) => files.map((f) => ({
    name: f.name, base64: btoa(Array.from(f.bytes, (b) => String.fromCharCode(b)).join(''))})))`;
}

// ---------------------------------------------------------------- mazegen

// mazegen's files for the same settings, in a fresh folder: [{name, bytes}]
// in name order, names without their time stamp.
export function runMazegen(settings, folder) {
  const args = ['--output', folder];
  // The page's settings are mazegen's options in camelCase; color and the
  // flags as they are.
  const flags = ['answer', 'marks', 'landscape', 'nameLine', 'stats'];
  const option = (name) => '--' + name.replace(/[A-Z]/g, (c) => '-' + c.toLowerCase());
  for (const [name, value] of Object.entries(settings)) {
    if (flags.includes(name)) {
      if (value) args.push(option(name));
    } else if (value !== '' && value !== undefined) {
      args.push(option(name), String(value));
    }
  }
  const run = spawnSync(mazegen, args, {encoding: 'utf8'});
  if (run.status !== 0) throw new Error(`mazegen ${args.join(' ')}: ${run.stderr}`);
  return listFiles(folder);
}

export function listFiles(folder) {
  return readdirSync(folder).sort().map((name) => ({name, bytes: readFileSync(join(folder, name))}));
}

// A file name without its 14-digit time stamp: "_01.wmf".
export function numbered(name) {
  return name.replace(/^\d{14}/, '');
}

// ---------------------------------------------------------------- static server

const types = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
               '.wasm': 'application/wasm', '.png': 'image/png', '.webmanifest': 'application/manifest+json'};

// Serves the folder on 127.0.0.1 at a free port, or at that port; resolves
// to {url, port, close}.
export function serve(folder, {port: wanted = 0} = {}) {
  const server = createServer((request, response) => {
    const path = normalize(join(folder, decodeURIComponent(new URL(request.url, 'http://x').pathname)));
    let file = path.endsWith('/') ? join(path, 'index.html') : path;
    try {
      if (!file.startsWith(folder) || !statSync(file).isFile()) throw new Error('no file');
    } catch {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': types[extname(file)] ?? 'application/octet-stream'});
    response.end(readFileSync(file));
  });
  return new Promise((resolvePromise) => {
    server.listen(wanted, '127.0.0.1', () => {
      const {port} = server.address();
      const close = () => {
        server.closeAllConnections();
        return new Promise((r) => server.close(r));
      };
      resolvePromise({url: `http://127.0.0.1:${port}/`, port, close});
    });
  });
}
