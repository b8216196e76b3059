// The play view: a maze walked by keys, by a finger on a phone and by the
// mouse, each along the answer of the maze's JSON (mazegen's), to the
// finish told in the status; bumps into walls not counted; a printed code
// opened to play. Screenshots go to MAZE_WEB_SCREENS to be looked at.
import assert from 'node:assert/strict';
import {mkdirSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {describe, test} from 'node:test';

import {runMazegen, temporaryFolder} from './browser.mjs';
import {useBrowser} from './session.mjs';

const screens = process.env.MAZE_WEB_SCREENS ?? join(tmpdir(), 'maze-web-screens');
mkdirSync(screens, {recursive: true});

const session = useBrowser();

const Keys = {
  ArrowUp: {code: 'ArrowUp', keyCode: 38}, ArrowDown: {code: 'ArrowDown', keyCode: 40},
  ArrowLeft: {code: 'ArrowLeft', keyCode: 37}, ArrowRight: {code: 'ArrowRight', keyCode: 39},
  w: {code: 'KeyW', keyCode: 87, text: 'w'}, a: {code: 'KeyA', keyCode: 65, text: 'a'},
  s: {code: 'KeyS', keyCode: 83, text: 's'}, d: {code: 'KeyD', keyCode: 68, text: 'd'},
  q: {code: 'KeyQ', keyCode: 81, text: 'q'}, e: {code: 'KeyE', keyCode: 69, text: 'e'},
};

async function press(page, key) {
  const k = Keys[key];
  const base = {key, code: k.code, windowsVirtualKeyCode: k.keyCode};
  await page.send('Input.dispatchKeyEvent', {type: k.text ? 'keyDown' : 'rawKeyDown', ...base, text: k.text});
  await page.send('Input.dispatchKeyEvent', {type: 'keyUp', ...base});
}

// The key that goes from one cell's centre to a neighbour's: arrows and
// W A S D in turn.
function keyBetween(graph, from, to, k) {
  const [x0, y0] = graph.cells[from];
  const [x1, y1] = graph.cells[to];
  const way = x1 > x0 ? 'right' : x1 < x0 ? 'left' : y1 > y0 ? 'down' : 'up';
  return k % 2 ? {right: 'd', left: 'a', down: 's', up: 'w'}[way]
               : {right: 'ArrowRight', left: 'ArrowLeft', down: 'ArrowDown', up: 'ArrowUp'}[way];
}

// On hexagons: the side a neighbour lies across by its angle, from the
// upper left clockwise, Q W E D S A; left and right by the arrows in turn.
function hexKeyBetween(graph, from, to, k) {
  const [x0, y0] = graph.cells[from];
  const [x1, y1] = graph.cells[to];
  const side = Math.round(((Math.atan2(y1 - y0, x1 - x0) * 180 / Math.PI) + 360 + 120) % 360 / 60) % 6;
  const key = ['q', 'w', 'e', 'd', 's', 'a'][side];
  if (k % 2 && key === 'e') return 'ArrowRight';
  if (k % 2 && key === 'a') return 'ArrowLeft';
  return key;
}

// How many of the play canvas's pixels are dark: the walls drawn.
const darkPixels = `(() => {
  const c = document.getElementById('play-canvas');
  const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  let n = 0;
  for (let i = 0; i < d.length; i += 4) if (d[i] < 80 && d[i + 1] < 80 && d[i + 2] < 80) n++;
  return n;
})()`;

const status = "document.getElementById('play-status').textContent";

// The maze of MazeMaker.make as JSON, and the play view opened on it.
async function playMade(page, settings) {
  const text = await page.evaluate(`MazeMaker.make(${JSON.stringify({...settings, format: 'json', answer: true})})
    .then((files) => new TextDecoder().decode(files[0].bytes))`);
  await page.evaluate("document.getElementById('play-maze').click()");
  await page.until("!document.getElementById('play').hidden && document.activeElement?.id === 'play-area'");
  return JSON.parse(text);
}

// A point of the picture on the screen: the canvas is the whole picture,
// scaled alike both ways.
async function toScreen(page, graph) {
  const r = await page.evaluate(`(() => { const r = document.getElementById('play-canvas').getBoundingClientRect();
    return {left: r.left, top: r.top, width: r.width, height: r.height}; })()`);
  const scale = r.width / graph.picture[0];
  return {rect: r, scale, at: (i) => ({x: r.left + graph.cells[i][0] * scale, y: r.top + graph.cells[i][1] * scale})};
}

describe('playing a maze', () => {
  test('keys: walls do not move and are not counted; the answer from the JSON finishes it', {timeout: 60000},
       async () => {
    const page = await session.browser.newPage();
    await page.open(session.server.url);
    const graph = await playMade(page, {width: 14, height: 11, seed: '31'});
    assert.equal(await page.evaluate(status), 'スタート。出口をめざしましょう。');
    // The entrance is the top left cell: up and left are the outline.
    for (const key of ['ArrowUp', 'ArrowLeft', 'w']) await press(page, key);
    // And into a wall of its own, where it has one.
    const entrance = graph.entrance;
    const open = new Set(graph.passages.filter((p) => p.includes(entrance)).map((p) => p[0] + p[1] - entrance));
    const walled = graph.neighbours.filter((p) => p.includes(entrance)).map((p) => p[0] + p[1] - entrance)
      .find((n) => !open.has(n));
    if (walled !== undefined) await press(page, keyBetween(graph, entrance, walled, 0));
    assert.equal(await page.evaluate(status), 'スタート。出口をめざしましょう。', 'no move was made');
    // One step by the on-screen pad and back again by a key: two moves.
    const first = graph.answer[1];
    const pad = {ArrowRight: 'right', ArrowDown: 'down', ArrowLeft: 'left', ArrowUp: 'up'}[keyBetween(graph, entrance, first, 0)];
    await page.evaluate(`document.querySelector('#play-pad .pad-${pad}').click(); document.getElementById('play-area').focus()`);
    assert.equal(await page.evaluate(status), '1 歩');
    await press(page, keyBetween(graph, first, entrance, 1));
    assert.equal(await page.evaluate(status), '2 歩');
    for (let k = 1; k < graph.answer.length; k++) await press(page, keyBetween(graph, graph.answer[k - 1], graph.answer[k], k));
    const moves = graph.answer.length - 1 + 2;
    assert.match(await page.evaluate(status), new RegExp(`^ゴール！ ${moves} 歩、0 分 \\d\\d 秒$`));
    assert.equal(await page.evaluate("document.getElementById('play-done').hidden"), false);
    // The same maze again, from the start; in English after a switch.
    await page.evaluate("document.getElementById('play-again').click()");
    await page.evaluate("document.getElementById('play-close').click(); document.getElementById('language').click()");
    await page.evaluate("document.getElementById('play-maze').click()");
    await page.until("!document.getElementById('play').hidden && document.activeElement?.id === 'play-area'");
    for (let k = 1; k < graph.answer.length; k++) await press(page, keyBetween(graph, graph.answer[k - 1], graph.answer[k], k));
    assert.match(await page.evaluate(status), new RegExp(`^Solved: ${graph.answer.length - 1} moves, 0:\\d\\d$`));
    // Escape goes back to the page, to the button that opened the view.
    await press(page, 'ArrowUp');
    await page.send('Input.dispatchKeyEvent', {type: 'rawKeyDown', key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27});
    await page.until("document.getElementById('play').hidden && document.activeElement?.id === 'play-maze'");
  });

  test('with the run-on setting one key walks the corridor to its next fork, dead end or exit, each step a move',
       {timeout: 60000}, async () => {
    const page = await session.browser.newPage();
    await page.open(session.server.url);
    const graph = await playMade(page, {width: 20, height: 14, seed: '58', algorithm: 'backtracker'});
    await page.evaluate("document.getElementById('play-run-on').click(); document.getElementById('play-area').focus()");
    // Where the corridor from the entrance's first step ends.
    const open = graph.cells.map(() => []);
    for (const [i, j] of graph.passages) open[i].push(j), open[j].push(i);
    let [from, at] = [graph.entrance, graph.answer[1]];
    let moves = 1;
    while (at !== graph.exit && open[at].length === 2) {
      [from, at] = [at, open[at].find((n) => n !== from)];
      moves++;
    }
    assert.ok(moves > 1, 'the corridor runs on');
    await press(page, keyBetween(graph, graph.entrance, graph.answer[1], 0));
    assert.equal(await page.evaluate(status), `${moves} 歩`);
  });

  test('with reduced motion the marker is in its new cell at once; else it glides there', {timeout: 60000}, async () => {
    for (const reduce of [true, false]) {
      const page = await session.browser.newPage();
      await page.send('Emulation.setEmulatedMedia',
                      {features: [{name: 'prefers-reduced-motion', value: reduce ? 'reduce' : 'no-preference'}]});
      await page.open(session.server.url);
      const graph = await playMade(page, {width: 9, height: 9, seed: '3'});
      const [from, to] = graph.answer;
      const key = keyBetween(graph, from, to, 0);
      // The marker's orange at the next cell's centre in the frame the move
      // draws, the key and the reading in one task.
      const orange = await page.evaluate(`(() => {
        const area = document.getElementById('play-area');
        area.dispatchEvent(new KeyboardEvent('keydown', {key: '${key}', bubbles: true}));
        const canvas = document.getElementById('play-canvas');
        const scale = canvas.width / ${graph.picture[0]};
        const [r, g, b] = canvas.getContext('2d')
          .getImageData(Math.round(${graph.cells[to][0]} * scale), Math.round(${graph.cells[to][1]} * scale), 1, 1).data;
        return r > 200 && g > 100 && g < 180 && b < 60;
      })()`);
      assert.equal(orange, reduce, reduce ? 'no glide' : 'a glide');
      assert.equal(await page.evaluate(status), '1 歩');
    }
  });

  test('touch at 390 × 844: the picture fits, a finger through the answer\'s centres finishes', {timeout: 60000},
       async () => {
    const page = await session.browser.newPage();
    await page.send('Emulation.setDeviceMetricsOverride', {width: 390, height: 844, deviceScaleFactor: 2, mobile: true});
    await page.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 1});
    for (const language of ['ja', 'en']) {
      await page.open(`${session.server.url}${language === 'en' ? '?lang=en' : ''}`);
      const graph = await playMade(page, {width: 15, height: 23, seed: '77', difficulty: 4});
      const {rect, scale, at} = await toScreen(page, graph);
      const fit = await page.evaluate(`(() => {
        const area = document.getElementById('play-area').getBoundingClientRect();
        const pad = [...document.querySelectorAll('#play-pad button')].map((b) => b.getBoundingClientRect());
        return {width: innerWidth, height: innerHeight, scrollWidth: document.documentElement.scrollWidth,
                area: {width: area.width, height: area.height}, pad: pad.map((r) => [r.width, r.height]),
                touch: getComputedStyle(document.getElementById('play-area')).touchAction,
                bodyTouch: getComputedStyle(document.body).touchAction};
      })()`);
      assert.ok(rect.left >= 0 && rect.top >= 0 && rect.left + rect.width <= fit.width && rect.top + rect.height <= fit.height,
                `the picture at ${JSON.stringify(rect)} on ${fit.width} × ${fit.height}`);
      assert.ok(fit.scrollWidth <= fit.width);
      // As large as its area lets it be, and scaled alike both ways.
      assert.ok(rect.width >= fit.area.width - 2 || rect.height >= fit.area.height - 2, JSON.stringify({rect, fit}));
      assert.ok(Math.abs(rect.height / scale - graph.picture[1]) < 2);
      assert.equal(fit.pad.length, 4);
      for (const [w, h] of fit.pad) assert.ok(w >= 44 && h >= 44, `a pad button of ${w} × ${h}`);
      assert.equal(fit.touch, 'none');
      assert.equal(fit.bodyTouch, 'auto');

      const half = Math.floor(graph.answer.length / 2);
      await page.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [at(graph.answer[0])]});
      for (let k = 1; k <= half; k++)
        await page.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [at(graph.answer[k])]});
      const moves = language === 'ja' ? `${half} 歩` : `${half} moves`;
      await page.until(`${status} === ${JSON.stringify(moves)}`);
      await page.screenshot(join(screens, `play-phone-half-${language}.png`));
      // The rest quicker, cutting the corners: a corner's cell is passed
      // over (never two running), and the drag follows through it.
      const turns = (k) => {
        const [a, b, c] = [graph.answer[k - 1], graph.answer[k], graph.answer[k + 1]].map((i) => graph.cells[i]);
        return (b[0] - a[0]) * (c[1] - b[1]) !== (b[1] - a[1]) * (c[0] - b[0]);
      };
      let skipped = 0;
      for (let k = half + 1, last = false; k < graph.answer.length; k++) {
        if (!last && k + 1 < graph.answer.length && turns(k)) {
          last = true;
          skipped++;
          continue;
        }
        last = false;
        await page.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [at(graph.answer[k])]});
      }
      assert.ok(skipped > 0, 'the answer turns somewhere');
      await page.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
      const solved = language === 'ja' ? `^ゴール！ ${graph.answer.length - 1} 歩、0 分 \\d\\d 秒$`
                                       : `^Solved: ${graph.answer.length - 1} moves, 0:\\d\\d$`;
      assert.match(await page.evaluate(status), new RegExp(solved));
      await page.screenshot(join(screens, `play-phone-finish-${language}.png`));
    }
  });

  test('a hex maze: its answer from the JSON by Q W E D S A and the arrows, then by a drag; other grids by a drag',
       {timeout: 60000}, async () => {
    const page = await session.browser.newPage();
    await page.send('Emulation.setDeviceMetricsOverride', {width: 1280, height: 900, deviceScaleFactor: 1, mobile: false});
    await page.open(`${session.server.url}?lang=en`);
    const graph = await playMade(page, {shape: 'hex', width: 9, height: 7, seed: '52', algorithm: 'wilson'});
    assert.equal(graph.shape, 'hex');
    assert.match(await page.evaluate("document.getElementById('play-help').textContent"), /Q W E D S A/);
    // The picture is the core's SVG: walls drawn once it has loaded.
    await page.until(`${darkPixels} > 5000`);
    // Up and down point at no one side of a hexagon, and a key into a wall
    // does not move: no move is counted.
    await press(page, 'ArrowUp');
    await press(page, 'ArrowDown');
    const open = new Set(graph.passages.filter((p) => p.includes(graph.entrance)).map((p) => p[0] + p[1] - graph.entrance));
    const walled = graph.neighbours.filter((p) => p.includes(graph.entrance)).map((p) => p[0] + p[1] - graph.entrance)
      .filter((n) => !open.has(n));
    for (const n of walled) await press(page, hexKeyBetween(graph, graph.entrance, n, 0));
    assert.equal(await page.evaluate(status), 'Start. Find the way to the exit.');
    for (let k = 1; k < graph.answer.length; k++)
      await press(page, hexKeyBetween(graph, graph.answer[k - 1], graph.answer[k], k));
    assert.match(await page.evaluate(status), new RegExp(`^Solved: ${graph.answer.length - 1} moves, 0:\\d\\d$`));
    await page.screenshot(join(screens, 'play-hex-keys.png'));
    // The same by the mouse, and a triangle's and a circle's maze.
    const mouse = (type, point) => page.send('Input.dispatchMouseEvent', {type, ...point, button: 'left',
                                                                       buttons: type === 'mouseReleased' ? 0 : 1,
                                                                       clickCount: 1});
    const cases = [[graph, null], ...[{shape: 'triangle', width: 12, height: 8, seed: '53'},
                                     {shape: 'circle', width: 6, height: 5, seed: '54', algorithm: 'prim'}].map((s) => [null, s])];
    for (let [played, settings] of cases) {
      if (settings) {
        await page.evaluate("document.getElementById('play-close').click()");
        played = await playMade(page, settings);
        assert.equal(played.shape, settings.shape);
        await page.until(`${darkPixels} > 5000`);
      } else {
        await page.evaluate("document.getElementById('play-again').click(); document.getElementById('play-area').focus()");
      }
      const {at} = await toScreen(page, played);
      await mouse('mousePressed', at(played.answer[0]));
      for (const i of played.answer.slice(1)) await mouse('mouseMoved', at(i));
      await mouse('mouseReleased', at(played.exit));
      assert.match(await page.evaluate(status), new RegExp(`^Solved: ${played.answer.length - 1} moves, `), played.shape);
      await page.screenshot(join(screens, `play-${played.shape}-drag.png`));
    }
  });

  test('?code=…&play opens the printed maze: mazegen\'s answer of that code, by the mouse, finishes it',
       {timeout: 60000}, async () => {
    const folder = temporaryFolder('maze-web-play-');
    let graph;
    try {
      const [file] = runMazegen({width: 21, height: 16, seed: '4242', format: 'json', answer: true, algorithm: 'prim'},
                                folder);
      graph = JSON.parse(readFileSync(join(folder, file.name), 'utf8'));
    } finally {
      rmSync(folder, {recursive: true, force: true});
    }
    const page = await session.browser.newPage();
    await page.send('Emulation.setDeviceMetricsOverride', {width: 1280, height: 900, deviceScaleFactor: 1, mobile: false});
    await page.open(`${session.server.url}?code=${graph.code}&play`);
    await page.until("!document.getElementById('play').hidden && document.activeElement?.id === 'play-area'");
    const {at} = await toScreen(page, graph);
    const mouse = (type, point) => page.send('Input.dispatchMouseEvent', {type, ...point, button: 'left',
                                                                       buttons: type === 'mouseReleased' ? 0 : 1,
                                                                       clickCount: 1});
    await mouse('mousePressed', at(graph.answer[0]));
    for (const i of graph.answer.slice(1)) await mouse('mouseMoved', at(i));
    await mouse('mouseReleased', at(graph.exit));
    assert.match(await page.evaluate(status), new RegExp(`^ゴール！ ${graph.answer.length - 1} 歩、`));
  });
});
