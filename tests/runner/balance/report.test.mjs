// The balance report in a real browser, opened from the file system: its charts load and show a
// bar per level and vehicle, its tables hold a row per level and vehicle and one per vehicle of the
// economy, its figures are the run's own, and the page asks nothing of the network and logs no
// error. The charts are the very files docs/designing.md shows.
//
// WF_UPDATE_DOCS_PICTURES=1 also writes the charts of docs/designing.md (docs/pictures/balance_*.svg)
// from a balance run of the shipped content, the one that page gives the command of.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, test } from 'node:test';

import { launchBrowser, watchedPage } from '../../node/browser.mjs';

const source = process.env.WF_SOURCE_DIR;
const binary = process.env.WF_BINARY_DIR;
assert.ok(source && binary, 'WF_SOURCE_DIR and WF_BINARY_DIR are set by CTest');
const wreckfield = join(binary, 'runner', 'wreckfield');
const work = mkdtempSync(join(tmpdir(), 'wf-balance-report-'));
after(() => rmSync(work, { recursive: true, force: true }));

function balance(args) {
  return execFileSync(wreckfield, ['balance', ...args], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
}

test('the report opens with its charts and tables and nothing from the network', async () => {
  const dir = join(work, 'report');
  const text = balance(['--levels', '1-3', '--vehicles', '1,2', '--runs', '2', '-j', '2', '--report', dir]);
  const browser = await launchBrowser();
  try {
    const { page, network, errors, context } = await watchedPage(browser);
    await page.goto(pathToFileURL(join(dir, 'index.html')).href);
    await page.waitForLoadState('load');
    assert.equal(await page.title(), 'wreckfield balance — 12 plays');
    for (const chart of ['win_rate.svg', 'afford.svg']) {
      const width = await page.$eval(`img[src="${chart}"]`, (img) => img.naturalWidth);
      assert.ok(width > 0, `${chart} is drawn`);
    }
    const tables = await page.$$eval('table.balance', (all) => all.map((t) => t.querySelectorAll('tr').length));
    assert.deepEqual(tables, [1 + 3 * 2, 1 + 2], 'a row per level and vehicle, a row per vehicle of the economy');
    // The page's figures are the terminal's.
    const firstRow = await page.$$eval('table.balance tr:nth-child(2) td', (cells) => cells.map((c) => c.textContent));
    assert.equal(firstRow[0], '1 废车场');
    assert.equal(firstRow[1], '1 锈铁桶');
    assert.ok(text.includes(`  ${firstRow[3]}  `), `the win rate ${firstRow[3]} is the table's`);
    assert.ok(await page.$eval('a[href="plays.csv"]', (a) => a.textContent === 'plays.csv'));
    assert.deepEqual(network, [], 'network requests');
    assert.deepEqual(errors, [], 'console errors');
    await context.close();
  } finally {
    await browser.close();
  }
  // A bar per level and vehicle, each saying what it shows.
  const chart = readFileSync(join(dir, 'win_rate.svg'), 'utf8');
  assert.equal((chart.match(/<rect x=[^>]*><title>level \d+, vehicle \d+/g) || []).length, 6);
  const afford = readFileSync(join(dir, 'afford.svg'), 'utf8');
  assert.ok(afford.includes('vehicle 2 泥地拖车'));
});

if (process.env.WF_UPDATE_DOCS_PICTURES === '1') {
  test('the charts of docs/designing.md', () => {
    const dir = join(work, 'docs');
    balance(['--report', dir]);
    for (const chart of ['win_rate', 'afford'])
      copyFileSync(join(dir, `${chart}.svg`), join(source, 'docs', 'pictures', `balance_${chart}.svg`));
  });
}
