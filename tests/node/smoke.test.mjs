// The browser the report and inspector tests use starts, opens a page from the file system, runs
// its script and takes a screenshot, with no network request and no console error.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { launchBrowser, watchedPage } from './browser.mjs';

test('the browser opens a local page, runs its script and takes a screenshot', async () => {
  const folder = mkdtempSync(join(tmpdir(), 'wf-browser-'));
  after(() => rmSync(folder, { recursive: true, force: true }));
  const file = join(folder, 'index.html');
  writeFileSync(file, '<!doctype html><meta charset="utf-8"><title>t</title><button id="b">开始游戏</button>' +
                      '<script>document.getElementById("b").onclick = () => { document.title = "pressed"; };</script>');
  const browser = await launchBrowser();
  try {
    const { page, network, errors } = await watchedPage(browser);
    await page.goto(pathToFileURL(file).href);
    await page.click('#b');
    assert.equal(await page.title(), 'pressed');
    const png = await page.screenshot();
    assert.ok(png.length > 100 && png.subarray(1, 4).toString() === 'PNG');
    assert.deepEqual(network, []);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
});
