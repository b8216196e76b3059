// Screenshots of the page for docs/ and for looking at it: in Japanese
// and in English, the preview with and without the answer, the print view.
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
} finally {
  await browser.close();
  await server.close();
}
