// The page as a user meets it: the keyboard, the download, bad input, a
// cancelled run, the print booklet printed to PDF, the requests it makes,
// and the single file opened from a file path.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {mkdirSync, readFileSync, statSync, writeFileSync} from 'node:fs';
import {basename, join} from 'node:path';
import {describe, test} from 'node:test';

import {Browser, makeBytesExpression, makeExpression, mazegen, numbered, runMazegen, sha256, singleFile}
  from './browser.mjs';
import {tool, useBrowser} from './session.mjs';
import {readPng, sides, wallsOfSvg} from './png.mjs';

const session = useBrowser();
const {folder} = session;

// Every request the page made went to its own files.
function assertOnlyOwnRequests(page, origin) {
  const outside = page.requests.filter((url) => !url.startsWith(origin) && !/^(blob|data):/.test(url));
  assert.deepEqual(outside, []);
}

// The path of the next download once it is complete.
function downloadFinished() {
  return new Promise((resolve) => {
    const listener = (message) => {
      if (message.method === 'Browser.downloadProgress' && message.params.state === 'completed') {
        session.browser.listeners.delete(listener);
        resolve(message.params.filePath);
      }
    };
    session.browser.listeners.add(listener);
  });
}

async function tabTo(page, id) {
  for (let i = 0; i < 40; i++) {
    await page.press('Tab');
    if ((await page.evaluate('document.activeElement.id')) === id) return;
  }
  throw new Error(`Tab never reached #${id}`);
}

describe('the fields are the core\'s', () => {
  test('every number\'s range and every list\'s choices are what the module describes', {timeout: 30000}, async () => {
    const page = await session.browser.newPage();
    await page.open(session.server.url);
    // The module's description, asked of a worker of its own.
    const core = await page.evaluate(`new Promise((resolve) => {
      const worker = new Worker('worker.js');
      worker.onmessage = (event) => { worker.terminate(); resolve(event.data.answer); };
      worker.postMessage({type: 'describe', id: 1});
    })`);
    const fields = await page.evaluate(`Object.fromEntries([...document.querySelectorAll('#settings input, #settings select')]
      .map((e) => [e.id, e.tagName === 'SELECT' ? [...e.options].map((o) => o.value)
                                                 : {min: e.min, max: e.max, type: e.type}]))`);
    for (const name of ['width', 'height', 'wallWidth', 'dpi']) {
      assert.deepEqual([Number(fields[name].min), Number(fields[name].max)], [core.ranges[name].min, core.ranges[name].max],
                       name);
    }
    assert.deepEqual([...fields.format].sort(), core.formats.map((f) => f.name).sort());
    assert.deepEqual(fields.algorithm, core.carvings);
    assert.deepEqual(fields.paper, ['', ...core.papers.map((p) => p.name)]);
    assert.deepEqual(fields.perPage, core.grids.map((g) => String(g.perPage)));
    assert.deepEqual(fields.answersPerPage, ['', ...core.answerGrids.map((g) => String(g.perPage))]);
    for (const name of ['cellMm', 'wallMm'])
      assert.deepEqual([Number(fields[name].min), Number(fields[name].max)], [core.ranges[name].min, core.ranges[name].max]);
    // One toggle a rating.
    const ratings = [];
    for (let r = core.ranges.difficulty.min; r <= core.ranges.difficulty.max; r++) ratings.push(String(r));
    assert.deepEqual(await page.evaluate("[...document.querySelectorAll('#difficulty-choices input')].map((i) => i.value)"),
                     ratings);
    // The module's figures are the core's as mazegen, built natively, tells them.
    const help = spawnSync(mazegen, ['--help', '--lang', 'en'], {encoding: 'utf8'}).stdout;
    for (const [option, name] of [['--width', 'width'], ['--height', 'height'], ['--wall-width', 'wallWidth'],
                                  ['--dpi', 'dpi']]) {
      const range = help.match(new RegExp(`^\\s*${option} .*?\\((\\d+) to (\\d+)`, 'm'));
      assert.ok(range, option);
      assert.deepEqual([core.ranges[name].min, core.ranges[name].max], [Number(range[1]), Number(range[2])], option);
    }
    for (const paper of core.papers) assert.match(help, new RegExp(`--paper .*\\b${paper.name}\\b`));
  });
});

describe('the page\'s language', () => {
  const labels = "['width', 'height', 'count', 'color', 'create'].map((id) => " +
                 "(document.querySelector(`label[for=${id}]`) ?? document.getElementById(id)).textContent)" +
                 ".concat(document.getElementById('preview').getAttribute('aria-label'))";
  test('Japanese by default, with the window\'s labels; the switch turns it into English', {timeout: 30000}, async () => {
    const page = await session.browser.newPage();
    await page.open(session.server.url);
    assert.equal(await page.evaluate('document.documentElement.lang'), 'ja');
    assert.deepEqual(await page.evaluate(labels), ['迷路幅', '迷路高', '作成数', '壁の色', '迷路作成', '迷路 No. 1']);
    await page.evaluate("document.getElementById('language').click()");
    assert.deepEqual(await page.evaluate(labels), ['Maze width', 'Maze height', 'Number of mazes', 'Wall colour',
                                                   'Create mazes', 'Maze No. 1']);
  });

  test('English where the browser asks for it', {timeout: 30000}, async () => {
    const english = await Browser.launch({language: 'en-GB'});
    try {
      const page = await english.newPage();
      await page.open(session.server.url);
      assert.equal(await page.evaluate('document.documentElement.lang'), 'en');
      assert.equal(await page.evaluate('document.title'), 'Maze maker');
    } finally {
      await english.close();
    }
  });
});

describe('from the keyboard only', () => {
  test('fill the fields, start the run, receive the zip of mazegen\'s files', {timeout: 60000}, async () => {
    const page = await session.browser.newPage();
    await page.open(session.server.url);
    const downloads = folder('maze-web-download-');
    await session.allowDownloads(downloads);
    for (const [id, text] of [['count', '3'], ['width', '12'], ['height', '9'], ['seed', '42']]) {
      // The seed is under "more", which opens from the keyboard too.
      if (id === 'seed') {
        await tabTo(page, 'more-summary');
        await page.press('Enter');
      }
      await tabTo(page, id);
      // Entering a field from the keyboard selects its text: typing replaces it.
      await page.type(text);
      assert.equal(await page.evaluate(`document.getElementById('${id}').value`), text);
    }
    await tabTo(page, 'format');
    await page.press('ArrowDown');
    assert.equal(await page.evaluate("document.getElementById('format').value"), 'svg');
    await tabTo(page, 'answer');
    await page.press('Space');
    assert.equal(await page.evaluate("document.getElementById('answer').checked"), true);
    // The focus shows where it is.
    const outline = await page.evaluate("getComputedStyle(document.activeElement).outlineStyle");
    assert.equal(outline, 'solid');
    await tabTo(page, 'create');
    await page.press('Enter');
    await page.until("document.getElementById('status').textContent === '作成しました。'");
    assert.equal(await page.evaluate('document.activeElement.id'), 'download');
    const finished = downloadFinished();
    await page.press('Enter');
    const suggestedFilename = basename(await finished);
    assert.match(suggestedFilename, /^\d{14}\.zip$/);
    const zip = join(downloads, suggestedFilename);
    const names = tool('unzip', ['-Z1', zip]).trim().split('\n');
    const native = runMazegen({width: 12, height: 9, count: 3, seed: 42, format: 'svg', answer: true},
                              folder('maze-web-mazegen-'));
    const stamp = suggestedFilename.slice(0, 14);
    assert.deepEqual(names.sort(), native.map((f) => stamp + numbered(f.name)));
    for (const file of native) {
      const inside = spawnSync('unzip', ['-p', zip, stamp + numbered(file.name)]).stdout;
      assert.equal(sha256(inside), sha256(file.bytes), file.name);
    }
    // The address now holds the settings and the seed.
    const address = new URL(await page.evaluate('location.href'));
    assert.deepEqual(Object.fromEntries(address.searchParams),
                     {width: '12', height: '9', count: '3', seed: '42', format: 'svg', answer: '1'});
    assertOnlyOwnRequests(page, session.server.url);
    assert.deepEqual(page.consoleErrors, []);
  });
});

describe('the download', () => {
  test('one file comes as it is, under mazegen\'s name', {timeout: 30000}, async () => {
    const page = await session.browser.newPage();
    await page.open(`${session.server.url}?width=33&height=21&seed=8&color=804020&format=wmf&auto`);
    await page.until("document.getElementById('status').textContent === '作成しました。'");
    const downloads = folder('maze-web-download-');
    await session.allowDownloads(downloads);
    const finished = downloadFinished();
    await page.evaluate("document.getElementById('download').click()");
    const name = basename(await finished);
    assert.match(name, /^\d{14}_01\.wmf$/);
    const native = runMazegen({width: 33, height: 21, seed: 8, color: '804020'}, folder('maze-web-mazegen-'));
    assert.equal(sha256(readFileSync(join(downloads, name))), sha256(native[0].bytes));
  });
});

describe('the download of a large run', () => {
  test('a zip of many megabytes holds mazegen\'s files', {timeout: 90000}, async () => {
    const page = await session.browser.newPage();
    await page.open(`${session.server.url}?width=1000&height=1000&count=3&seed=77&format=wmf&auto`);
    await page.until("document.getElementById('status').textContent === '作成しました。'", 60000);
    const downloads = folder('maze-web-download-');
    await session.allowDownloads(downloads);
    const finished = downloadFinished();
    await page.evaluate("document.getElementById('download').click()");
    const zip = await finished;
    // More than the worker gathers into one Blob at a time.
    assert.ok(statSync(zip).size > 16 << 20, `${statSync(zip).size} bytes`);
    const native = runMazegen({width: 1000, height: 1000, count: 3, seed: 77}, folder('maze-web-mazegen-'));
    const stamp = basename(zip).slice(0, 14);
    for (const file of native) {
      const inside = spawnSync('unzip', ['-p', zip, stamp + numbered(file.name)], {maxBuffer: 1 << 28}).stdout;
      assert.equal(sha256(inside), sha256(file.bytes), file.name);
    }
  });
});

describe('bad input is shown beside its field and starts nothing', () => {
  const cases = [
    ['ja', 'width', '2', '3から2184までの整数を入力してください。'],
    ['ja', 'width', '', '入力してください。'],
    ['ja', 'height', '2185', '3から2184までの整数を入力してください。'],
    ['ja', 'count', '0', '1から1000までの整数を入力してください。'],
    ['ja', 'wallWidth', '8', '1から7までの整数を入力してください。'],
    ['ja', 'seed', '18446744073709551616', '0から18446744073709551615までの整数を入力してください。'],
    ['ja', 'seed', '-1', '0から18446744073709551615までの整数を入力してください。'],
    ['en', 'height', '1.5', 'Enter a whole number from 3 to 2184.'],
    ['en', 'count', '', 'Enter a value.'],
    ['ja', 'dpi', '9', '10から2400までの整数を入力してください。', '&format=png'],
    ['en', 'dpi', '2401', 'Enter a whole number from 10 to 2400.', '&format=png'],
  ];
  for (const [language, field, text, message, query = ''] of cases) {
    test(`${language}: ${field} = '${text}'`, {timeout: 30000}, async () => {
      const page = await session.browser.newPage();
      await page.open(`${session.server.url}?lang=${language}${query}`);
      await page.evaluate(`document.getElementById('${field}').value = ${JSON.stringify(text)}`);
      await page.evaluate("document.getElementById('create').click()");
      assert.equal(await page.evaluate(`document.getElementById('${field}-error').textContent`), message);
      assert.equal(await page.evaluate(`document.getElementById('${field}').getAttribute('aria-invalid')`), 'true');
      assert.equal(await page.evaluate('document.activeElement.id'), field);
      assert.equal(await page.evaluate("document.getElementById('status').textContent"),
                   language === 'ja' ? '入力を確かめてください。' : 'Check the settings.');
      // Nothing ran: no result is shown, and no worker was loaded but the
      // one that answers the form's questions.
      assert.equal(await page.evaluate("document.getElementById('result').hidden"), true);
      assert.ok(page.requests.filter((url) => url.endsWith('worker.js')).length <= 1);
    });
  }

  test('a PNG beyond the size limit is refused at the dpi field', {timeout: 30000}, async () => {
    const page = await session.browser.newPage();
    await page.open(`${session.server.url}?format=png&width=2184&height=2184&dpi=2400`);
    await page.evaluate("document.getElementById('create').click()");
    // The core's reason comes from the worker that answers the form's questions.
    await page.until("document.getElementById('dpi-error').textContent !== ''");
    assert.equal(await page.evaluate("document.getElementById('dpi-error').textContent"),
                 '2184 × 2184 の迷路は 2400 dpi で 819000 × 819000 画素になり、1 辺 32767 画素、全部で 100000000 画素の上限を' +
                 '超えます。解像度か大きさを下げてください。');
    assert.equal(await page.evaluate("document.getElementById('result').hidden"), true);
  });
});

describe('long runs', () => {
  test('a cancelled run leaves the page usable', {timeout: 60000}, async () => {
    const page = await session.browser.newPage();
    await page.open(`${session.server.url}?width=2000&height=2000&count=50&seed=1&format=wmf`);
    await page.evaluate("document.getElementById('create').click()");
    await page.until("document.getElementById('progress-box').hidden === false");
    // The page answers while the worker carves.
    assert.equal(await page.evaluate("document.getElementById('cancel').disabled"), false);
    // A moment into the run, while the worker is still on its first mazes.
    await new Promise((resolve) => setTimeout(resolve, 1000));
    assert.match(await page.evaluate("document.getElementById('status').textContent"), /^作成中… \d+ \/ 50$/);
    await page.evaluate("document.getElementById('cancel').click()");
    await page.until("document.getElementById('status').textContent === '中止しました。'");
    assert.equal(await page.evaluate("document.getElementById('create').disabled"), false);
    assert.equal(await page.evaluate("document.getElementById('progress-box').hidden"), true);
    const web = await page.evaluate(makeExpression({width: 30, height: 20, seed: '5', format: 'wmf'}));
    const native = runMazegen({width: 30, height: 20, seed: 5}, folder('maze-web-mazegen-'));
    assert.equal(web[0].sha256, sha256(native[0].bytes));
  });
});

describe('the print booklet', () => {
  const cases = [
    {paper: 'a4', perPage: 2, count: 3, answer: true, pages: 4, size: [595.276, 841.89]},
    {paper: 'letter', perPage: 1, count: 2, answer: false, pages: 2, size: [612, 792]},
    {paper: 'a4', perPage: 6, count: 7, answer: false, pages: 2, size: [595.276, 841.89]},
    // Rated mazes: the stars after each number, on the answer pages too.
    {paper: 'a4', perPage: 4, count: 5, answer: true, pages: 4, size: [595.276, 841.89], carving: {difficulty: 3}},
    {paper: 'letter', perPage: 2, count: 2, answer: false, pages: 1, size: [612, 792], carving: {algorithm: 'eller'}},
  ];
  for (const c of cases) {
    test(JSON.stringify(c), {timeout: 60000}, async () => {
      const settings = {width: 10, height: 12, seed: '11', count: c.count, paper: c.paper, perPage: c.perPage,
                        answer: c.answer, wallWidth: 2, lang: 'ja', ...c.carving};
      const page = await session.browser.newPage();
      const query = new URLSearchParams({...settings, answer: c.answer ? '1' : '0', auto: ''});
      await page.open(`${session.server.url}?${query}`);
      await page.until("document.getElementById('status').textContent === '作成しました。'");
      // Each maze's picture where the core's plan puts it: its origin and scale.
      const placements = await page.evaluate(`[...document.querySelectorAll('#booklet .sheet')].map((sheet) =>
        [...sheet.querySelectorAll('g[data-number]')].map((g) => ({left: Number(g.dataset.left),
                                                                  top: Number(g.dataset.top),
                                                                  scale: Number(g.dataset.scale)})))`);
      assert.equal(placements.flat().length, c.count * (c.answer ? 2 : 1));
      const stamp = await page.evaluate(
        "([...document.querySelectorAll('#booklet text')].map((t) => t.textContent).join(' ').match(/\\d{14}/) || [''])[0]");
      const {data} = await page.send('Page.printToPDF', {preferCSSPageSize: true, printBackground: true});
      const dir = folder('maze-web-print-');
      const printed = join(dir, 'page.pdf');
      writeFileSync(printed, Buffer.from(data, 'base64'));
      const nativeFolder = join(dir, 'mazegen');
      mkdirSync(nativeFolder);
      const native = runMazegen({...settings, format: 'pdf'}, nativeFolder);
      const booklet = join(nativeFolder, native[0].name);

      for (const pdf of [printed, booklet]) {
        const info = tool('pdfinfo', [pdf]);
        assert.match(info, new RegExp(`Pages:\\s+${c.pages}\\n`), pdf);
        // Chromium rounds the page to its own grid, a fraction of a point.
        const [, width, height] = /Page size:\s+([\d.]+) x ([\d.]+) pts/.exec(info);
        assert.ok(Math.abs(width - c.size[0]) < 0.5 && Math.abs(height - c.size[1]) < 0.5, `${pdf}: ${width} x ${height}`);
      }
      // The captions, in order, page by page: "No. N", on answer pages
      // "No. N こたえ", for rated mazes then the difficulty, and on answer
      // pages alone the run's stamp.
      const text = (pdf) => tool('pdftotext', ['-layout', pdf, '-']);
      const captions = (pdf) => [...text(pdf).matchAll(/No\. (\d+)/g)];
      const printedCaptions = captions(printed);
      assert.deepEqual(printedCaptions.map((m) => m[1]), captions(booklet).map((m) => m[1]));
      const stamps = [...text(printed).matchAll(/\d{14}/g)].map((m) => m[0]);
      assert.deepEqual(stamps, Array(c.answer ? c.count : 0).fill(stamp));
      assert.equal(printedCaptions.length, c.count * (c.answer ? 2 : 1));
      if (c.carving?.difficulty) {
        // The tools' output is read byte for byte (latin1), so the stars are too.
        const stars = Buffer.from('★'.repeat(c.carving.difficulty) + '☆'.repeat(5 - c.carving.difficulty))
          .toString('latin1');
        for (const pdf of [printed, booklet])
          assert.equal(tool('pdftotext', [pdf, '-']).split(stars).length - 1, printedCaptions.length, pdf);
      }
      // Each caption's words where mazegen's booklet puts them: the same
      // font, the two spaces, the centring and the baseline.
      const words = (pdf) => [...tool('pdftotext', ['-bbox', '-f', '1', '-l', '1', pdf, '-'])
        .matchAll(/<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)<\/word>/g)]
        .map(([, x, y, text]) => ({x: Number(x), y: Number(y), text: /^\d{14}$/.test(text) ? 'stamp' : text}));
      const printedWords = words(printed);
      const bookletWords = words(booklet);
      assert.deepEqual(printedWords.map((w) => w.text), bookletWords.map((w) => w.text));
      printedWords.forEach((w, i) => {
        const m = bookletWords[i];
        assert.ok(Math.abs(w.x - m.x) < 1 && Math.abs(w.y - m.y) < 1, `${w.text} at ${w.x},${w.y}; mazegen's at ${m.x},${m.y}`);
      });

      // Each maze's walls where the layout puts them, in the page's print
      // and in mazegen's booklet alike.
      const svgs = await page.evaluate(makeBytesExpression({width: 10, height: 12, seed: '11', count: c.count,
                                                            format: 'svg', wallWidth: 2, ...c.carving}));
      const dpi = 100;
      const renders = {};
      for (const [name, pdf] of [['page', printed], ['mazegen', booklet]]) {
        tool('pdftoppm', ['-r', String(dpi), '-f', '1', '-l', '1', '-png', pdf, join(dir, name)]);
        renders[name] = readPng(readFileSync(join(dir, `${name}-1.png`)));
      }
      placements[0].forEach((place, slot) => {
        const maze = wallsOfSvg(Buffer.from(svgs[slot].base64, 'base64').toString('utf8'));
        const scale = place.scale;
        for (const side of sides(maze)) {
          const x = Math.floor((place.left + scale * side.x) * dpi / 72);
          const y = Math.floor((place.top + scale * side.y) * dpi / 72);
          for (const [name, image] of Object.entries(renders)) {
            const [r] = image.at(x, y);
            assert.ok(side.wall ? r < 128 : r > 200,
                      `${name}, maze ${slot + 1}: side at ${side.x},${side.y} is ${r}, wall ${side.wall}`);
          }
        }
      });
    });
  }
});

describe('the single file', () => {
  test('works opened from a file path and asks for nothing outside it', {timeout: 60000}, async () => {
    const page = await session.browser.newPage();
    await page.open(`file://${singleFile}`);
    for (const settings of [{width: 25, height: 14, seed: '99', answer: true, format: 'wmf'},
                            {width: 9, height: 9, seed: '3', format: 'svg', count: 2}]) {
      const web = await page.evaluate(makeExpression(settings));
      const native = runMazegen(settings, folder('maze-web-mazegen-'));
      assert.deepEqual(web.map((f) => [numbered(f.name), f.sha256]), native.map((f) => [numbered(f.name), sha256(f.bytes)]));
    }
    const png = await page.evaluate(makeBytesExpression({width: 6, height: 6, seed: '2', format: 'png', paper: 'a4'}));
    assert.equal(readPng(Buffer.from(png[0].base64, 'base64')).width, 90);
    assert.equal(await page.evaluate("document.querySelectorAll('#booklet .sheet').length"), 1);
    assertOnlyOwnRequests(page, `file://${singleFile}`);
    assert.deepEqual(page.consoleErrors, []);
  });

  for (const form of ['served', 'single']) {
    test(`the ${form} page's policy refuses a request to another address`, {timeout: 30000}, async () => {
      const page = await session.browser.newPage();
      await page.open(form === 'served' ? session.server.url : `file://${singleFile}`);
      const refused = await page.evaluate(`new Promise((resolve) => {
        document.addEventListener('securitypolicyviolation', (e) => resolve(e.violatedDirective), {once: true});
        const image = new Image();
        image.src = 'http://127.0.0.1:9/outside.png';
      })`);
      assert.equal(refused, 'img-src');
      for (let i = 0; i < 40 && page.blocked.length === 0; i++) await new Promise((r) => setTimeout(r, 50));
      assert.deepEqual(page.blocked, ['http://127.0.0.1:9/outside.png']);
    });
  }
});

describe('the maze\'s shape', () => {
  // Runs the form with the fields set and the shape given, and returns the
  // one SVG it downloads.
  async function svgOfForm(page, fields) {
    const downloads = folder('maze-web-download-');
    await session.allowDownloads(downloads);
    for (const [id, value] of Object.entries(fields))
      await page.evaluate(`document.getElementById('${id}').value = ${JSON.stringify(value)}`);
    const finished = downloadFinished();
    await page.evaluate("document.getElementById('create').click()");
    await page.until("document.getElementById('status').textContent === '作成しました。'");
    await page.evaluate("document.getElementById('download').click()");
    return readFileSync(await finished);
  }

  test('a picture picked is read in the page and makes mazegen\'s maze of it', {timeout: 60000}, async () => {
    const made = folder('maze-web-picture-');
    runMazegen({format: 'png', width: 14, height: 9, seed: '3', name: 'picture'}, made);
    const picture = join(made, 'picture_01.png');
    const page = await session.browser.newPage();
    await page.open(session.server.url);
    // A file chosen as the file picker gives it.
    await page.evaluate(`(() => {
      const bytes = Uint8Array.from(atob('${readFileSync(picture).toString('base64')}'), (c) => c.charCodeAt(0));
      const chosen = new DataTransfer();
      chosen.items.add(new File([bytes], 'picture.png', {type: 'image/png'}));
      const input = document.getElementById('mask-picture');
      input.files = chosen.files;
      input.dispatchEvent(new Event('change', {bubbles: true}));
    })()`);
    const svg = await svgOfForm(page, {width: '48', height: '30', seed: '77', format: 'svg'});
    const native = runMazegen({width: 48, height: 30, seed: '77', format: 'svg', mask: picture}, folder('maze-web-mazegen-'));
    assert.equal(sha256(svg), sha256(native[0].bytes));
    assert.equal(page.requests.filter((url) => url.includes('picture')).length, 0, 'the picture went nowhere');
  });

  test('a word typed shapes the maze, its code one of a mask', {timeout: 60000}, async () => {
    const page = await session.browser.newPage();
    await page.open(session.server.url);
    const svg = (await svgOfForm(page, {width: '60', height: '24', seed: '5', format: 'svg', 'mask-word': 'めいろ'}))
      .toString('utf8');
    const code = /<title>Maze ([^<]*)<\/title>/.exec(svg)[1];
    // mazegen knows the code for one of a mask, which it must be given.
    const run = spawnSync(mazegen, ['--lang', 'en', '--code', code, '--format', 'svg', '--output', folder('maze-web-code-')],
                          {encoding: 'utf8'});
    assert.equal(run.status, 2);
    assert.match(run.stderr, /the code's maze was made on a mask/);
    // A word of no letter is refused at the shape's field.
    await page.evaluate("document.getElementById('mask-word').value = ' '");
    await page.evaluate("document.getElementById('create').click()");
    await page.until("document.getElementById('mask-error').textContent !== ''");
    assert.match(await page.evaluate("document.getElementById('mask-error').textContent"), /迷路のマスになる所がありません/);
  });
});
