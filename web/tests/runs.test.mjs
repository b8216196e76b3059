// Runs as a script and a hurried user meet them: bad values in the address
// and in make() told beside their fields with nothing made, two runs at
// once, Cancel and a run straight after it, a run that fails after one that
// worked.
import assert from 'node:assert/strict';
import {describe, test} from 'node:test';

import {makeExpression, numbered, runMazegen, sha256} from './browser.mjs';
import {useBrowser} from './session.mjs';

const session = useBrowser();

function mazegenFiles(settings) {
  const path = session.folder('maze-web-mazegen-');
  return runMazegen(settings, path).map((f) => [numbered(f.name), sha256(f.bytes)]);
}

const shown = (id) => `document.getElementById('${id}').textContent`;

describe('a bad value in the address is told beside its field, and nothing is made', () => {
  const cases = [
    ['paper=b4x', 'paper', 'A4、A3、A5、B4、B5、レター、リーガル のどれかを選んでください。'],
    ['format=pdf', 'format', 'PNG、SVG、WMF、JSON のどれかを選んでください。'],
    ['answer=maybe', 'answer', 'true か false を指定してください。'],
    ['width=abc', 'width', '3から2184までの整数を入力してください。'],
    ['difficulty=2,9', 'difficulty', '1から5までの整数を入力してください。'],
    ['code=ZZZZ-ZZZZ', 'code', 'コードではありません（文字の誤り、不足、余分）。'],
    ['paper=a4&cellMm=0.5', 'cellMm', '1から100までの数を入力してください。'],
    ['paper=a4&perPage=3', 'perPage', '1、2、4、6 のどれかを選んでください。'],
  ];
  for (const [query, field, message] of cases) {
    test(`?${query}&auto`, {timeout: 30000}, async () => {
      const page = await session.browser.newPage();
      await page.open(`${session.server.url}?${query}&auto`);
      assert.equal(await page.evaluate(shown(`${field}-error`)), message);
      assert.equal(await page.evaluate(shown('status')), '入力を確かめてください。');
      assert.equal(await page.evaluate("document.getElementById('result').hidden"), true);
      assert.equal(await page.evaluate("document.getElementById('progress-box').hidden"), true);
    });
  }

  test('a title and a name line in the address are the print\'s', {timeout: 30000}, async () => {
    const page = await session.browser.newPage();
    await page.open(`${session.server.url}?paper=b4&title=${encodeURIComponent('こくご')}&nameLine=1&format=svg&auto`);
    await page.until(`${shown('status')} === '作成しました。'`);
    const words = await page.evaluate("[...document.querySelectorAll('#booklet text')].map((t) => t.textContent)");
    assert.ok(words.includes('こくご') && words.includes('なまえ'), words.join(' | '));
  });
});

describe('a bad value in make() is refused with its reason, beside its field too', () => {
  const cases = [
    // Beyond 2^53 a number is no longer the seed it was written as.
    ['{seed: 9007199254740993}', 'seed', 'seed: 9007199254740992 is beyond the whole numbers a script can hold exactly'],
    ['{count: 2.5}', 'count', 'count: 2.5 is beyond the whole numbers'],
    ["{answer: 'maybe'}", 'answer', 'answer: Give true or false.'],
    ['{answer: 1}', 'answer', 'answer: Give true or false.'],
    ["{paper: 'b4x'}", 'paper', 'paper: Choose one of A4, A3, A5, B4 (JIS), B5 (JIS), Letter, Legal.'],
    ["{format: 'pdf'}", 'format', 'format: Choose one of PNG, SVG, WMF, JSON.'],
    ["{difficulty: '2,9'}", 'difficulty', 'difficulty: Enter a whole number from 1 to 5.'],
    ["{code: 'ZZZZ'}", 'code', 'code: This is not a maze code'],
    ["{paper: 'a4', wallMm: 30}", 'wallMm', 'wallMm: Enter a number from'],
    // What the pages cannot hold, by the core's booklet checks.
    ["{paper: 'a4', width: 20, height: 20, cellMm: 50}", 'cellMm',
     'cellMm: A 20 × 20 maze of 50 mm cells does not fit a4 at 1 a page; the largest cells that fit are 9.96 mm'],
    ["{paper: 'a4', width: 20, height: 20, cellMm: 5, wallMm: 3}", 'wallMm',
     'wallMm: Walls of 3 mm are wider than half a cell of 5 mm'],
    ["{paper: 'b5', perPage: 6, width: 120, height: 120}", 'paper', 'paper: The cells of a 120 × 120 maze on b5 at 6 a page'],
  ];
  for (const [settings, field, message] of cases) {
    test(settings, {timeout: 30000}, async () => {
      const page = await session.browser.newPage();
      await page.open(session.server.url);
      const error = await page.evaluate(`MazeMaker.make(${settings}).then(() => 'made', (e) => e.message)`);
      assert.ok(error.startsWith(message), error);
      assert.notEqual(await page.evaluate(shown(`${field}-error`)), '');
      assert.equal(await page.evaluate("document.getElementById('result').hidden"), true);
    });
  }

  test('a code with a setting it decides', {timeout: 30000}, async () => {
    const page = await session.browser.newPage();
    await page.open(session.server.url);
    await page.evaluate(makeExpression({width: 9, height: 9, count: 2, seed: '4', paper: 'a4', format: 'svg'}));
    const code = await page.evaluate(
      "[...document.querySelectorAll('#booklet text')].map((t) => t.textContent).join(' ').match(/\\b2: ([0-9A-Z]{4}(?:-[0-9A-Z]{1,4})+)/)[1]");
    const error = await page.evaluate(`MazeMaker.make({code: '${code}', width: 12}).then(() => 'made', (e) => e.message)`);
    assert.match(error, /^width: Not with a code/);
  });
});

describe('runs one after another', () => {
  const long = {width: 2000, height: 2000, count: 40, seed: '1', format: 'wmf'};
  const small = {width: 21, height: 13, seed: '77', format: 'svg', answer: true};
  const running = `({create: document.getElementById('create').disabled, cancel: document.getElementById('cancel').disabled,
                     status: document.getElementById('status').textContent})`;

  test('a make() during a run is refused, and the run goes on shown as running, with Cancel', {timeout: 60000},
       async () => {
    const page = await session.browser.newPage();
    await page.open(session.server.url);
    await page.evaluate(`void (window.first = MazeMaker.make(${JSON.stringify({...long, count: 3, width: 1500, height: 1500})})
                           .then((files) => files.length))`);
    await page.until("document.getElementById('progress-box').hidden === false");
    const second = await page.evaluate(`MazeMaker.make(${JSON.stringify(small)}).then(() => 'made', (e) => e.message)`);
    assert.match(second, /^busy/);
    const state = await page.evaluate(running);
    assert.equal(state.create, true);
    assert.equal(state.cancel, false);
    assert.match(state.status, /^作成中/);
    assert.equal(await page.evaluate('window.first'), 3);
    assert.equal(await page.evaluate(shown('status')), '作成しました。');
  });

  test('Cancel, then make() at once: the new run is shown running and makes mazegen\'s files', {timeout: 60000},
       async () => {
    const page = await session.browser.newPage();
    await page.open(session.server.url);
    await page.evaluate(`void (window.first = MazeMaker.make(${JSON.stringify(long)}).catch((e) => e.message))`);
    await page.until("document.getElementById('progress-box').hidden === false");
    const next = {width: 700, height: 700, count: 2, seed: '78', format: 'svg'};
    // What the page showed from the Cancel on, however soon the new run ends.
    await page.evaluate(`window.shown = [];
      new MutationObserver(() => window.shown.push({running: !document.getElementById('progress-box').hidden,
                                                    cancel: !document.getElementById('cancel').disabled}))
        .observe(document.getElementById('progress-box'), {attributes: true});
      document.getElementById('cancel').click();
      void (window.second = MazeMaker.make(${JSON.stringify(next)}))`);
    assert.equal(await page.evaluate('window.first'), 'cancelled');
    const web = await page.evaluate(`window.second.then((files) => Promise.all(files.map(async (f) => [f.name.slice(14),
      [...new Uint8Array(await crypto.subtle.digest('SHA-256', f.bytes))].map((b) => b.toString(16).padStart(2, '0'))
        .join('')])))`);
    assert.deepEqual(web, mazegenFiles(next));
    // Cancelled, then the new run shown as running with its Cancel, then done.
    assert.deepEqual(await page.evaluate('window.shown'),
                     [{running: false, cancel: false}, {running: true, cancel: true}, {running: false, cancel: false}]);
    assert.equal(await page.evaluate(shown('status')), '作成しました。');
  });

  test('a run that fails after one that worked clears the old result and its download', {timeout: 60000}, async () => {
    const page = await session.browser.newPage();
    await page.open(session.server.url);
    await page.evaluate(makeExpression(small));
    assert.equal(await page.evaluate("document.getElementById('result').hidden"), false);
    // A fresh run worker (after Cancel) that cannot load its module: the
    // network refuses it.
    await page.evaluate(`void MazeMaker.make(${JSON.stringify(long)}).catch(() => {})`);
    await page.until("document.getElementById('progress-box').hidden === false");
    await page.evaluate("document.getElementById('cancel').click()");
    await page.send('Fetch.enable', {patterns: [{urlPattern: '*worker.js*'}, {urlPattern: '*mazemaker.wasm*'}]});
    page.browser.listeners.add((message) => {
      if (message.sessionId === page.sessionId && message.method === 'Fetch.requestPaused')
        page.send('Fetch.failRequest', {requestId: message.params.requestId, errorReason: 'ConnectionRefused'});
    });
    await page.evaluate("document.getElementById('create').click()");
    await page.until(`${shown('status')}.startsWith('エラー')`);
    assert.equal(await page.evaluate("document.getElementById('result').hidden"), true);
    assert.equal(await page.evaluate("document.getElementById('create').disabled"), false);
    assert.equal(await page.evaluate("document.getElementById('cancel').disabled"), true);
  });
});
