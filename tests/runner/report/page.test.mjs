// The report's page in a real browser, opened from the file system as a user opens it: the sample
// run (a failing level, a script error, a passing menu script) opens on its failure; a step shows
// its screenshot, its dump and its events; the trace filters by kind and searches, and its events
// lead back to their steps; the film plays; the ad layer's table is there; texts of the data stay
// text. No test may see a network request or a console error. The same checks on a real run of
// the program are real_run.test.mjs, which also takes the pictures of docs/reports.md.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { launchBrowser, watchedPage } from '../../node/browser.mjs';
import { sampleData, writeReport } from './sample_report.mjs';

let browser;
let sample;

before(async () => {
  sample = writeReport();
  browser = await launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
});

// A fresh page on the report, ready once the index is drawn; `check` then says it saw nothing of
// the network and no console error.
async function open(url = sample.url, { width = 1440, height = 900 } = {}) {
  const watched = await watchedPage(browser);
  watched.page.setDefaultTimeout(10000);
  await watched.page.setViewportSize({ width, height });
  await watched.page.goto(url);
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

const pictureLoaded = (page, selector) =>
  page.$eval(selector, (img) => img.complete && img.naturalWidth > 0 ? img.naturalWidth : 0);

test('the run opens on its failure: expectation, what was found, the level, the screenshot, the events before it', async () => {
  const { page, check } = await open();
  const order = await page.$$eval('.script-item', (items) => items.map((a) => a.dataset.status));
  assert.deepEqual(order, ['failed', 'script_error', 'passed']);
  assert.equal(await page.getAttribute('.script-item[aria-current="true"]', 'data-status'), 'failed');
  assert.match(page.url(), /#script=1$/);

  await page.waitForSelector('.problem-failure');
  assert.equal(await page.textContent('.script-head .badge'), 'Failed');
  assert.equal(await page.textContent('.problem-failure .source'), 'expect rivals == 0');
  assert.equal(await page.textContent('.problem-failure pre.expected'), 'rivals == 0');
  assert.equal(await page.textContent('.problem-failure pre.found'), 'rivals is 2');
  const gauges = await page.$$eval('.level-state .gauge', (g) => g.map((x) => x.querySelector('.gauge-label').textContent + ': ' +
                                                                             x.querySelector('.gauge-value').textContent));
  assert.deepEqual(gauges, ['time left: 129.97 s', 'health: 100 / 100', 'rivals left: 2 / 2', 'checkpoints: 2 / 3']);
  await page.waitForFunction(() => document.querySelector('.failure-shot img').naturalWidth > 0);
  assert.ok(await pictureLoaded(page, '.failure-shot img'));

  // The tail holds the kinds that matter, not the log's lines; the box shows them on request.
  const tail = await visibleRows(page, '.problem-failure .tail-body tr');
  const { trace, failures: [failure] } = sampleData().scripts[0];
  const matter = trace.slice(0, failure.trace_end).filter((e) => e.kind !== 'runner' &&
                                                                 (e.kind !== 'log' || e.detail === 'warning' || e.detail === 'error'));
  assert.equal(tail.length, Math.min(20, matter.length));
  assert.ok(tail.every((r) => r.group !== 'log'), JSON.stringify(tail));
  await page.check('.problem-failure .tail input[type=checkbox]');
  const withLogs = await visibleRows(page, '.problem-failure .tail-body tr');
  assert.ok(withLogs.some((r) => r.group === 'log'));

  // The failed step is the one the steps open on.
  assert.equal(await page.textContent('.step-row[aria-selected="true"] td.num'), '16');
  await check();
});

test('clicking a step shows the screen right after it, its dump on request and the events it caused', async () => {
  const { page, check } = await open(sample.url + '#script=2');
  const script = sampleData().scripts[1];
  const index = script.steps.findIndex((s) => s.command === 'press StartButton');
  await page.click('.step-row[data-step="' + index + '"]');
  await page.waitForSelector('.step-row[data-step="' + index + '"][aria-selected="true"]');
  assert.match(page.url(), new RegExp('step=' + index));
  assert.equal(await page.textContent('.step-detail .step-command'), 'press StartButton');
  assert.equal(await page.getAttribute('.step-detail .step-shot img', 'src'), script.steps[index].shot);
  await page.waitForFunction(() => document.querySelector('.step-detail .step-shot img').naturalWidth > 0);
  assert.equal(await pictureLoaded(page, '.step-detail .step-shot img'), 480);

  assert.equal(await page.isVisible('.step-detail .dump pre'), false);
  await page.click('.step-detail .dump summary');
  assert.match(await page.textContent('.step-detail .dump pre'), /^screen at frame 2,/);

  const events = await page.$$eval('.step-detail table.events tr', (rows) => rows.map((r) => Number(r.dataset.event)));
  assert.deepEqual(events, script.steps[index].events);

  // Another step, by the keyboard.
  await page.keyboard.press('ArrowDown');
  await page.waitForSelector('.step-row[data-step="' + (index + 1) + '"][aria-selected="true"]');
  assert.equal(await page.textContent('.step-detail .step-command'), script.steps[index + 1].command);
  await check();
});

test('the kind filter hides the other kinds and the search finds an event; each event leads to its step', async () => {
  const { page, check } = await open(sample.url + '#script=1&tab=trace');
  const trace = sampleData().scripts[0].trace;
  await page.waitForSelector('table.trace');
  assert.equal((await visibleRows(page, 'tr.event-row')).length, trace.length);

  await page.click('.kind-filter button:text-is("none")');
  assert.equal((await visibleRows(page, 'tr.event-row')).length, 0);
  await page.click('.kind-chip[data-group="sdk"]');
  const sdk = await visibleRows(page, 'tr.event-row');
  assert.equal(sdk.length, trace.filter((e) => e.kind === 'sdk').length);
  assert.ok(sdk.length > 0 && sdk.every((r) => r.group === 'sdk'));
  await page.click('.kind-chip[data-group="host"]');
  const two = await visibleRows(page, 'tr.event-row');
  assert.equal(two.length, sdk.length + 1);
  assert.deepEqual([...new Set(two.map((r) => r.group))].sort(), ['host', 'sdk']);
  assert.equal(await page.getAttribute('.kind-chip[data-group="log"]', 'aria-pressed'), 'false');
  await page.click('.kind-filter button:text-is("all")');

  await page.fill('.trace-search', 'showadonanywhere');
  const found = await visibleRows(page, 'tr.event-row');
  assert.equal(found.length, 1);
  assert.match(found[0].text, /ShowADOnAnyWhere\(\)/);
  assert.equal(await page.textContent('tr.event-row:not([hidden]) mark'), 'ShowADOnAnyWhere');
  assert.equal(await page.textContent('.trace-count'), '1 of ' + trace.length + ' events');
  await page.fill('.trace-search', 'no event says this');
  assert.equal((await visibleRows(page, 'tr.event-row')).length, 0);
  await page.fill('.trace-search', 'ShowADOnAnyWhere');

  // Back to the step that caused it.
  const at = trace.findIndex((e) => e.name === 'ShowADOnAnyWhere');
  const step = sampleData().scripts[0].steps.findIndex((s) => s.events.includes(at));
  await page.click('tr.event-row[data-event="' + at + '"] td.links a');
  await page.waitForSelector('.step-row[aria-selected="true"]');
  assert.equal(await page.getAttribute('.step-row[aria-selected="true"]', 'data-step'), String(step));
  assert.equal(await page.textContent('.step-detail .step-command'), 'press MissionStartButton');

  // And from the step to the event in the trace, shown even where the filter hid it.
  await page.click('.step-detail table.events tr[data-event="' + at + '"] a:text-is("trace")');
  await page.waitForSelector('tr.event-row[aria-selected="true"]');
  assert.equal(await page.getAttribute('tr.event-row[aria-selected="true"]', 'data-event'), String(at));
  await check();
});

test('level milestones and panels have chips of their own and read as the text trace writes them', async () => {
  const { page, check } = await open(sample.url + '#script=1&tab=trace');
  const trace = sampleData().scripts[0].trace;
  await page.waitForSelector('table.trace');
  await page.click('.kind-filter button:text-is("none")');
  await page.click('.kind-chip[data-group="level"]');
  const level = await visibleRows(page, 'tr.event-row');
  assert.equal(level.length, trace.filter((e) => e.kind === 'level').length);
  assert.ok(level.length > 0 && level.every((r) => r.group === 'level'));
  assert.ok(level.some((r) => r.text.includes('started 1: 2 rivals, 3 checkpoints, 120 s')), JSON.stringify(level));
  assert.ok(level.some((r) => r.text.includes('checkpoint 1 of 3')), JSON.stringify(level));

  await page.click('.kind-chip[data-group="level"]');
  await page.click('.kind-chip[data-group="ui"]');
  const ui = await visibleRows(page, 'tr.event-row');
  assert.equal(ui.length, trace.filter((e) => e.kind === 'ui').length);
  assert.ok(ui.every((r) => r.group === 'ui'));
  assert.ok(ui.some((r) => r.text.includes('ad_loading shown "GP"')), JSON.stringify(ui));
  assert.ok(ui.some((r) => r.text.includes('mission hidden')), JSON.stringify(ui));
  await check();
});

test('the film plays, pauses and scrubs, each picture with the step it belongs to', async () => {
  const { page, check } = await open(sample.url + '#script=1&tab=film');
  const film = sampleData().scripts[0].film;
  await page.waitForSelector('.film-picture');
  assert.equal(await page.getAttribute('.film-picture', 'data-picture'), '0');
  assert.equal(await page.getAttribute('.film-picture', 'src'), film[0].file);
  await page.waitForFunction(() => document.querySelector('.film-picture').naturalWidth > 0);

  await page.selectOption('.film-speed', '8');
  await page.click('.film-play');
  await page.waitForFunction(() => Number(document.querySelector('.film-picture').dataset.picture) >= 5, null, { timeout: 10000 });
  await page.click('.film-play');  // pause
  const paused = await page.getAttribute('.film-picture', 'data-picture');
  await page.waitForTimeout(300);
  assert.equal(await page.getAttribute('.film-picture', 'data-picture'), paused);
  assert.equal(await page.getAttribute('.film-picture', 'src'), film[Number(paused)].file);

  // The last pictures come from the second wait, line 15.
  await page.$eval('.film-scrubber', (s) => { s.value = s.max; s.dispatchEvent(new Event('input')); });
  assert.equal(await page.getAttribute('.film-picture', 'data-picture'), String(film.length - 1));
  assert.match(await page.textContent('.film-step-link'), /^during line 15: wait-game 4$/);
  assert.match(await page.textContent('.film-counter'), new RegExp('picture ' + film.length + ' of ' + film.length));
  await page.click('.film-steps li:first-child button');
  assert.equal(await page.getAttribute('.film-picture', 'data-picture'), '0');
  assert.match(await page.textContent('.film-step-link'), /^during line 12: wait-game 6$/);
  await check();
});

test('the ad layer is a table per network and placement, one for each dump', async () => {
  const { page, check } = await open(sample.url + '#script=2&tab=ads');
  await page.waitForSelector('table.ads');
  const networks = await page.$$eval('table.ads th.network', (th) => th.map((x) => x.textContent));
  assert.deepEqual(networks, ['Audience Network', 'AppLovin', 'Chartboost', 'Vanta', 'ironSource']);
  const head = await page.$$eval('table.ads thead th', (th) => th.map((x) => x.textContent));
  assert.deepEqual(head.slice(0, 7), ['Network', 'Placement', 'Initialised', 'Loaded', 'Shown', 'Rewarded', 'Last error']);
  const interstitial = await page.$$eval('table.ads tr[data-network="audience"][data-placement="interstitial"] td',
                                         (td) => td.map((x) => x.textContent));
  assert.deepEqual(interstitial.slice(0, 3), ['Interstitial', 'yes', 'yes']);
  assert.equal(await page.$$eval('.ads-picker option', (o) => o.length), 2);
  assert.match(await page.textContent('.ads-when'), /^end of the script/);
  await page.selectOption('.ads-picker select', '0');
  await page.waitForFunction(() => /^dump ads, line 10/.test(document.querySelector('.ads-when').textContent));
  await page.click('.ads-raw summary');
  assert.ok(await page.isVisible('.ads-raw table.kv'));
  await check();
});

test('the list filters by name and by status, and a script error says what it is', async () => {
  const { page, check } = await open();
  await page.fill('.script-filter', 'MENU');
  assert.deepEqual(await page.$$eval('.script-item', (a) => a.map((x) => x.dataset.status)), ['passed']);
  await page.fill('.script-filter', '');
  await page.click('.status-filter [data-status="script_error"]');
  assert.deepEqual(await page.$$eval('.script-item', (a) => a.map((x) => x.dataset.status)), ['script_error']);
  await page.click('.script-item');
  await page.waitForSelector('.problem-script_error');
  assert.match(await page.textContent('.problem-script_error pre'), /typo\.session:3: unknown command 'pres'/);
  await page.click('.status-filter [data-status="passed"]');
  await page.fill('.script-filter', 'nothing is called this');
  assert.equal(await page.textContent('.script-list .empty'), 'No script matches the filter.');
  await check();
});

test('texts of the data stay text: a script\'s name, a trace event and a dump cannot add to the page', async () => {
  const hostile = '<img src=x onerror="window.pwned=1"><script>window.pwned=2</script>';
  const data = sampleData();
  const script = data.scripts[1];
  script.file = 'tests/' + hostile + '.session';
  script.status = 'failed';
  script.expectations.held = 4;
  script.trace[3].name = '</script><script>window.pwned=3</script>';
  script.steps[3].dump = hostile;
  script.failures = [{ kind: 'expectation', line: 8, source: hostile, found: hostile, report: hostile }];
  data.scripts = [script];
  const report = writeReport(data);
  const { page, check } = await open(report.url);
  await page.waitForSelector('.problem-failure');
  assert.equal(await page.textContent('.problem-failure .source'), hostile);
  assert.ok((await page.textContent('.script-head h1')).includes(hostile));
  await page.click('.tab[data-tab="trace"]');
  await page.waitForSelector('table.trace');
  assert.equal(await page.evaluate(() => window.pwned), undefined);
  assert.equal(await page.$$eval('img[src="x"], .detail script', (e) => e.length), 0);
  await check();
});

test('a report of no scripts opens and says so', async () => {
  const data = sampleData();
  data.scripts = [];
  const { page, check } = await open(writeReport(data, { pictures: false }).url);
  assert.equal(await page.textContent('.script-list .empty'), 'No scripts ran.');
  assert.equal(await page.textContent('.detail .notice'), 'This run ran no scripts.');
  await check();
});
