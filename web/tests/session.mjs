// What every file of the page's tests sets up: one browser, the page's
// files served, and temporary folders removed when the file's tests end.
import {spawnSync} from 'node:child_process';
import {rmSync} from 'node:fs';
import {after, before} from 'node:test';

import {Browser, serve, siteDir, temporaryFolder} from './browser.mjs';

// The file's browser and server, there from its first test on; a browser
// that never answers fails the file in half a minute. serving: false for a
// file that serves the page itself, test by test; opening: true for one
// page opened there that the file's tests share.
export function useBrowser({serving = true, opening = false} = {}) {
  const folders = [];
  const session = {
    browser: undefined,
    server: undefined,
    page: undefined,
    // A new empty folder, removed after the file's tests.
    folder(prefix) {
      const path = temporaryFolder(prefix);
      folders.push(path);
      return path;
    },
    // Downloads saved in the folder, their progress told to the browser's
    // listeners.
    allowDownloads(path) {
      return session.browser.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: path,
                                                                  eventsEnabled: true});
    },
  };
  before(async () => {
    if (serving) session.server = await serve(siteDir);
    session.browser = await Browser.launch();
    if (opening) {
      session.page = await session.browser.newPage();
      await session.page.open(session.server.url);
    }
  }, {timeout: 30000});
  after(async () => {
    await session.browser?.close();
    await session.server?.close();
    for (const path of folders) rmSync(path, {recursive: true, force: true});
  });
  return session;
}

// A tool's output, in latin1 so that any bytes come through; it failing
// fails the test.
export function tool(command, args) {
  const run = spawnSync(command, args, {encoding: 'latin1', maxBuffer: 1 << 28});
  if (run.status !== 0) throw new Error(`${command} ${args.join(' ')}: ${run.stderr}`);
  return run.stdout;
}
