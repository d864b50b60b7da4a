// The report of a real run, in a real browser: `wreckfield check --report DIR` over a level that
// fails and a menu script that passes (sample_report.mjs realRun), opened from the file system as a
// user opens it. It opens on the failure with what was expected and found, the level's state, the
// screen at the failure and the events before it; a step shows the screenshot the runner took
// right after it, its dump and its events; the kind filter hides the other kinds; the film the
// runner wrote plays; the ad layer's table is there. No test may see a network request or a
// console error. Every figure is read from the data the program wrote, never from the sample.
//
// WF_UPDATE_DOCS_PICTURES=1 also writes the pictures of docs/reports.md from this run.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { launchBrowser, watchedPage } from '../../node/browser.mjs';
import { realRun, sourceDir } from './sample_report.mjs';

let browser;
let report;

before(async () => {
  report = realRun();
  browser = await launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
});

async function open(hash = '', { width = 1440, height = 900 } = {}) {
  const watched = await watchedPage(browser);
  watched.page.setDefaultTimeout(10000);
  await watched.page.setViewportSize({ width, height });
  await watched.page.goto(report.url + hash);
  await watched.page.waitForSelector('html[data-ready~="index"]');
  watched.check = async () => {
    assert.deepEqual(watched.network, [], 'network requests');
    assert.deepEqual(watched.errors, [], 'console errors');
    await watched.context.close();
  };
  return watched;
}

const visibleRows = (page, selector) =>
  page.$$eval(selector, (rows) => rows.filter((r) => !r.hidden).map((r) => ({ group: r.dataset.group, text: r.textContent })));

const pictureWidth = (page, selector) =>
  page.$eval(selector, (img) => img.complete && img.naturalWidth > 0 ? img.naturalWidth : 0);

const level = () => report.data.scripts[0];
const menu = () => report.data.scripts[1];

test('the run is the program\'s: its options, its scripts, its pictures', () => {
  const { run } = report.data;
  assert.equal(run.command, 'check');
  assert.equal(run.seed, 7);
  assert.equal(run.options.report_shots, 'small');
  assert.deepEqual(run.scripts.map((s) => s.status), ['failed', 'passed']);
  assert.ok(level().steps.every((s) => s.shot), 'a screenshot after every step');
  assert.ok(level().film.length > 30, 'the film of the level: ' + level().film.length + ' pictures');
  assert.ok(menu().ads.length >= 2, 'the dump ads and the end of the script');
});

test('a real run opens on its failure: expectation, what was found, the level, the screenshot, the events before it', async () => {
  const { page, check } = await open();
  assert.deepEqual(await page.$$eval('.script-item', (items) => items.map((a) => a.dataset.status)), ['failed', 'passed']);
  assert.equal(await page.getAttribute('.script-item[aria-current="true"]', 'data-status'), 'failed');

  const [failure] = level().failures;
  await page.waitForSelector('.problem-failure');
  assert.equal(await page.textContent('.problem-failure .source'), failure.source);
  assert.equal(await page.textContent('.problem-failure pre.expected'), failure.expected);
  assert.equal(await page.textContent('.problem-failure pre.found'), failure.found);
  assert.deepEqual(failure.expected, 'rivals == 0');
  const gauges = await page.$$eval('.level-state .gauge-label', (g) => g.map((x) => x.textContent));
  assert.deepEqual(gauges, ['time left', 'health', 'rivals left', 'checkpoints']);
  const { level: state } = failure.state;
  assert.match(await page.textContent('.level-state .gauge:nth-child(3) .gauge-value'),
               new RegExp('^' + state.rivals + ' / ' + state.rivals_total));
  // The screen at the failure: the phone's screen, the level's view under the interface, full size.
  await page.waitForFunction(() => document.querySelector('.failure-shot img').naturalWidth > 0);
  assert.equal(await pictureWidth(page, '.failure-shot img'), 1920);

  const tail = await visibleRows(page, '.problem-failure .tail-body tr');
  assert.equal(tail.length, failure.trace_tail.length);
  assert.ok(tail.length > 0 && tail.every((r) => r.group !== 'log' && r.group !== 'runner'), JSON.stringify(tail));
  assert.equal(await page.textContent('.step-row[aria-selected="true"] td.num'), String(failure.line));
  await check();
});

test('clicking a step of a real run shows the screenshot taken right after it, its dump and its events', async () => {
  const { page, check } = await open('#script=2');
  const steps = menu().steps;
  const index = steps.findIndex((s) => s.command === 'press StartButton');
  assert.ok(index > 0);
  await page.click('.step-row[data-step="' + index + '"]');
  await page.waitForSelector('.step-row[data-step="' + index + '"][aria-selected="true"]');
  assert.equal(await page.textContent('.step-detail .step-command'), 'press StartButton');
  assert.equal(await page.getAttribute('.step-detail .step-shot img', 'src'), steps[index].shot);
  await page.waitForFunction(() => document.querySelector('.step-detail .step-shot img').naturalWidth > 0);
  assert.equal(await pictureWidth(page, '.step-detail .step-shot img'), 1920 / 4, 'the reduced screenshot');

  await page.click('.step-detail .dump summary');
  assert.match(await page.textContent('.step-detail .dump pre'), new RegExp('^screen at frame ' + steps[index].frame + ','));
  const events = await page.$$eval('.step-detail table.events tr', (rows) => rows.map((r) => Number(r.dataset.event)));
  assert.deepEqual(events, steps[index].events);
  assert.ok(events.length > 0);

  // Another step shows its own screenshot.
  await page.keyboard.press('ArrowDown');
  await page.waitForSelector('.step-row[data-step="' + (index + 1) + '"][aria-selected="true"]');
  assert.equal(await page.getAttribute('.step-detail .step-shot img', 'src'), steps[index + 1].shot);
  await check();
});

test('the kind filter of a real run hides the other kinds', async () => {
  const { page, check } = await open('#script=1&tab=trace');
  const trace = level().trace;
  await page.waitForSelector('table.trace');
  assert.equal((await visibleRows(page, 'tr.event-row')).length, trace.length);
  await page.click('.kind-filter button:text-is("none")');
  assert.equal((await visibleRows(page, 'tr.event-row')).length, 0);
  await page.click('.kind-chip[data-group="sdk"]');
  const sdk = await visibleRows(page, 'tr.event-row');
  assert.equal(sdk.length, trace.filter((e) => e.kind === 'sdk').length);
  assert.ok(sdk.length > 0 && sdk.every((r) => r.group === 'sdk'));
  await page.click('.kind-chip[data-group="scene"]');
  const both = await visibleRows(page, 'tr.event-row');
  assert.equal(both.length, sdk.length + trace.filter((e) => e.kind.startsWith('scene_')).length);
  assert.deepEqual([...new Set(both.map((r) => r.group))].sort(), ['scene', 'sdk']);
  await check();
});

test('the film of a real run plays, each picture with the step it was taken during', async () => {
  const { page, check } = await open('#script=1&tab=film');
  const film = level().film;
  await page.waitForSelector('.film-picture');
  assert.equal(await page.getAttribute('.film-picture', 'src'), film[0].file);
  await page.waitForFunction(() => document.querySelector('.film-picture').naturalWidth > 0);
  assert.equal(await pictureWidth(page, '.film-picture'), 480);

  await page.selectOption('.film-speed', '8');
  await page.click('.film-play');
  await page.waitForFunction(() => Number(document.querySelector('.film-picture').dataset.picture) >= 5, null, { timeout: 10000 });
  await page.click('.film-play');  // pause
  const paused = Number(await page.getAttribute('.film-picture', 'data-picture'));
  assert.equal(await page.getAttribute('.film-picture', 'src'), film[paused].file);

  // The first picture shows the level as it was loaded, the last comes from the second wait.
  const during = (p) => 'during line ' + level().steps[p.step].line + ': ' + level().steps[p.step].command;
  assert.equal(during(film[0]), 'during line 7: load GamePlay');
  await page.$eval('.film-scrubber', (s) => { s.value = s.max; s.dispatchEvent(new Event('input')); });
  assert.equal(await page.textContent('.film-step-link'), during(film[film.length - 1]));
  assert.equal(during(film[film.length - 1]), 'during line 18: wait-game 4');
  const waits = film.filter((p) => level().steps[p.step].command === 'wait-game 6');
  const interval = report.data.run.options.film_interval;
  assert.equal(interval, 0.25);
  assert.ok(Math.abs(waits.length - 6 / interval) <= 1, 'a picture every ' + interval + ' s of the six seconds: ' + waits.length);
  await page.click('.film-steps li:first-child button');
  assert.equal(await page.getAttribute('.film-picture', 'data-picture'), '0');
  assert.equal(await page.textContent('.film-step-link'), during(film[0]));
  await check();
});

test('the ad layer of a real run is a table per network and placement, at the dump and at the end', async () => {
  const { page, check } = await open('#script=2&tab=ads');
  await page.waitForSelector('table.ads');
  const networks = await page.$$eval('table.ads th.network', (th) => th.map((x) => x.textContent));
  assert.deepEqual(networks, ['Audience Network', 'AppLovin', 'Chartboost', 'Vanta', 'ironSource']);
  const interstitial = await page.$$eval('table.ads tr[data-network="audience"][data-placement="interstitial"] td',
                                         (td) => td.map((x) => x.textContent));
  assert.deepEqual(interstitial.slice(0, 3), ['Interstitial', 'yes', 'yes']);
  assert.deepEqual(menu().ads.map((a) => a.label), ['dump ads, line 10', 'end of the script']);
  assert.equal(await page.$$eval('.ads-picker option', (o) => o.length), 2);
  await page.selectOption('.ads-picker select', '0');
  await page.waitForFunction(() => /^dump ads, line 10/.test(document.querySelector('.ads-when').textContent));
  await check();
});

test('the pictures of docs/reports.md, from the real run', async () => {
  // Taken in every run, so a broken page shows here too; written over the docs only when asked.
  const front = await open('', { width: 1440, height: 1000 });
  await front.page.waitForFunction(() => document.querySelector('.failure-shot img').naturalWidth > 0);
  const opened = await front.page.screenshot();
  await front.check();
  const step = menu().steps.findIndex((s) => s.command.startsWith('wait-for scene MainMenu'));
  const steps = await open('#script=2&tab=steps&step=' + step, { width: 1440, height: 1000 });
  await steps.page.waitForFunction(() => document.querySelector('.step-detail .step-shot img').naturalWidth > 0);
  const stepped = await steps.page.screenshot();
  await steps.check();
  const trace = await open('#script=1&tab=trace', { width: 1440, height: 1000 });
  await trace.page.waitForSelector('table.trace');
  await trace.page.click('.kind-filter button:text-is("none")');
  for (const group of ['host', 'sdk', 'scene', 'analytics']) await trace.page.click('.kind-chip[data-group="' + group + '"]');
  await trace.page.fill('.trace-search', 'interstitial');
  const traced = await trace.page.screenshot();
  await trace.check();
  for (const png of [opened, stepped, traced]) assert.equal(png.subarray(1, 4).toString(), 'PNG');
  if (process.env.WF_UPDATE_DOCS_PICTURES) {
    const { writeFileSync } = await import('node:fs');
    writeFileSync(join(sourceDir, 'docs', 'pictures', 'report.png'), opened);
    writeFileSync(join(sourceDir, 'docs', 'pictures', 'report_steps.png'), stepped);
    writeFileSync(join(sourceDir, 'docs', 'pictures', 'report_trace.png'), traced);
  }
});
