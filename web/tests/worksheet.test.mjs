// The page as a teacher meets it: a new maze at every press, every paper
// and worksheet setting printed as mazegen's booklet prints them, a maze
// made again from its code, and the settings no paper can hold refused.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {mkdirSync, readFileSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {describe, test} from 'node:test';

import {makeBytesExpression, mazegen, numbered, runMazegen, sha256} from './browser.mjs';
import {tool, useBrowser} from './session.mjs';
import {readPng} from './png.mjs';

const session = useBrowser();
const {folder} = session;

const done = "document.getElementById('status').textContent === '作成しました。'";

// The page's print and mazegen's booklet of the same settings, as PDF files;
// with answers mazegen is told the page's address to play them at, which
// the page served prints at the foot of its answer pages.
async function printed(page, settings) {
  if (settings.answer) settings = {...settings, playUrl: await page.evaluate('location.origin + location.pathname')};
  const {data} = await page.send('Page.printToPDF', {preferCSSPageSize: true, printBackground: true});
  const dir = folder('maze-web-print-');
  const pdf = join(dir, 'page.pdf');
  writeFileSync(pdf, Buffer.from(data, 'base64'));
  const nativeFolder = join(dir, 'mazegen');
  mkdirSync(nativeFolder);
  const native = runMazegen({...settings, format: 'pdf'}, nativeFolder);
  return {dir, pdf, booklet: join(nativeFolder, native[0].name)};
}

function pageSize(pdf) {
  const [, width, height] = /Page size:\s+([\d.]+) x ([\d.]+) pts/.exec(tool('pdfinfo', [pdf]));
  return [Number(width), Number(height)];
}

// The words of a page of the PDF and where they start, in points; the
// stamps as "stamp", the tools' output read byte for byte.
function words(pdf, pageNumber) {
  return [...tool('pdftotext', ['-bbox', '-f', String(pageNumber), '-l', String(pageNumber), pdf, '-'])
    .matchAll(/<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)<\/word>/g)]
    .map(([, x, y, text]) => ({x: Number(x), y: Number(y), text: /^\d{14}$/.test(text) ? 'stamp' : text}));
}

function assertSameWords(pdf, booklet, pageNumber) {
  const ours = words(pdf, pageNumber);
  const theirs = words(booklet, pageNumber);
  assert.deepEqual(ours.map((w) => w.text), theirs.map((w) => w.text), `page ${pageNumber}`);
  ours.forEach((w, i) => {
    const m = theirs[i];
    assert.ok(Math.abs(w.x - m.x) < 1 && Math.abs(w.y - m.y) < 1,
              `page ${pageNumber}: ${w.text} at ${w.x},${w.y}; mazegen's at ${m.x},${m.y}`);
  });
}

// The same words at the same places, in whatever order the tool reads
// them (it reads a page of several columns column by column or across).
function assertSameWordsAnyOrder(pdf, booklet, pageNumber) {
  const ours = words(pdf, pageNumber);
  const theirs = words(booklet, pageNumber);
  assert.equal(ours.length, theirs.length, `page ${pageNumber}: ${ours.map((w) => w.text)} | ${theirs.map((w) => w.text)}`);
  const left = [...theirs];
  for (const w of ours) {
    const at = left.findIndex((m) => m.text === w.text && Math.abs(w.x - m.x) < 1 && Math.abs(w.y - m.y) < 1);
    assert.ok(at >= 0, `page ${pageNumber}: ${w.text} at ${w.x},${w.y} is not in mazegen's there`);
    left.splice(at, 1);
  }
}

describe('a new maze at every press', () => {
  test('with the seed left empty two presses make two mazes; the same again makes the last once more', {timeout: 60000},
       async () => {
    const page = await session.browser.newPage();
    await page.open(`${session.server.url}?width=14&height=11&format=svg`);
    const press = async (id) => {
      await page.evaluate(`document.getElementById('status').textContent = ''; document.getElementById('${id}').click()`);
      await page.until(done);
      return page.evaluate(`({seed: document.getElementById('seed-used').textContent,
                              picture: document.getElementById('preview').toDataURL()})`);
    };
    const first = await press('create');
    const second = await press('create');
    assert.notEqual(second.seed, first.seed);
    assert.notEqual(second.picture, first.picture);
    // The field stays empty and the address holds no seed: a reload is new too.
    assert.equal(await page.evaluate("document.getElementById('seed').value"), '');
    assert.equal(new URL(await page.evaluate('location.href')).searchParams.has('seed'), false);
    const again = await press('again');
    assert.deepEqual(again, second);
    assert.equal(await page.evaluate("document.getElementById('seed').value"), '');
  });

  test('every maze of a run is in the gallery and opens large, its answer on request', {timeout: 60000}, async () => {
    const page = await session.browser.newPage();
    await page.open(`${session.server.url}?width=9&height=7&count=5&seed=3&format=svg&auto`);
    await page.until(done);
    assert.equal(await page.evaluate("document.querySelectorAll('#gallery button').length"), 5);
    const look = () => page.evaluate("document.getElementById('preview').toDataURL()");
    const firstMaze = await look();
    await page.evaluate("document.querySelectorAll('#gallery button')[3].click()");
    await page.until("document.getElementById('viewer-caption').textContent.startsWith('No. 4')");
    await page.until(`document.getElementById('preview').toDataURL() !== ${JSON.stringify(firstMaze)}`);
    const fourth = await look();
    await page.evaluate("document.getElementById('showAnswer').click()");
    await page.until(`document.getElementById('preview').toDataURL() !== ${JSON.stringify(fourth)}`);
    // The answer is drawn in its colour over maze 4's walls.
    const red = await page.evaluate(`(() => {
      const c = document.getElementById('preview');
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      let n = 0;
      for (let i = 0; i < d.length; i += 4) if (d[i] > 200 && d[i + 1] < 80 && d[i + 2] < 80) n++;
      return n;
    })()`);
    assert.ok(red > 50, `${red} red pixels`);
  });
});

describe('the papers', () => {
  const papers = [['a4', [595.3, 841.9]], ['a3', [841.9, 1190.6]], ['a5', [419.5, 595.3]], ['b4', [728.5, 1031.8]],
                  ['b5', [515.9, 728.5]], ['letter', [612, 792]], ['legal', [612, 1008]]];
  const cases = [...papers.map(([paper, size]) => ({paper, size})), {paper: 'b4', landscape: true, size: [1031.8, 728.5]}];
  for (const c of cases) {
    test(`${c.paper}${c.landscape ? ' landscape' : ''}: ${c.size.join(' × ')} pt, as mazegen's booklet`, {timeout: 60000},
         async () => {
      const settings = {width: 12, height: 10, count: 2, perPage: 2, seed: '6', paper: c.paper, lang: 'ja',
                        ...(c.landscape ? {landscape: true} : {})};
      const page = await session.browser.newPage();
      const query = new URLSearchParams({...settings, landscape: c.landscape ? '1' : '0', format: 'svg', auto: ''});
      await page.open(`${session.server.url}?${query}`);
      await page.until(done);
      const {pdf, booklet} = await printed(page, settings);
      // Chromium lays its pages out in whole CSS pixels, 0.75 pt.
      for (const [file, within] of [[booklet, 0.1], [pdf, 0.75]]) {
        const [width, height] = pageSize(file);
        assert.ok(Math.abs(width - c.size[0]) <= within && Math.abs(height - c.size[1]) <= within,
                  `${file}: ${width} × ${height}`);
      }
      assertSameWords(pdf, booklet, 1);
    });
  }
});

describe('the worksheet\'s words', () => {
  test('the title and the name line where mazegen prints them, in either language, after a switch too',
       {timeout: 90000}, async () => {
    const settings = {width: 16, height: 12, count: 3, perPage: 2, seed: '31', paper: 'a4', title: 'さんすう めいろ',
                      nameLine: true, answer: true, difficulty: 2};
    const page = await session.browser.newPage();
    const query = new URLSearchParams({...settings, nameLine: '1', answer: '1', format: 'svg', auto: ''});
    await page.open(`${session.server.url}?${query}`);
    await page.until(done);
    const japanese = await printed(page, {...settings, lang: 'ja'});
    const text = tool('pdftotext', [japanese.pdf, '-']);
    const latin = (s) => Buffer.from(s).toString('latin1');
    for (const word of ['さんすう', 'なまえ', '月', '日', 'こたえ 1 / 2', 'むずかしさ', 'これらの迷路は', '遊べます'])
      assert.ok(text.includes(latin(word)), word);
    for (const pageNumber of [1, 2, 3, 4]) assertSameWords(japanese.pdf, japanese.booklet, pageNumber);
    await page.evaluate("document.getElementById('language').click()");
    const english = await printed(page, {...settings, lang: 'en'});
    const englishText = tool('pdftotext', [english.pdf, '-']);
    for (const word of ['Name', 'Date', 'Answers 1 / 2', 'Difficulty', 'Play these mazes at', 'Play this maze at'])
      assert.ok(englishText.includes(word), word);
    assert.ok(!englishText.includes(latin('こたえ')));
    for (const pageNumber of [1, 2, 3, 4]) assertSameWords(english.pdf, english.booklet, pageNumber);
  });

  test('the arrows print where mazegen\'s booklet prints them: the ink\'s box within 1 mm', {timeout: 60000}, async () => {
    for (const [width, height] of [[20, 15], [120, 90]]) {
      const settings = {width, height, seed: '8', paper: 'a4', marks: true};
      const page = await session.browser.newPage();
      const query = new URLSearchParams({...settings, marks: '1', format: 'svg', auto: ''});
      await page.open(`${session.server.url}?${query}`);
      await page.until(done);
      const {dir, pdf, booklet} = await printed(page, settings);
      const ink = (file, name) => {
        tool('pdftoppm', ['-r', '72', '-gray', '-png', file, join(dir, name)]);
        const image = readPng(readFileSync(join(dir, `${name}-1.png`)));
        // The maze alone: the page number and the codes are below it.
        let box = [Infinity, Infinity, -1, -1];
        for (let y = 0; y < image.height * 0.8; y++)
          for (let x = 0; x < image.width; x++)
            if (image.at(x, y)[0] < 128) box = [Math.min(box[0], x), Math.min(box[1], y), Math.max(box[2], x), Math.max(box[3], y)];
        return box;
      };
      const ours = ink(pdf, 'page');
      const theirs = ink(booklet, 'mazegen');
      const mm = 72 / 25.4;
      ours.forEach((v, i) => assert.ok(Math.abs(v - theirs[i]) <= mm, `${width} × ${height}: ink ${ours} against ${theirs}`));
    }
  });
});

describe('shaped mazes in the print booklet', () => {
  // Each maze's picture where the core's plan puts it, against mazegen's
  // files: its walls' and its answer's path data those of mazegen's SVG of
  // that maze, and, in the page's print and mazegen's booklet alike, a wall
  // across the line between the centres of every two neighbours of its JSON
  // that are not joined and none where they are (on the circle, neighbours
  // of one ring, whose line crosses their radial wall).
  const cases = [
    {shape: 'hex', width: 9, height: 7, count: 3, perPage: 2, answersPerPage: 4, paper: 'a4', landscape: true,
     marks: true, seed: '51', pages: 3},
    {shape: 'circle', width: 6, height: 5, count: 5, perPage: 4, paper: 'a4', marks: true, answerStyle: 'dashed',
     seed: '52', pages: 4},
    {shape: 'triangle', width: 10, height: 6, count: 2, perPage: 1, paper: 'b5', marks: true, seed: '53', pages: 4},
  ];
  for (const c of cases) {
    test(`${c.shape}: ${c.count} on ${c.paper}${c.landscape ? ' landscape' : ''}, ${c.perPage} a page, with answers`,
         {timeout: 120000}, async () => {
      const {pages, ...given} = c;
      const settings = {...given, answer: true, wallWidth: 2, lang: 'ja'};
      const page = await session.browser.newPage();
      const query = new URLSearchParams({...settings, answer: '1', marks: '1', landscape: c.landscape ? '1' : '0',
                                         format: 'svg', auto: ''});
      await page.open(`${session.server.url}?${query}`);
      await page.until(done);
      const sheets = await page.evaluate(`[...document.querySelectorAll('#booklet .sheet')].map((sheet) =>
        [...sheet.querySelectorAll('g[data-number]')].map((g) => ({
          number: Number(g.dataset.number), left: Number(g.dataset.left), top: Number(g.dataset.top),
          scale: Number(g.dataset.scale), walls: g.querySelector('.walls').getAttribute('d'),
          answer: g.querySelector('.answer')?.getAttribute('d') ?? null,
          dashes: g.querySelector('.answer')?.getAttribute('stroke-dasharray') ?? null,
          marks: g.querySelectorAll('.marks').length})))`);
      assert.equal(sheets.length, pages);
      const mazePages = Math.ceil(c.count / c.perPage);
      assert.deepEqual(sheets.flat().map((m) => m.number),
                       [...Array(c.count).keys(), ...Array(c.count).keys()].map((i) => i + 1));
      const ja = await printed(page, settings);
      for (const pdf of [ja.pdf, ja.booklet]) assert.match(tool('pdfinfo', [pdf]), new RegExp(`Pages:\\s+${pages}\\n`));
      for (let n = 1; n <= pages; n++) assertSameWordsAnyOrder(ja.pdf, ja.booklet, n);
      await page.evaluate("document.getElementById('language').click()");
      const en = await printed(page, {...settings, lang: 'en'});
      for (let n = 1; n <= pages; n++) assertSameWordsAnyOrder(en.pdf, en.booklet, n);
      assert.ok(tool('pdftotext', [en.pdf, '-']).includes('Answers 1 / '));

      // mazegen's SVG and JSON of the same mazes.
      const run = {shape: c.shape, width: c.width, height: c.height, count: c.count, seed: c.seed, wallWidth: 2,
                   marks: true, answer: true};
      const svgs = runMazegen({...run, format: 'svg'}, folder('maze-web-mazegen-'));
      // A graph has no lines: no arrows nor widths.
      const graphs = runMazegen({shape: c.shape, width: c.width, height: c.height, count: c.count, seed: c.seed,
                                 answer: true, format: 'json'}, folder('maze-web-mazegen-'));
      const paths = (svg, layer) => [...(new RegExp(`<g id="${layer}"[^>]*>([^]*?)</g>`).exec(svg)?.[1] ?? '')
        .matchAll(/ d="([^"]*)"/g)].map((m) => m[1]);
      sheets.forEach((sheet, index) => sheet.forEach((maze) => {
        const answerPage = index >= mazePages;
        const file = svgs.find((f) => numbered(f.name) === `_${String(maze.number).padStart(2, '0')}${answerPage ? '_answer' : ''}.svg`);
        const svg = file.bytes.toString('utf8');
        assert.equal(maze.walls, paths(svg, 'walls').join(''), `maze ${maze.number}`);
        assert.equal(maze.marks, 1);
        if (answerPage) {
          assert.equal(maze.answer, paths(svg, 'answer').join(''));
          assert.equal(maze.dashes !== null, c.answerStyle === 'dashed');
        } else {
          assert.equal(maze.answer, null);
        }
      }));
      const dpi = 100;
      const renders = {};
      for (const [name, pdf] of [['page', ja.pdf], ['mazegen', ja.booklet]]) {
        tool('pdftoppm', ['-r', String(dpi), '-f', '1', '-l', '1', '-png', pdf, join(ja.dir, name)]);
        renders[name] = readPng(readFileSync(join(ja.dir, `${name}-1.png`)));
      }
      for (const maze of sheets[0]) {
        const graph = JSON.parse(graphs.find((f) => numbered(f.name) === `_${String(maze.number).padStart(2, '0')}.json`)
          .bytes.toString('utf8'));
        const open = new Set(graph.passages.map(([i, j]) => `${Math.min(i, j)} ${Math.max(i, j)}`));
        const [w, h] = graph.picture;
        const radius = ([x, y]) => Math.hypot(x - w / 2, y - h / 2);
        let checked = 0;
        for (const [i, j] of graph.neighbours) {
          const [a, b] = [graph.cells[i], graph.cells[j]];
          if (c.shape === 'circle' && Math.abs(radius(a) - radius(b)) > 0.5) continue;
          const wall = !open.has(`${Math.min(i, j)} ${Math.max(i, j)}`);
          const x = Math.floor((maze.left + maze.scale * (a[0] + b[0]) / 2) * dpi / 72);
          const y = Math.floor((maze.top + maze.scale * (a[1] + b[1]) / 2) * dpi / 72);
          for (const [name, image] of Object.entries(renders)) {
            const [r] = image.at(x, y);
            assert.ok(wall ? r < 128 : r > 200, `${name}, maze ${maze.number}: ${i}-${j} is ${r}, wall ${wall}`);
          }
          checked++;
        }
        assert.ok(checked >= graph.cells.length, `${checked} lines checked`);
      }
    });
  }
});

describe('a maze made again from its code', () => {
  for (const extra of [{}, {difficulty: 3}, {algorithm: 'kruskal'}]) {
    test(`the code printed for maze 2 ${JSON.stringify(extra)} makes mazegen's maze byte for byte`, {timeout: 60000},
         async () => {
      const page = await session.browser.newPage();
      await page.open(session.server.url);
      const run = {width: 17, height: 13, count: 3, seed: '5', format: 'svg', paper: 'a4', answer: true, ...extra};
      const files = await page.evaluate(makeBytesExpression(run));
      const caption = await page.evaluate(
        "[...document.querySelectorAll('#booklet text')].map((t) => t.textContent).find((t) => t.startsWith('No. 2 こたえ'))");
      const code = /([0-9A-Z]{4}(?:-[0-9A-Z]{1,4})+)\s*$/.exec(caption)[1];
      const remade = await page.evaluate(makeBytesExpression({code, format: 'svg'}));
      const native = runMazegen({code, format: 'svg'}, folder('maze-web-mazegen-'));
      assert.deepEqual(remade.map((f) => numbered(f.name)), ['_02.svg']);
      assert.equal(sha256(Buffer.from(remade[0].base64, 'base64')), sha256(native[0].bytes));
      // The same maze the run made as its second.
      const second = files.find((f) => numbered(f.name) === '_02.svg');
      assert.equal(sha256(Buffer.from(second.base64, 'base64')), sha256(native[0].bytes));
      // The address carries the code, and what it decides is taken from it.
      const address = new URL(await page.evaluate('location.href')).searchParams;
      assert.equal(address.get('code'), code);
      assert.equal(address.has('width'), false);
    });
  }
});

describe('a shaped maze made again from its code', () => {
  const cases = [{shape: 'hex', width: 9, height: 7, seed: '41', algorithm: 'wilson'},
                 {shape: 'triangle', width: 10, height: 6, seed: '42'},
                 {shape: 'circle', width: 10, height: 10, seed: '43', difficulty: 2}];
  for (const run of cases) {
    test(`${run.shape}: the code of maze 2, typed into its field, makes mazegen's maze of that shape byte for byte`,
         {timeout: 60000}, async () => {
      const page = await session.browser.newPage();
      await page.open(session.server.url);
      const files = await page.evaluate(makeBytesExpression({...run, count: 3, format: 'svg'}));
      const second = Buffer.from(files.find((f) => numbered(f.name) === '_02.svg').base64, 'base64').toString('utf8');
      const code = /<title>Maze ([0-9A-Z-]+)<\/title>/.exec(second)[1];
      // Typed into the form, on a form left square: the code's shape is shown
      // and the maze made of it.
      await page.open(`${session.server.url}?format=svg`);
      await page.until("document.body.dataset.ready === 'true'");
      await page.evaluate(`(() => {
        const field = document.getElementById('code');
        field.value = ${JSON.stringify(code)};
        field.dispatchEvent(new Event('input', {bubbles: true}));
        field.dispatchEvent(new Event('change', {bubbles: true}));
      })()`);
      await page.until(`document.getElementById('shape').value === '${run.shape}'`);
      assert.equal(await page.evaluate("document.getElementById('shape').disabled"), true);
      await page.evaluate(`document.getElementById('status').textContent = '';
                           document.getElementById('create').click()`);
      await page.until(done);
      assert.equal(await page.evaluate("document.getElementById('code-error').textContent"), '');
      const address = new URL(await page.evaluate('location.href')).searchParams;
      assert.equal(address.get('code'), code);
      assert.equal(address.has('shape'), false);
      // Its files, SVG and WMF, are mazegen --code's and the run's second maze.
      for (const format of ['svg', 'wmf']) {
        const remade = await page.evaluate(makeBytesExpression({code, format}));
        const native = runMazegen({code, format}, folder('maze-web-mazegen-'));
        assert.deepEqual(remade.map((f) => numbered(f.name)), native.map((f) => numbered(f.name)));
        assert.equal(sha256(Buffer.from(remade[0].base64, 'base64')), sha256(native[0].bytes), format);
        if (format === 'svg') assert.equal(Buffer.from(remade[0].base64, 'base64').toString('utf8'), second);
      }
    });
  }
});

// mazegen's words for the settings' usage error, its first line, in English.
function mazegenRefusal(args) {
  const run = spawnSync(mazegen, ['--lang', 'en', '--format', 'pdf', ...args], {encoding: 'utf8'});
  assert.equal(run.status, 2, run.stderr);
  return run.stderr.split('\n')[0];
}

describe('a title the print view cannot draw', () => {
  test('a character no font of the system has is refused beside the title with mazegen\'s reason', {timeout: 30000},
       async () => {
    const page = await session.browser.newPage();
    // U+0379 is assigned to no character: no font has it.
    const title = 'さんすう \u0379';
    await page.open(`${session.server.url}?${new URLSearchParams({paper: 'a4', title, lang: 'en', auto: ''})}`);
    await page.until("document.body.dataset.ready === 'true'");
    const shown = await page.evaluate("document.getElementById('title-error').textContent");
    const run = spawnSync(mazegen, ['--lang', 'en', '--paper', 'a4', '--title', title], {encoding: 'utf8', cwd: tmpdir()});
    assert.equal(run.status, 1, run.stderr);
    const reason = run.stderr.split('\n')[0].replace(/^mazegen: /, '');
    assert.equal(shown.toLowerCase(), reason.toLowerCase());
    assert.match(shown, /U\+0379$/);
    assert.equal(await page.evaluate("document.getElementById('result').hidden"), true);
    // The same title without it prints.
    const printable = new URLSearchParams({paper: 'a4', title: 'さんすう', lang: 'en', auto: ''});
    await page.open(`${session.server.url}?${printable}`);
    await page.until("document.body.dataset.ready === 'true' && !document.getElementById('result').hidden");
    assert.equal(await page.evaluate("document.getElementById('title-error').textContent"), '');
  });
});

describe('what a paper cannot hold', () => {
  test('200 × 200 on A4 is refused beside the paper with mazegen\'s reason: cells under 1 mm', {timeout: 30000}, async () => {
    const page = await session.browser.newPage();
    await page.open(`${session.server.url}?width=200&height=200&paper=a4&lang=en&auto`);
    await page.until("document.body.dataset.ready === 'true'");
    const shown = await page.evaluate("document.getElementById('paper-error').textContent");
    const reason = mazegenRefusal(['--paper', 'a4', '--width', '200', '--height', '200']);
    assert.match(shown, /1 mm/);
    // mazegen names its option first: the rest is the same reason.
    assert.ok(reason.toLowerCase().includes(shown.replace(/\.$/, '').toLowerCase().slice(0, 40)), `${shown} | ${reason}`);
    assert.equal(await page.evaluate("document.getElementById('result').hidden"), true);
  });

  test('a shaped maze a paper cannot hold is refused with mazegen\'s reason, in the sides asked for', {timeout: 60000},
       async () => {
    const cases = [
      [{shape: 'hex', width: 200, height: 200, paper: 'a4'}, 'paper', /200 columns × 200 rows of hexagons.*172 columns/],
      [{shape: 'circle', width: 8, height: 200, paper: 'a4', marks: true}, 'paper', /200 rings \(8 cells in the innermost\)/],
      [{shape: 'triangle', width: 60, height: 100, paper: 'b5', perPage: 6, marks: true}, 'paper', /100 rows of 60 triangles/],
      [{shape: 'hex', width: 20, height: 20, paper: 'a4', cellMm: 30}, 'cellMm', /20 columns × 20 rows of hexagons with cells of 30 mm/],
    ];
    const page = await session.browser.newPage();
    await page.open(`${session.server.url}?lang=en`);
    for (const [settings, field, words] of cases) {
      const shown = await page.evaluate(`MazeMaker.make(${JSON.stringify({...settings, format: 'svg'})})
        .then(() => 'made', (e) => e.message)`);
      const args = Object.entries(settings).flatMap(([name, value]) => value === true
        ? [`--${name}`] : [`--${name.replace(/[A-Z]/g, (c) => '-' + c.toLowerCase())}`, String(value)]);
      const reason = mazegenRefusal(args);
      const option = field === 'cellMm' ? '--cell-mm' : '--paper';
      assert.ok(shown.startsWith(`${field}: `), shown);
      assert.equal(shown.slice(field.length + 2).replace(/\.$/, '').toLowerCase(),
                   reason.replace(`mazegen: ${option}: `, '').toLowerCase());
      assert.match(shown, words);
      assert.notEqual(await page.evaluate(`document.getElementById('${field}-error').textContent`), '');
    }
  });
});
