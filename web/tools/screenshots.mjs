// Screenshots of the page for docs/ and for looking at it: a B4 worksheet
// on a desktop in Japanese and in English, the preview with and without the
// answer, the print view, the page on a phone, the first page of the B4
// worksheet as the browser prints it, and a maze played on a phone: half
// walked in Japanese, solved in English.
// Usage: node web/tools/screenshots.mjs OUT_DIR   (after the web build; pdftoppm)
import {spawnSync} from 'node:child_process';
import {mkdirSync, rmSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';

import {Browser, serve, siteDir, temporaryFolder} from '../tests/browser.mjs';

const out = process.argv[2] ?? 'docs';
mkdirSync(out, {recursive: true});
const server = await serve(siteDir);
const browser = await Browser.launch();
const scratch = temporaryFolder('maze-web-shots-');
const worksheet = new URLSearchParams({paper: 'b4', perPage: '4', count: '8', difficulty: '2,4', title: 'さんすう めいろ',
                                       nameLine: '1', answer: '1', width: '20', height: '20', seed: '20240203',
                                       marks: '1'}).toString();
try {
  const page = await browser.newPage();
  await page.send('Emulation.setDeviceMetricsOverride', {width: 1200, height: 1250, deviceScaleFactor: 1, mobile: false});
  for (const language of ['ja', 'en']) {
    await page.open(`${server.url}?${worksheet}&lang=${language}&auto`);
    await page.until("document.getElementById('result').hidden === false");
    await page.evaluate('scrollTo(0, 0)');
    await page.screenshot(join(out, `web_${language}.png`));
  }
  await page.evaluate("document.getElementById('viewer').scrollIntoView()");
  await page.evaluate("document.getElementById('showAnswer').click()");
  await page.screenshot(join(out, 'web_en_answer.png'));
  await page.send('Emulation.setEmulatedMedia', {media: 'print'});
  await page.send('Emulation.setDeviceMetricsOverride', {width: 1000, height: 1380, deviceScaleFactor: 1, mobile: false});
  await page.evaluate('scrollTo(0, 0)');
  await page.screenshot(join(out, 'web_print.png'));

  // The first page of the Japanese worksheet as the browser prints it.
  await page.send('Emulation.setEmulatedMedia', {media: ''});
  await page.open(`${server.url}?${worksheet}&auto`);
  await page.until("document.getElementById('result').hidden === false");
  const {data} = await page.send('Page.printToPDF', {preferCSSPageSize: true, printBackground: true});
  const pdf = join(scratch, 'worksheet.pdf');
  writeFileSync(pdf, Buffer.from(data, 'base64'));
  const raster = spawnSync('pdftoppm', ['-png', '-r', '90', '-f', '1', '-l', '1', '-singlefile', pdf,
                                        join(out, 'web_print_b4')]);
  if (raster.status !== 0) throw new Error(`pdftoppm: ${raster.stderr}`);

  // A phone, 390 × 844, held upright: the form's first screen, and the result.
  const phone = await browser.newPage();
  await phone.send('Emulation.setDeviceMetricsOverride', {width: 390, height: 844, deviceScaleFactor: 1, mobile: true});
  await phone.send('Emulation.setTouchEmulationEnabled', {enabled: true});
  await phone.open(`${server.url}?${worksheet}&auto`);
  await phone.until("document.getElementById('result').hidden === false");
  await phone.evaluate('scrollTo(0, 0)');
  await phone.screenshot(join(out, 'web_phone.png'));
  await phone.evaluate("document.getElementById('viewer').scrollIntoView()");
  await phone.screenshot(join(out, 'web_phone_result.png'));

  // A maze walked along its answer (from its JSON) by the arrow keys.
  const arrows = {right: ['ArrowRight', 39], left: ['ArrowLeft', 37], down: ['ArrowDown', 40], up: ['ArrowUp', 38]};
  for (const [language, share] of [['ja', 0.5], ['en', 1]]) {
    const player = await browser.newPage();
    await player.send('Emulation.setDeviceMetricsOverride', {width: 390, height: 844, deviceScaleFactor: 1, mobile: true});
    await player.send('Emulation.setTouchEmulationEnabled', {enabled: true});
    await player.open(`${server.url}?lang=${language}`);
    const graph = JSON.parse(await player.evaluate(`MazeMaker.make({width: 15, height: 21, seed: '20240203',
      difficulty: 4, format: 'json', answer: true}).then((files) => new TextDecoder().decode(files[0].bytes))`));
    await player.evaluate("document.getElementById('play-maze').click()");
    await player.until("document.activeElement?.id === 'play-area'");
    const steps = Math.round((graph.answer.length - 1) * share);
    for (let k = 1; k <= steps; k++) {
      const [x0, y0] = graph.cells[graph.answer[k - 1]];
      const [x1, y1] = graph.cells[graph.answer[k]];
      const [key, keyCode] = arrows[x1 > x0 ? 'right' : x1 < x0 ? 'left' : y1 > y0 ? 'down' : 'up'];
      for (const type of ['rawKeyDown', 'keyUp'])
        await player.send('Input.dispatchKeyEvent', {type, key, code: key, windowsVirtualKeyCode: keyCode});
    }
    // The marker's glide ends.
    await new Promise((r) => setTimeout(r, 300));
    await player.screenshot(join(out, `web_play_${language}.png`));
  }
} finally {
  await browser.close();
  await server.close();
  rmSync(scratch, {recursive: true, force: true});
}
