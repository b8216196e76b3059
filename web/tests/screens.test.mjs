// The page on a phone, a tablet and a desktop: nothing wider than the
// screen, every control large enough for a finger, the create button in
// view, the preview zoomed by a tap. Screenshots go to MAZE_WEB_SCREENS (a
// folder of the system's temporary one by default) to be looked at.
import assert from 'node:assert/strict';
import {mkdirSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {describe, test} from 'node:test';

import {useBrowser} from './session.mjs';

const screens = process.env.MAZE_WEB_SCREENS ?? join(tmpdir(), 'maze-web-screens');
mkdirSync(screens, {recursive: true});

const session = useBrowser();

// What a finger meets: every control shown, and each checkbox's target
// (its label row); their sizes, and what is wider than the screen.
const measure = `(() => {
  const shown = (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
  const controls = [...document.querySelectorAll('button, select, summary, input:not([type=checkbox]):not([type=hidden])')]
    .filter(shown).map((e) => ({id: e.id || e.textContent.trim().slice(0, 20), height: e.getBoundingClientRect().height}));
  const checks = [...document.querySelectorAll('input[type=checkbox]')].filter(shown).map((box) => {
    const target = box.closest('.check, .toggle') || box;
    const r = target.getBoundingClientRect();
    return {id: box.id, height: r.height, width: r.width};
  });
  const create = document.getElementById('create').getBoundingClientRect();
  return {width: innerWidth, height: innerHeight, scrollWidth: document.documentElement.scrollWidth, controls, checks,
          create: {top: create.top, bottom: create.bottom}};
})()`;

function assertFits(state, where) {
  assert.ok(state.scrollWidth <= state.width, `${where}: the page is ${state.scrollWidth} px wide on ${state.width}`);
  for (const control of state.controls) assert.ok(control.height >= 44, `${where}: ${control.id} is ${control.height} px tall`);
  for (const check of state.checks)
    assert.ok(check.height >= 44 && check.width >= 44, `${where}: ${check.id}'s target is ${check.width} × ${check.height}`);
}

function assertCreateInView(state, where) {
  assert.ok(state.create.top >= 0 && state.create.bottom <= state.height,
            `${where}: the create button at ${state.create.top}–${state.create.bottom} of ${state.height}`);
}

describe('on every screen', () => {
  const devices = [['phone', 390, 844, true], ['tablet', 768, 1024, true], ['desktop', 1280, 900, false]];
  for (const [name, width, height, mobile] of devices) {
    test(`${name}, ${width} × ${height}`, {timeout: 60000}, async () => {
      const page = await session.browser.newPage();
      await page.send('Emulation.setDeviceMetricsOverride', {width, height, deviceScaleFactor: 1, mobile});
      await page.send('Emulation.setTouchEmulationEnabled', {enabled: mobile});
      await page.open(`${session.server.url}?paper=a4&perPage=2&count=4&answer=1&width=14&height=10&format=svg`);
      let state = await page.evaluate(measure);
      assertFits(state, 'the form');
      assertCreateInView(state, 'the first screen');
      await page.screenshot(join(screens, `${name}-form.png`));
      // Kept in view while the settings scroll by.
      await page.evaluate("scrollTo(0, document.getElementById('more').offsetTop - innerHeight / 2)");
      assertCreateInView(await page.evaluate(measure), 'scrolled');

      await page.evaluate("document.getElementById('create').click()");
      await page.until("document.getElementById('status').textContent === '作成しました。'");
      await page.evaluate("document.getElementById('viewer').scrollIntoView()");
      state = await page.evaluate(measure);
      assertFits(state, 'the result');
      const wide = await page.evaluate(`[...document.querySelectorAll('#booklet .sheet, #preview, #gallery')]
        .map((e) => e.getBoundingClientRect()).filter((r) => r.left < 0 || r.right > innerWidth).length`);
      assert.equal(wide, 0, 'the preview, the gallery and the print view fit the screen');
      await page.screenshot(join(screens, `${name}-result.png`));

      // A tap zooms the preview within its own box, and another takes it back.
      const box = await page.evaluate("(() => { const r = document.getElementById('preview').getBoundingClientRect(); " +
                                      "return {x: r.left + r.width / 2, y: r.top + r.height / 2}; })()");
      if (mobile) {
        await page.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [box]});
        await page.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
      } else {
        for (const type of ['mousePressed', 'mouseReleased'])
          await page.send('Input.dispatchMouseEvent', {type, ...box, button: 'left', clickCount: 1});
      }
      await page.until("document.getElementById('zoom-box').classList.contains('zoomed')");
      await page.until("document.getElementById('preview').getBoundingClientRect().width > document.getElementById('zoom-box').clientWidth");
      assert.ok((await page.evaluate(measure)).scrollWidth <= width, 'zoomed, the page is no wider');
      await page.screenshot(join(screens, `${name}-zoomed.png`));
      await page.evaluate("document.getElementById('booklet').scrollIntoView()");
      await page.screenshot(join(screens, `${name}-print-view.png`));
    });
  }
});

// Keys through the form on a phone: each field the focus reaches is
// scrolled into view clear of the create bar kept over the page's foot,
// not left under it.
test('the focus is never hidden under the create bar', {timeout: 60000}, async () => {
  const page = await session.browser.newPage();
  await page.send('Emulation.setDeviceMetricsOverride', {width: 390, height: 844, deviceScaleFactor: 1, mobile: true});
  await page.open(session.server.url);
  await page.evaluate("document.getElementById('more').open = true");
  const where = `(() => {
    const e = document.activeElement;
    const bar = document.getElementById('create-bar');
    const r = e.getBoundingClientRect();
    return {id: e.id || e.tagName, inBar: bar.contains(e), bottom: r.bottom, barTop: bar.getBoundingClientRect().top,
            beforeBar: Boolean(bar.compareDocumentPosition(e) & Node.DOCUMENT_POSITION_PRECEDING)};
  })()`;
  let reached = 0;
  for (let press = 0; press < 80; ++press) {
    await page.press('Tab');
    const focus = await page.evaluate(where);
    if (focus.inBar || !focus.beforeBar) break;
    ++reached;
    assert.ok(focus.bottom <= focus.barTop + 0.5, `${focus.id} ends at ${focus.bottom}, under the bar from ${focus.barTop}`);
  }
  assert.ok(reached >= 20, `the focus went through ${reached} fields`);
});
