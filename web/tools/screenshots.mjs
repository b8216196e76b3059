// Screenshots of the page for docs/ and for looking at it: in Japanese
// and in English, the preview with and without the answer, the print view,
// and a maze played on a phone: half walked in Japanese, solved in English.
// Usage: node web/tools/screenshots.mjs OUT_DIR   (after the web build)
import {mkdirSync} from 'node:fs';
import {join} from 'node:path';

import {Browser, serve, siteDir} from '../tests/browser.mjs';

const out = process.argv[2] ?? 'docs';
mkdirSync(out, {recursive: true});
const server = await serve(siteDir);
const browser = await Browser.launch();
try {
  const page = await browser.newPage();
  await page.send('Emulation.setDeviceMetricsOverride', {width: 1100, height: 1000, deviceScaleFactor: 1, mobile: false});
  const settings = 'width=24&height=18&seed=20240203&count=4&answer=1&paper=a4&perPage=4&format=svg';
  for (const language of ['ja', 'en']) {
    await page.open(`${server.url}?${settings}&lang=${language}&auto`);
    await page.until("document.getElementById('result').hidden === false");
    await page.screenshot(join(out, `web_${language}.png`));
  }
  await page.evaluate("document.getElementById('showAnswer').click()");
  await page.screenshot(join(out, 'web_en_answer.png'));
  await page.send('Emulation.setEmulatedMedia', {media: 'print'});
  await page.send('Emulation.setDeviceMetricsOverride', {width: 800, height: 1130, deviceScaleFactor: 1, mobile: false});
  await page.screenshot(join(out, 'web_print.png'), {whole: true});

  // A maze walked along its answer (from its JSON) by the arrow keys.
  const arrows = {right: ['ArrowRight', 39], left: ['ArrowLeft', 37], down: ['ArrowDown', 40], up: ['ArrowUp', 38]};
  for (const [language, share] of [['ja', 0.5], ['en', 1]]) {
    const phone = await browser.newPage();
    await phone.send('Emulation.setDeviceMetricsOverride', {width: 390, height: 844, deviceScaleFactor: 1, mobile: true});
    await phone.send('Emulation.setTouchEmulationEnabled', {enabled: true});
    await phone.open(`${server.url}?lang=${language}`);
    const graph = JSON.parse(await phone.evaluate(`MazeMaker.make({width: 15, height: 21, seed: '20240203',
      difficulty: 4, format: 'json', answer: true}).then((files) => new TextDecoder().decode(files[0].bytes))`));
    await phone.evaluate("document.getElementById('play-maze').click()");
    await phone.until("document.activeElement?.id === 'play-area'");
    const steps = Math.round((graph.answer.length - 1) * share);
    for (let k = 1; k <= steps; k++) {
      const [x0, y0] = graph.cells[graph.answer[k - 1]];
      const [x1, y1] = graph.cells[graph.answer[k]];
      const [key, keyCode] = arrows[x1 > x0 ? 'right' : x1 < x0 ? 'left' : y1 > y0 ? 'down' : 'up'];
      for (const type of ['rawKeyDown', 'keyUp'])
        await phone.send('Input.dispatchKeyEvent', {type, key, code: key, windowsVirtualKeyCode: keyCode});
    }
    // The marker's glide ends.
    await new Promise((r) => setTimeout(r, 300));
    await phone.screenshot(join(out, `web_play_${language}.png`));
  }
} finally {
  await browser.close();
  await server.close();
}
