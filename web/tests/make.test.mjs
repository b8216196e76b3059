// MazeMaker.make against mazegen: the same files, byte for byte for WMF and
// SVG; for PNG the same pixels (the arrows' edges within a blend level), a
// pHYs chunk and the walls where the SVG has them.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {readFileSync, rmSync} from 'node:fs';
import {join} from 'node:path';
import {after, before, describe, test} from 'node:test';

import {makeBytesExpression, makeExpression, mazegen, numbered, runMazegen, sha256, temporaryFolder}
  from './browser.mjs';
import {useBrowser} from './session.mjs';
import {readPng, sides, wallsOfSvg} from './png.mjs';

const session = useBrowser({opening: true});

// The page's files and mazegen's for the settings, names without stamps;
// WMF, mazegen's own format, where the settings name none (the page's
// first is PNG).
async function bothRuns(given) {
  const settings = {format: 'wmf', ...given};
  const web = await session.page.evaluate(makeExpression(settings));
  const folder = temporaryFolder('maze-web-mazegen-');
  try {
    const native = runMazegen(settings, folder).map((f) => ({name: numbered(f.name), size: f.bytes.length,
                                                             sha256: sha256(f.bytes)}));
    return {web, native};
  } finally {
    rmSync(folder, {recursive: true, force: true});
  }
}

describe('MazeMaker.make gives mazegen\'s files', () => {
  const cases = [
    {width: 3, height: 3, seed: '0'},
    {width: 10, height: 10, seed: '1', format: 'svg', color: 'ff8000'},
    {width: 137, height: 59, seed: '18446744073709551615', wallWidth: 3, answer: true, answerColor: '00aa00'},
    {width: 2184, height: 5, seed: '12345', format: 'svg', answer: true},
    {width: 20, height: 30, count: 3, seed: '9223372036854775808', format: 'svg', color: '#123456', wallWidth: 7},
    {width: 1000, height: 1000, seed: '7'},
    {width: 1000, height: 1000, seed: '4294967296', format: 'svg', answer: true, color: '000080'},
    // Every carving, and mazes of a difficulty, from the same draws as mazegen's.
    ...['backtracker', 'prim', 'kruskal', 'wilson', 'aldous-broder', 'hunt-and-kill', 'growing-tree', 'sidewinder',
        'binary-tree', 'eller'].map((algorithm) => ({width: 17, height: 13, count: 2, seed: '42', algorithm, answer: true})),
    {width: 300, height: 200, seed: '8', format: 'svg', algorithm: 'wilson'},
    {width: 40, height: 12, count: 3, seed: '21', difficulty: 5, answer: true},
    {width: 5, height: 5, count: 2, seed: '4', difficulty: 1, format: 'svg'},
    // A list of difficulties the mazes take in turn, and rated codes that
    // 1.1.0 printed, whose mazes are made as 1.1.0 made them.
    {width: 24, height: 18, count: 5, seed: '11', difficulty: [2, 4], answer: true},
    {code: '00W0-7085-23P'},
    {code: '04M0-V083-2C5', format: 'svg', answer: true},
    // The arrows at the entrance and the exit.
    {width: 12, height: 9, count: 2, seed: '13', marks: true, answer: true},
    {width: 30, height: 30, seed: '14', format: 'svg', marks: true, algorithm: 'prim'},
    // The maze as a graph, its answer inside its one file, rated or not.
    {width: 21, height: 15, count: 2, seed: '15', format: 'json', answer: true, algorithm: 'kruskal'},
    {width: 16, height: 30, count: 3, seed: '16', format: 'json', difficulty: [2, 4]},
    {code: '04M0-V083-2C5', format: 'json', answer: true},
    // The grids of other shapes, in every format that draws them.
    {shape: 'hex', width: 9, height: 7, count: 2, seed: '31', answer: true, marks: true},
    {shape: 'hex', width: 12, height: 10, seed: '32', format: 'svg', answer: true, algorithm: 'wilson'},
    {shape: 'triangle', width: 11, height: 8, seed: '33', format: 'svg', marks: true, color: '204080'},
    {shape: 'triangle', width: 10, height: 6, seed: '34', format: 'json', answer: true},
    {shape: 'circle', width: 6, height: 5, seed: '35', format: 'svg', answer: true, algorithm: 'prim'},
    {shape: 'circle', width: 10, height: 10, count: 2, seed: '36', format: 'json', difficulty: 2},
    {shape: 'hex', width: 8, height: 8, seed: '37', format: 'json', answer: true},
  ];
  for (const settings of cases) {
    test(JSON.stringify(settings), {timeout: 60000}, async () => {
      const {web, native} = await bothRuns(settings);
      assert.deepEqual(web.map((f) => numbered(f.name)), native.map((f) => f.name));
      // The stamp is the page's local time, 14 digits, the same in every name.
      assert.equal(new Set(web.map((f) => f.name.slice(0, 14))).size, 1);
      // A code's maze keeps its number in the run.
      assert.match(web[0].name, settings.code ? /^\d{14}_\d\d+\./ : /^\d{14}_01\./);
      for (let i = 0; i < web.length; i++) {
        assert.equal(web[i].size, native[i].size, native[i].name);
        assert.equal(web[i].sha256, native[i].sha256, native[i].name);
      }
    });
  }

  test('the table of measures, a rated run\'s, is mazegen\'s but for the stamp in its names', {timeout: 60000}, async () => {
    const settings = {width: 15, height: 11, count: 4, seed: '19', format: 'svg', difficulty: '2,4', stats: true};
    const web = await session.page.evaluate(makeBytesExpression(settings));
    const folder = temporaryFolder('maze-web-mazegen-');
    try {
      const native = runMazegen(settings, folder);
      const table = (files) => {
        const csv = files.find((f) => f.name.endsWith('.csv'));
        const bytes = csv.base64 ? Buffer.from(csv.base64, 'base64') : csv.bytes;
        return bytes.toString('utf8').replace(/\d{14}/g, 'stamp');
      };
      assert.equal(table(web), table(native));
      assert.equal(table(web).split('\r\n').length, 4 + 2);
    } finally {
      rmSync(folder, {recursive: true, force: true});
    }
  });

  test('the largest maze, 2184 × 2184', {timeout: 120000}, async () => {
    const {web, native} = await bothRuns({width: 2184, height: 2184, seed: '2184'});
    assert.equal(web.length, 1);
    assert.equal(web[0].sha256, native[0].sha256);
  });
});

// How two decoded indexed PNGs differ: the pixels whose colour or alpha
// differ and the largest difference of a channel among them, and the
// pixels of b in a blend of its colours (from palette index firstBlend).
function pixelDifference(a, b, firstBlend) {
  let pixels = 0;
  let largest = 0;
  let blends = 0;
  for (let y = 0; y < a.height; y++) {
    for (let x = 0; x < a.width; x++) {
      const p = a.at(x, y);
      const q = b.at(x, y);
      const most = Math.max(...p.map((v, i) => Math.abs(v - q[i])));
      if (most > 0) pixels++;
      largest = Math.max(largest, most);
      if (b.index(x, y) >= firstBlend) blends++;
    }
  }
  return {pixels, largest, blends};
}

// The page's PNG files against mazegen's: the same names, each the same
// image, of the same palette and bits a pixel, and no larger. The arrows
// are covered by the core's own fill where mazegen has cairo's: a pixel of
// their edges may be a blend level off.
function assertSameImages(pngs, native, settings) {
  assert.deepEqual(pngs.map((f) => numbered(f.name)), native.map((f) => numbered(f.name)));
  for (const [index, file] of pngs.entries()) {
    const bytes = Buffer.from(file.base64, 'base64');
    const mine = readPng(bytes);
    const theirs = readPng(native[index].bytes);
    assert.deepEqual([mine.width, mine.height, mine.depth, mine.colourType, mine.order.filter((c) => c !== 'IDAT')],
                     [theirs.width, theirs.height, theirs.depth, theirs.colourType, theirs.order.filter((c) => c !== 'IDAT')]);
    const firstBlend = file.name.includes('_answer') ? 3 : 2;
    const {pixels, largest, blends} = pixelDifference(mine, theirs, firstBlend);
    if (settings.marks) {
      // A level of the wall colour's blends over the background.
      const step = Math.ceil(255 / (16 - firstBlend + 1));
      assert.ok(largest <= 2 * step && pixels <= blends / 2,
                `${file.name}: ${pixels} pixels differ, by up to ${largest}; ${blends} of blends`);
    } else {
      assert.equal(pixels, 0, `${file.name}: ${pixels} pixels differ, by up to ${largest}`);
    }
    const size = native[index].bytes.length;
    assert.ok(bytes.length <= size + Math.max(64, size * 0.1), `${file.name}: ${bytes.length} bytes, mazegen's ${size}`);
  }
}

// The settings' PNG files from the page and from mazegen.
async function bothPngs(settings) {
  const pngs = await session.page.evaluate(makeBytesExpression({...settings, format: 'png'}));
  const folder = temporaryFolder('maze-web-png-');
  try {
    return {pngs, native: runMazegen({...settings, format: 'png'}, folder)};
  } finally {
    rmSync(folder, {recursive: true, force: true});
  }
}

describe('PNG from the page', () => {
  const cases = [
    {width: 12, height: 9, seed: '5', dpi: 96},
    {width: 15, height: 11, seed: '6', dpi: 300, wallWidth: 2, color: '3366cc'},
    {width: 8, height: 8, seed: '7', dpi: 50, wallWidth: 3, background: 'transparent', answer: true},
    {width: 10, height: 7, seed: '9', dpi: 192, marks: true, color: '884400'},
    // Every wall width at 96 dpi, a solid answer and a dashed one; odd dpi
    // whose lines fall between the units' pixels.
    ...[1, 2, 3, 4, 5, 6, 7].map((wallWidth) => ({width: 23, height: 17, seed: String(wallWidth), dpi: 96, wallWidth,
                                                   answer: true, answerStyle: wallWidth % 2 ? 'solid' : 'dashed'})),
    {width: 31, height: 7, seed: '11', dpi: 72, wallWidth: 4, answer: true, answerColor: '00aaff'},
    {width: 9, height: 26, seed: '12', dpi: 137, wallWidth: 5, answer: true, answerStyle: 'dashed', color: '006600', answerColor: 'ffcc00'},
    {width: 20, height: 12, seed: '13', dpi: 600, wallWidth: 1, answer: true},
    {width: 100, height: 100, seed: '14', dpi: 96, answer: true},
    {width: 14, height: 10, seed: '15', dpi: 300, wallWidth: 6, answer: true, marks: true, background: 'transparent'},
  ];
  for (const settings of cases) {
    test(JSON.stringify(settings), {timeout: 60000}, async () => {
      const {pngs, native} = await bothPngs(settings);
      const svg = await session.page.evaluate(makeBytesExpression({...settings, format: 'svg', answer: false}));
      assert.deepEqual(pngs.map((f) => numbered(f.name)), native.map((f) => numbered(f.name)));
      const maze = wallsOfSvg(Buffer.from(svg[0].base64, 'base64').toString('utf8'));
      const image = readPng(Buffer.from(pngs[0].base64, 'base64'));
      const reference = readPng(native[0].bytes);
      assert.deepEqual([image.width, image.height], [reference.width, reference.height]);
      const perMetre = Math.round(settings.dpi / 0.0254);
      assert.deepEqual(image.phys, {x: perMetre, y: perMetre, unit: 1});
      assert.ok(image.order.indexOf('pHYs') < image.order.indexOf('IDAT'), image.order.join(' '));
      // Each side of a cell at its middle: the wall colour where a wall
      // stands, the background where it is open, in the page's image as in
      // mazegen's.
      const scale = settings.dpi / 96;
      const wall = settings.color ?? '000000';
      const expectedWall = [0, 2, 4].map((i) => parseInt(wall.slice(i, i + 2), 16));
      // A wall covers at least most of the pixel at its middle.
      const isWall = (pixel) => pixel[3] > 127 && pixel.slice(0, 3).every((v, i) => Math.abs(v - expectedWall[i]) < 100);
      const isOpen = (pixel) => settings.background === 'transparent' ? pixel[3] === 0 : pixel.slice(0, 3).every((v) => v > 240);
      let walls = 0;
      for (const side of sides(maze)) {
        const x = Math.floor(side.x * scale + 0.5);
        const y = Math.floor(side.y * scale + 0.5);
        for (const [name, picture] of [['page', image], ['mazegen', reference]]) {
          const pixel = picture.at(x, y);
          assert.ok(side.wall ? isWall(pixel) : isOpen(pixel),
                    `${name}: side at ${side.x},${side.y} (pixel ${x},${y}) is ${pixel}, wall ${side.wall}`);
        }
        if (side.wall) walls++;
      }
      assert.ok(walls > 0);
      // The middle of the blank cell before the entrance and after the exit:
      // an arrow's, in the wall colour, with marks; the background without.
      for (const [x, y] of [[7.5, 22.5], [(maze.columns - 1) * 15 + 7.5, (maze.rows - 2) * 15 + 7.5]]) {
        for (const [name, picture] of [['page', image], ['mazegen', reference]]) {
          const pixel = picture.at(Math.floor(x * scale + 0.5), Math.floor(y * scale + 0.5));
          assert.ok(settings.marks ? isWall(pixel) : isOpen(pixel), `${name}: blank cell's middle ${x},${y} is ${pixel}`);
        }
      }
      if (settings.answer && !settings.answerColor && settings.answerStyle !== 'dashed' && !(settings.wallWidth >= 6)) {
        // The solid answer passes the middle of the first cell, in the answer colour.
        const answer = readPng(Buffer.from(pngs[1].base64, 'base64'));
        const first = answer.at(Math.floor(22.5 * scale + 0.5), Math.floor(22.5 * scale + 0.5));
        assert.ok(first[0] > 200 && first[1] < 60 && first[3] > 127, `first cell's pixel ${first}`);
      }
      assertSameImages(pngs, native, settings);
    });
  }

  // The other grids' smoothed lines and arcs, drawn by the one raster.
  const shaped = [
    {shape: 'hex', width: 9, height: 7, seed: '41', dpi: 96, answer: true},
    {shape: 'hex', width: 12, height: 10, seed: '42', dpi: 300, wallWidth: 2, answer: true, answerStyle: 'dashed',
     color: '000080'},
    {shape: 'circle', width: 8, height: 6, seed: '43', dpi: 96, answer: true, marks: true},
    {shape: 'circle', width: 6, height: 9, seed: '44', dpi: 137, wallWidth: 3, background: 'transparent'},
    {shape: 'triangle', width: 10, height: 6, seed: '45', dpi: 50, answer: true},
  ];
  for (const settings of shaped) {
    test(JSON.stringify(settings), {timeout: 60000}, async () => {
      const {pngs, native} = await bothPngs(settings);
      assert.equal(pngs.length, settings.answer ? 2 : 1);
      assertSameImages(pngs, native, settings);
      // Walls and their blends drawn, in a palette of few colours.
      const image = readPng(Buffer.from(pngs[0].base64, 'base64'));
      const used = new Set();
      for (let y = 0; y < image.height; y++) for (let x = 0; x < image.width; x++) used.add(image.index(x, y));
      assert.ok(used.has(1) && used.size >= 4 && used.size <= 16, [...used].join(' '));
    });
  }
});

describe('the large view of a PNG', () => {
  test('shows a PNG that fits as its own pixels, each a whole number of the canvas\'s', {timeout: 60000}, async () => {
    const settings = {width: 10, height: 8, seed: '3', format: 'png', dpi: 96, wallWidth: 2, marks: true};
    const [file] = await session.page.evaluate(makeBytesExpression(settings));
    const image = readPng(Buffer.from(file.base64, 'base64'));
    // Painted once the helper has answered with the maze's raster.
    const shown = await session.page.evaluate(`new Promise((resolve) => {
      const wait = () => {
        const canvas = document.getElementById('preview');
        if (canvas.style.imageRendering !== 'pixelated') return setTimeout(wait, 50);
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        resolve({width: canvas.width, height: canvas.height, data: Array.from(data)});
      };
      wait();
    })`);
    const times = shown.width / image.width;
    assert.ok(Number.isInteger(times) && times >= 1 && shown.height === image.height * times,
              `${shown.width} × ${shown.height} for ${image.width} × ${image.height}`);
    for (let y = 0; y < shown.height; y++) {
      for (let x = 0; x < shown.width; x++) {
        const at = 4 * (y * shown.width + x);
        assert.deepEqual(shown.data.slice(at, at + 4), image.at(Math.floor(x / times), Math.floor(y / times)),
                         `canvas pixel ${x}, ${y}`);
      }
    }
  });
});

describe('the seed', () => {
  test('left out, every run has a new one, shown beside the result; given, it makes those mazes again', {timeout: 30000},
       async () => {
    const settings = {width: 40, height: 30, count: 2, format: 'svg'};
    const first = await session.page.evaluate(makeExpression(settings));
    const seed = await session.page.evaluate("document.getElementById('seed-used').textContent");
    assert.match(seed, /^\d+$/);
    assert.ok(Number(seed) < 86400000, seed);
    // The field stays as the script left it, and the address holds no seed.
    assert.equal(await session.page.evaluate("document.getElementById('seed').value"), '');
    assert.equal(new URL(await session.page.evaluate('location.href')).searchParams.get('seed'), null);
    const second = await session.page.evaluate(makeExpression(settings));
    assert.notEqual(await session.page.evaluate("document.getElementById('seed-used').textContent"), seed);
    assert.notDeepEqual(second.map((f) => f.sha256), first.map((f) => f.sha256));
    const again = await session.page.evaluate(makeExpression({...settings, seed}));
    assert.deepEqual(again.map((f) => f.sha256), first.map((f) => f.sha256));
    assert.equal(new URL(await session.page.evaluate('location.href')).searchParams.get('seed'), seed);
  });
});

describe('MazeMaker.make refuses bad settings', () => {
  const cases = [
    [{width: 2}, 'width: Enter a whole number from 3 to 2184.'],
    [{height: 2185}, 'height: Enter a whole number from 3 to 2184.'],
    [{count: 0}, 'count: Enter a whole number from 1 to 1000.'],
    [{wallWidth: 8}, 'wallWidth: Enter a whole number from 1 to 7.'],
    [{seed: '18446744073709551616'}, 'seed: Enter a whole number from 0 to 18446744073709551615.'],
    [{color: 'red'}, 'color: Enter six hex digits, RRGGBB.'],
    [{width: ''}, 'width: Enter a value.'],
    [{format: 'png', width: 2184, height: 2184, dpi: 96},
     'dpi: A 2184 × 2184 maze at 96 dpi is 32760 × 32760 pixels, beyond the limit of 32767 pixels a side and ' +
     '100000000 in all. Lower the resolution or the size.'],
    [{difficulty: 3, width: 9}, 'difficulty: Mazes of difficulty 3 can be made from 10 × 10 up.'],
    [{difficulty: 2, algorithm: 'prim'}, 'algorithm: With a difficulty the carving is chosen for it.'],
    [{algorithm: 'depth-first'}, 'algorithm: Choose one of Depth-first (backtracker), Prim\'s (prim), ' +
     'Kruskal\'s (kruskal), Wilson\'s (wilson), Aldous–Broder (aldous-broder), Hunt-and-kill (hunt-and-kill), ' +
     'Growing tree (growing-tree), Sidewinder (sidewinder), Binary tree (binary-tree), Eller\'s (eller).'],
    [{difficulty: 6}, 'difficulty: Enter a whole number from 1 to 5.'],
    [{format: 'gif'}, 'format: Choose one of PNG, SVG, WMF, JSON.'],
    [{size: 3}, "unknown setting 'size'"],
    // The core's reason, in English through mazegen's catalogue.
    [{answer: true, color: '000000', answerColor: '101010'},
     'answerColor: The walls\' colour 000000 and the answer\'s 101010 have a contrast ratio of 1.10:1'],
  ];
  for (const [settings, message] of cases) {
    test(JSON.stringify(settings), async () => {
      await assert.rejects(session.page.evaluate(`MazeMaker.make(${JSON.stringify(settings)})`),
                           (error) => error.message.startsWith(`Error: ${message}`));
    });
  }
});

// A mask the page decodes itself, handed to the core as pixels, makes
// mazegen's maze of the same picture given as --mask: the same cells, the
// same pieces joined, the same code, the same bytes. The picture is a maze
// of mazegen's own, a tangle of thin lines in many pieces.
describe('MazeMaker.make with a mask of pixels', () => {
  let picture;
  let pixels;
  const folder = temporaryFolder('maze-web-mask-');
  before(() => {
    runMazegen({format: 'png', width: 14, height: 9, seed: '3', name: 'picture'}, folder);
    picture = join(folder, 'picture_01.png');
    const png = readPng(readFileSync(picture));
    pixels = {width: png.width, height: png.height, pixels: []};
    for (let y = 0; y < png.height; y++) for (let x = 0; x < png.width; x++) pixels.pixels.push(...png.at(x, y));
  });
  after(() => rmSync(folder, {recursive: true, force: true}));

  for (const given of [{format: 'svg', answer: true, marks: true}, {format: 'wmf', algorithm: 'kruskal'},
                       {format: 'json', answer: true, algorithm: 'wilson'}]) {
    test(JSON.stringify(given), {timeout: 60000}, async () => {
      const settings = {width: 48, height: 30, seed: '77', ...given};
      const web = await session.page.evaluate(makeExpression({...settings, mask: pixels}));
      const out = temporaryFolder('maze-web-mazegen-');
      try {
        const native = runMazegen({...settings, mask: picture}, out);
        assert.deepEqual(web.map((f) => numbered(f.name)), native.map((f) => numbered(f.name)));
        for (let i = 0; i < web.length; i++) assert.equal(web[i].sha256, sha256(native[i].bytes), native[i].name);
      } finally {
        rmSync(out, {recursive: true, force: true});
      }
    });
  }

  test('a mask of no cell and a carving by rows are refused', async () => {
    const white = {width: 2, height: 2, pixels: Array(16).fill(255)};
    await assert.rejects(session.page.evaluate(`MazeMaker.make(${JSON.stringify({mask: white})})`),
                         (error) => error.message.startsWith('Error: mask: The shape has no part to make a cell of'));
    const eller = JSON.stringify({mask: pixels, algorithm: 'eller'});
    await assert.rejects(session.page.evaluate(`MazeMaker.make(${eller})`),
                         (error) => error.message.startsWith('Error: algorithm: This carving goes by rows and columns'));
  });

  test('a shape is refused with a mask and a carving by rows', async () => {
    const refusal = (settings) => session.page.evaluate(`MazeMaker.make(${JSON.stringify(settings)}).then(() => '', (e) => e.message)`);
    assert.match(await refusal({shape: 'hex', mask: pixels, format: 'svg'}), /^mask: A maze of another grid/);
    assert.match(await refusal({shape: 'circle', algorithm: 'sidewinder', format: 'svg'}),
                 /^algorithm: This carving goes by rows and columns and cannot carve a grid/);
    assert.equal(await refusal({shape: 'triangle', format: 'png'}), '');
    assert.equal(await refusal({shape: 'hex', format: 'svg', paper: 'a4'}), '');
    // The shapes and the carvings each takes are the core's: on the form,
    // those by rows are off once a shape other than the square is chosen.
    const offered = await session.page.evaluate(`(() => {
      const shape = document.getElementById('shape');
      const off = () => [...document.getElementById('algorithm').options].filter((o) => o.disabled).map((o) => o.value);
      const out = {shapes: [...shape.options].map((o) => o.value), square: off()};
      shape.value = 'hex';
      shape.dispatchEvent(new Event('change', {bubbles: true}));
      out.hex = off();
      out.pictures = document.querySelectorAll('#shape-pictures svg').length;
      shape.value = 'square';
      shape.dispatchEvent(new Event('change', {bubbles: true}));
      return out;
    })()`);
    assert.deepEqual(offered, {shapes: ['square', 'hex', 'triangle', 'circle'], square: [],
                               hex: ['sidewinder', 'binary-tree', 'eller'], pictures: 4});
  });

  test('a shaped PNG beyond its limits is refused by its picture\'s pixels, as mazegen refuses it', async () => {
    // The core's reasons for the settings, asked of the page's checking worker.
    const check = (settings) => session.page.evaluate(`new Promise((resolve) => {
      const worker = new Worker('worker.js');
      worker.onmessage = (event) => { worker.terminate(); resolve(event.data.answer); };
      worker.postMessage({type: 'check', id: 1, settings: ${JSON.stringify(settings)}});
    })`);
    const mazegenPixels = (settings) => {
      const args = Object.entries(settings).flatMap(([name, value]) => [`--${name}`, String(value)]);
      const run = spawnSync(mazegen, ['--lang', 'en', ...args], {encoding: 'utf8'});
      assert.equal(run.status, 2, run.stderr);
      return /a (\d+) × (\d+) maze at (\d+) dpi is (\d+) × (\d+) pixels/.exec(run.stderr).slice(1);
    };
    const cases = [
      [{shape: 'hex', width: 1500, height: 1000, format: 'png'}, true],
      [{shape: 'circle', width: 10, height: 1000, format: 'png', dpi: 300}, true],
      [{shape: 'triangle', width: 2184, height: 10, format: 'png', dpi: 170}, true],
      // Within the hexagons' picture, where the square of those sides is not.
      [{shape: 'hex', width: 100, height: 2184, format: 'png', dpi: 97}, false],
      [{width: 100, height: 2184, format: 'png', dpi: 97}, true],
    ];
    for (const [settings, refused] of cases) {
      const reasons = await check(settings);
      if (!refused) {
        assert.equal(reasons.dpi, undefined, JSON.stringify(settings));
        continue;
      }
      assert.deepEqual(reasons.dpi.arguments.slice(0, 5), mazegenPixels(settings), JSON.stringify(settings));
    }
  });

  test('the page draws the masked maze\'s PNG as mazegen does', {timeout: 60000}, async () => {
    const settings = {format: 'png', width: 48, height: 30, seed: '5', marks: true, answer: true};
    const web = await session.page.evaluate(makeBytesExpression({...settings, mask: pixels}));
    const out = temporaryFolder('maze-web-mazegen-');
    let native;
    try {
      native = runMazegen({...settings, mask: picture}, out);
    } finally {
      rmSync(out, {recursive: true, force: true});
    }
    assert.deepEqual(web.map((f) => numbered(f.name)), native.map((f) => numbered(f.name)));
    for (let i = 0; i < web.length; i++) {
      const image = readPng(Buffer.from(web[i].base64, 'base64'));
      const reference = readPng(native[i].bytes);
      assert.deepEqual([image.width, image.height], [48 * 15, 30 * 15]);
      assert.deepEqual([reference.width, reference.height], [48 * 15, 30 * 15]);
      // The maze's: the middle of every side of every cell, dark in the
      // page's image where it is in mazegen's. The answer's: every cell's
      // centre, red where the answer passes.
      const answer = native[i].name.includes('_answer');
      const dark = (pixel) => pixel[3] > 127 && (answer ? pixel[0] > 200 && pixel[1] < 100 : pixel.slice(0, 3).every((v) => v < 128));
      let walls = 0;
      for (let r = 0; r < 30; r++) {
        for (let c = 0; c < 48; c++) {
          for (const [x, y] of answer ? [[c * 15 + 8, r * 15 + 8]] : [[c * 15 + 7, r * 15], [c * 15, r * 15 + 7]]) {
            // Where the answer turns, only the pixel inside the bend lies
            // wholly under its line.
            const near = answer ? [[0, 0], [-1, 0], [0, -1], [-1, -1]] : [[0, 0]];
            const shown = (picture) => near.some(([dx, dy]) => dark(picture.at(x + dx, y + dy)));
            assert.equal(shown(image), shown(reference), `${native[i].name} at (${x}, ${y})`);
            walls += shown(reference);
          }
        }
      }
      assert.ok(walls > (answer ? 20 : 100), `${walls} places shown`);
    }
    assertSameImages(web, native, settings);
  });
});
