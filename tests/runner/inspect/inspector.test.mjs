// `wreckfield inspect` in a real browser (Debian's chromium through playwright-core): a tester
// opens the page, clicks the Start button on the screen's picture, sees the trace grow, plays a
// session by hand (buys a vehicle, plays the first level with the autopilot, watches a rewarded
// video, relaunches and crashes), adds expectations with one click on a widget and on a trace
// event, saves the recorded script and the trace, stops the inspector, and `wreckfield check`
// passes on the script while `play` gives the trace seen live, byte for byte. The server refuses
// what does not come from its own page on this machine; Ctrl-C stops it and leaves the phone as
// a launch leaves it.
//
// WF_UPDATE_DOCS_PICTURES=1 also writes the pictures of docs/inspector.md.
import assert from 'node:assert/strict';
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { launchBrowser, watchedPage } from '../../node/browser.mjs';

const binary = join(process.env.WF_BINARY_DIR, 'runner', 'wreckfield');
const sourceDir = process.env.WF_SOURCE_DIR;
const folders = [];
const inspectors = [];
let browser;

before(async () => {
  browser = await launchBrowser();
});

after(async () => {
  // An inspector a failed test left running is stopped, so the run ends.
  for (const child of inspectors) if (child.exitCode === null && child.signalCode === null) child.kill('SIGKILL');
  if (browser) await browser.close();
  for (const f of folders) rmSync(f, { recursive: true, force: true });
});

function folder(name) {
  const f = mkdtempSync(join(tmpdir(), 'wf-inspect-' + name + '-'));
  folders.push(f);
  return f;
}

// An inspector on a new phone: resolves once its first line (the address) is out.
function startInspector(args = [], { phone = folder('phone') } = {}) {
  return new Promise((resolve, reject) => {
    const child = spawn(binary, ['inspect', '--fresh', '--data', phone, '--seed', '7', '--port', '0', ...args],
                        { stdio: ['ignore', 'pipe', 'pipe'] });
    inspectors.push(child);
    let out = '';
    let err = '';
    const exited = new Promise((done) => child.on('exit', (code, signal) => done({ code, signal, out, err })));
    child.stdout.on('data', (d) => {
      out += d;
      const first = out.split('\n');
      if (first.length > 1 && !child.url) {
        const m = /^http:\/\/127\.0\.0\.1:(\d+)\/([0-9a-f]{32})\/$/.exec(first[0]);
        if (!m) return reject(new Error('the first line is not the address: ' + first[0]));
        child.url = first[0];
        resolve({ child, url: first[0], port: Number(m[1]), token: m[2], phone, exited });
      }
    });
    child.stderr.on('data', (d) => { err += d; });
    child.on('exit', (code) => { if (!child.url) reject(new Error('the inspector exited with ' + code + ': ' + err)); });
  });
}

// A request as any program on this machine can make one, with the headers it likes.
function request(port, { method = 'GET', path = '/', headers = {}, body, localAddress, host = '127.0.0.1' } = {}) {
  return new Promise((resolve, reject) => {
    const req = http.request({ host, port, method, path, headers, localAddress, agent: false }, (res) => {
      let text = '';
      res.setEncoding('utf8');
      res.on('data', (d) => { text += d; });
      res.on('end', () => resolve({ status: res.statusCode, text, headers: res.headers }));
    });
    req.on('error', reject);
    if (body !== undefined) req.write(body);
    req.end();
  });
}

const json = (line) => ({ method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ line }) });

// ---- the page -----------------------------------------------------------------------------------

async function openPage(url) {
  const watched = await watchedPage(browser, { allowedOrigins: [url.replace(/\/[0-9a-f]{32}\/$/, '/')] });
  const { page } = watched;
  page.setDefaultTimeout(60000);
  await page.setViewportSize({ width: 1600, height: 1000 });
  await page.goto(url);
  await page.waitForSelector('html[data-ready="true"]');
  return watched;
}

// Waits for the answer of the action `act` starts, and gives the message it left.
async function answered(page, act) {
  const before = await page.evaluate(() => Number(document.documentElement.dataset.outcomes || 0));
  await act();
  await page.waitForFunction((n) => Number(document.documentElement.dataset.outcomes || 0) > n &&
                                    document.documentElement.dataset.busy !== 'true', before);
  return page.textContent('.message');
}
const idle = (page) => page.waitForFunction(() => document.documentElement.dataset.busy !== 'true');
const message = (page) => page.textContent('.message');
const recording = (page) => page.$$eval('.recording li', (lines) => lines.map((l) => l.querySelector('code').textContent));
const traceRows = (page) => page.$$eval('.pane-trace .event-row', (rows) => rows.length);

// What the page knows: the inspector's last state, as it came.
async function pageState(page) {
  return page.evaluate(async () => (await fetch('api/state')).json());
}

function findNode(state, name) {
  const walk = (nodes) => {
    for (const n of nodes) {
      if (n.name === name && n.active && n.rect) return n;
      const found = walk(n.children || n.objects || []);
      if (found) return found;
    }
    return null;
  };
  return walk(state.tree);
}

// A click on the widget's middle as the screen's picture shows it, as a tester's mouse would.
async function clickOnScreen(page, name) {
  const state = await pageState(page);
  const node = findNode(state, name);
  assert.ok(node, 'no active widget ' + name + ' on the screen');
  const screen = await page.$('.screen');
  await screen.scrollIntoViewIfNeeded();
  const box = await screen.boundingBox();
  const [x, y, w, h] = node.rect;
  const text = await answered(page, () => page.mouse.click(box.x + (x + w / 2) * box.width / state.picture.width,
                                                           box.y + (y + h / 2) * box.height / state.picture.height));
  assert.match(text, /^✓ press /, name + ': ' + text);
  assert.doesNotMatch(text, /reached nothing/, name + ': ' + text);
  return text;
}

async function runLine(page, line) {
  await page.fill('.line-input', line);
  const text = await answered(page, () => page.press('.line-input', 'Enter'));
  assert.match(text, /^✓ /, line + ': ' + text);
}

async function runUntil(page, expectation, within) {
  await page.fill('.until-input', expectation);
  await page.fill('input[aria-label="Seconds at most"]', String(within));
  const text = await answered(page, () => page.click('.run-until'));
  assert.match(text, /^✓ wait-for /, expectation + ': ' + text);
}

async function runSeconds(page, seconds) {
  await page.fill('input[aria-label="Seconds to run"]', String(seconds));
  const text = await answered(page, () => page.click('.run-seconds'));
  assert.match(text, /^✓ wait /, text);
}

async function stepFrame(page) {
  const text = await answered(page, () => page.click('.step-frame'));
  assert.match(text, /^✓ frames 1/, text);
}

// "expect this" on a widget of the tree: found by the search, selected, its expectation clicked.
async function expectWidget(page, name, label) {
  await page.click('.tab[data-tab="objects"]');
  await page.fill('.tree-search', name);
  await page.click('.node-row.match[data-path$="/' + name + '"]');
  const text = await answered(page, () => page.click('.node-expects button:text-is("' + label + '")'));
  assert.match(text, /^✓ expect /, text);
  await page.fill('.tree-search', '');
}

// "expect this" on the last trace event of the kind that the search finds.
async function expectEvent(page, kind, search) {
  await page.click('.tab[data-tab="trace"]');
  await page.fill('.pane-trace .trace-search', search);
  const rows = await page.$$('.pane-trace .event-row[data-kind="' + kind + '"]:not([hidden]) .expect-event:not([disabled])');
  assert.ok(rows.length, 'no event to expect for ' + search);
  const text = await answered(page, () => rows[rows.length - 1].click());
  assert.match(text, /^✓ expect /, text);
  await page.fill('.pane-trace .trace-search', '');
  return text.slice(2).split(' \u2014 ')[0].split(' \u00b7 ')[0];
}

// The page as a tester sees it, its left column scrolled back to the screen.
async function picture(page, height = 1000) {
  await page.setViewportSize({ width: 1600, height });
  await page.evaluate(() => { document.querySelector('.left').scrollTop = 0; });
  const png = await page.screenshot();
  await page.setViewportSize({ width: 1600, height: 1000 });
  return png;
}

function docsPicture(name, png) {
  assert.equal(png.subarray(1, 4).toString(), 'PNG');
  if (process.env.WF_UPDATE_DOCS_PICTURES) writeFileSync(join(sourceDir, 'docs', 'pictures', name), png);
}

test('a session played by hand in the page is recorded, and check replays it to the trace seen live', async () => {
  const inspector = await startInspector();
  const { page, network, errors, context } = await openPage(inspector.url);

  // The first frame, then the Start button clicked on the screen's picture: the trace grows.
  await stepFrame(page);
  const before = await traceRows(page);
  assert.ok(before > 0);
  const clicked = await clickOnScreen(page, 'StartButton');
  assert.match(clicked, /press StartButton/);
  assert.ok(await traceRows(page) > before, 'the trace grew');
  assert.equal(await page.textContent('dd[data-clock="frame"]'), '2');

  // The menu, and a vehicle bought with the money a typed line gives.
  await runUntil(page, 'scene MainMenu', 10);
  assert.equal(await page.textContent('dd[data-clock="scene"]'), 'MainMenu');
  await runLine(page, 'set int TotalEarning 1500');
  await runUntil(page, 'active PauseCloseButton', 10);
  await clickOnScreen(page, 'PauseCloseButton');
  await stepFrame(page);
  // A new player's welcome, then the daily bonus, each a dialog over the menu that a finger
  // must close before it reaches the menu's buttons.
  await page.click('.tab[data-tab="objects"]');
  await page.fill('.tree-search', 'WelcomeGetButton');
  await page.click('.node-row.match[data-path$="/WelcomeGetButton"]');
  await page.hover('.node-row.match[data-path$="/WelcomeGetButton"]');
  docsPicture('inspector.png', await picture(page));
  await page.fill('.tree-search', '');
  await clickOnScreen(page, 'WelcomeGetButton');
  await stepFrame(page);
  await clickOnScreen(page, 'DailyRewardCloseButton');
  await stepFrame(page);
  await clickOnScreen(page, 'PlayButton');
  await stepFrame(page);
  await clickOnScreen(page, 'NextVehicleButton');
  await stepFrame(page);
  await clickOnScreen(page, 'BuyButton');
  await stepFrame(page);
  await expectWidget(page, 'VehiclePrice', 'this text');
  const boughtExpectation = await expectEvent(page, 'settings', 'Vehicle2');
  assert.equal(boughtExpectation, 'expect prefs Vehicle2 == int 1');

  // The first level, driven by the autopilot to its end.
  await clickOnScreen(page, 'VehiclePlayButton');
  await runSeconds(page, 2.6);
  await clickOnScreen(page, 'Level1');
  await clickOnScreen(page, 'LevelPlayButton');
  await runUntil(page, 'scene GamePlay', 11);
  // The level opens behind the ad layer's loading panel, which a finger cannot pass.
  await stepFrame(page);
  await runUntil(page, 'inactive AdLoadingPanel', 5);
  await clickOnScreen(page, 'MissionStartButton');
  assert.match(await answered(page, () => page.click('.autopilot[data-autopilot="checkpoints"]')), /^✓ autopilot/);
  await runSeconds(page, 5);
  await page.waitForFunction(() => !document.querySelector('.level-box').hidden && document.querySelector('.level-view').naturalWidth > 0);
  await page.click('.tab[data-tab="trace"]');
  docsPicture('inspector_level.png', await picture(page, 1300));
  await runUntil(page, 'active LevelCompleteDialog', 60);
  // The result dialog shows an interstitial's loading panel too.
  await stepFrame(page);
  await runUntil(page, 'inactive AdLoadingPanel', 5);

  // A rewarded video: the host answers it, the reward panel shows.
  await page.selectOption('select[aria-label="How the host answers rewarded videos"]', 'complete');
  assert.match(await answered(page, () => page.click('.host-video')), /^✓ host video complete after 1/);
  await clickOnScreen(page, 'CompleteVideoButton');
  await runSeconds(page, 2);
  await expectWidget(page, 'CompleteAnotherRewardPanel', 'active');
  const videoExpectation = await expectEvent(page, 'host_call', 'ShowVideo');
  assert.match(videoExpectation, /^expect calls count ShowVideo == 1$/);

  // The ad layer's table is there.
  await page.click('.tab[data-tab="ads"]');
  assert.ok((await page.$$('.pane-ads table.ads tbody tr')).length > 3);

  // Relaunch and crash, on the same phone.
  assert.match(await answered(page, () => page.click('.relaunch')), /^✓ relaunch/);
  assert.equal(await page.textContent('dd[data-fact="launch"]'), '2');
  await stepFrame(page);
  await runLine(page, 'expect prefs Vehicle2 == 1');
  assert.match(await answered(page, () => page.click('.crash')), /^✓ crash/);
  assert.equal(await page.textContent('dd[data-fact="launch"]'), '3');
  await stepFrame(page);
  await page.click('.tab[data-tab="console"]');
  assert.ok(await page.$('.console-launch:has-text("was killed, as crash asks")'));

  const lines = await recording(page);
  for (const want of ['launch flavor=channel platform=android seed=7', 'press StartButton', 'wait-for scene MainMenu within 10',
                      'wait-for active PauseCloseButton within 10', 'wait-for inactive AdLoadingPanel within 5',
                      'set int TotalEarning 1500', 'press BuyButton', 'expect text VehiclePrice == "已解锁"',
                      'expect prefs Vehicle2 == int 1', 'autopilot checkpoints', 'wait-for active LevelCompleteDialog within 60',
                      'host video complete after 1', 'press CompleteVideoButton', 'expect active CompleteAnotherRewardPanel',
                      videoExpectation, 'relaunch', 'crash'])
    assert.ok(lines.includes(want), 'the recording lacks ' + want + ':\n' + lines.join('\n'));

  // Saved, stopped, the trace saved with the last launch's end in it.
  await page.click('.tab[data-tab="script"]');
  docsPicture('inspector_script.png', await picture(page));
  const work = folder('saved');
  const [scriptDownload] = await Promise.all([page.waitForEvent('download'), page.click('.save-script')]);
  const script = join(work, 'recorded.session');
  await scriptDownload.saveAs(script);
  await page.click('.stop-button');
  await page.waitForSelector('html[data-stopped="true"]');
  const [traceDownload] = await Promise.all([page.waitForEvent('download'), page.click('.save-trace')]);
  const live = join(work, 'live.jsonl');
  await traceDownload.saveAs(live);
  const end = await inspector.exited;
  assert.equal(end.code, 0, end.err);
  assert.match(end.out, /stopped after \d+ trace events/);
  assert.deepEqual(network, []);
  assert.deepEqual(errors, []);
  await context.close();

  assert.equal(readFileSync(script, 'utf8'), lines.join('\n') + '\n');
  const checked = spawnSync(binary, ['check', script], { encoding: 'utf8' });
  assert.equal(checked.status, 0, checked.stdout + checked.stderr);
  assert.match(checked.stdout, /^PASS .*recorded\.session \((\d+) of \1 expectations held\)/m);
  const played = spawnSync(binary, ['play', script, '--fresh', '--data', folder('replay'), '--trace', 'json'],
                           { encoding: 'utf8', maxBuffer: 64 << 20 });
  assert.equal(played.status, 0, played.stderr);
  const replayed = played.stdout.split('\n').filter((l) => l && !l.startsWith('{"kind":"runner"')).join('\n') + '\n';
  assert.equal(replayed, readFileSync(live, 'utf8'));
});

test('every request that does not come from the page on this machine is refused', async () => {
  const inspector = await startInspector();
  const { port, token } = inspector;
  const base = '/' + token + '/';
  const host = { Host: '127.0.0.1:' + port };
  const ok = await request(port, { path: base + 'api/state', headers: host });
  assert.equal(ok.status, 200);
  const state = () => request(port, { path: base + 'api/state', headers: host }).then((r) => JSON.parse(r.text));
  const traceBefore = (await state()).trace.total;

  const cases = [
    ['no token', { path: '/api/state', headers: host }],
    ['the root without the token', { path: '/', headers: host }],
    ['a wrong token', { path: '/' + token.replace(/^./, (c) => (c === '0' ? '1' : '0')) + '/api/state', headers: host }],
    ['a foreign Host (a rebound name)', { path: base + 'api/state', headers: { Host: 'evil.example:' + port } }],
    ['a foreign Origin', { path: base + 'api/run', ...json('set int Hacked 1'), headers: { ...host, ...json('').headers, Origin: 'http://evil.example' } }],
    ['another site', { path: base + 'api/run', ...json('set int Hacked 2'), headers: { ...host, ...json('').headers, 'Sec-Fetch-Site': 'cross-site' } }],
    ['another address', { path: base + 'api/run', ...json('set int Hacked 3'), headers: { ...host, ...json('').headers }, localAddress: '127.0.0.2' }],
  ];
  for (const [what, options] of cases) {
    const res = await request(port, options);
    assert.equal(res.status, 403, what + ': ' + res.text);
    assert.match(res.text, /^refused: /, what);
  }
  // A page of another site in the browser cannot drive it either: its form post and its fetch are
  // refused, and nothing of them ran.
  const evil = http.createServer((req, res) => {
    res.setHeader('Content-Type', 'text/html');
    res.end('<!doctype html><title>another site</title><form method="post" action="http://127.0.0.1:' + port + base +
            'api/run" enctype="text/plain"><input name=\'{"line":"set int Hacked 4","x":"\' value=\'"}\'></form>');
  });
  await new Promise((done) => evil.listen(0, '127.0.0.1', done));
  const watched = await watchedPage(browser, { allowedOrigins: ['http://127.0.0.1:'] });
  await watched.page.goto('http://127.0.0.1:' + evil.address().port + '/');
  await watched.page.evaluate(async (url) => {
    try {
      await fetch(url, { method: 'POST', mode: 'no-cors', body: '{"line":"set int Hacked 5"}' });
    } catch (e) {
      // refused or blocked either way
    }
  }, 'http://127.0.0.1:' + port + base + 'api/run');
  const [posted] = await Promise.all([
    watched.page.waitForResponse((r) => r.url().endsWith('/api/run')),
    watched.page.evaluate(() => document.forms[0].submit()),
  ]);
  assert.equal(posted.status(), 403);
  await watched.context.close();
  evil.close();
  assert.equal((await state()).trace.total, traceBefore, 'a refused request ran nothing');
  const events = (await request(port, { path: base + 'api/trace.jsonl', headers: host })).text;
  assert.doesNotMatch(events, /Hacked/);

  // It listens on 127.0.0.1 alone: another loopback address finds no server.
  await assert.rejects(new Promise((resolve, reject) => {
    const socket = net.connect({ host: '127.0.0.2', port }, () => { socket.destroy(); resolve(); });
    socket.on('error', reject);
  }), { code: 'ECONNREFUSED' });
  const listening = readFileSync('/proc/net/tcp', 'utf8').split('\n').slice(1).map((l) => l.trim().split(/\s+/))
    .filter((f) => f.length > 3 && f[3] === '0A' && parseInt(f[1].split(':')[1], 16) === port).map((f) => f[1].split(':')[0]);
  assert.deepEqual(listening, ['0100007F']);
  // And on its port alone: a second inspector there is a usage error, not a shared port.
  const second = spawnSync(binary, ['inspect', '--fresh', '--data', folder('second'), '--port', String(port)], { encoding: 'utf8', timeout: 30000 });
  assert.equal(second.status, 2, second.stdout + second.stderr);
  assert.match(second.stderr, /127\.0\.0\.1:\d+ cannot be listened on/);

  inspector.child.kill('SIGINT');
  assert.equal((await inspector.exited).code, 0);
});

for (const signal of ['SIGINT', 'SIGTERM']) {
  test(signal + ' stops it, the launch ended as a launch ends and the phone keeps what was written', async () => {
    const inspector = await startInspector();
    const base = '/' + inspector.token + '/';
    const host = { Host: '127.0.0.1:' + inspector.port };
    for (const line of ['frames 1', 'set int Coins 42, string Name "b c"']) {
      const res = await request(inspector.port, { path: base + 'api/run', ...json(line), headers: { ...host, ...json('').headers } });
      assert.equal(res.status, 200);
      assert.equal(JSON.parse(res.text).outcome.error, '');
    }
    inspector.child.kill(signal);
    const end = await inspector.exited;
    assert.equal(end.code, 0, end.err);
    assert.match(end.out, /stopped after \d+ trace events/);
    const work = folder('after');
    const script = join(work, 'after.session');
    writeFileSync(script, 'expect prefs Coins == 42\nexpect prefs Name == "b c"\n');
    const checked = spawnSync(binary, ['check', script, '--data', inspector.phone], { encoding: 'utf8' });
    assert.equal(checked.status, 0, checked.stdout + checked.stderr);
    assert.match(execFileSync('ls', ['-A', inspector.phone], { encoding: 'utf8' }), /\.wreckfield-phone/);
  });
}

test('a second Ctrl-C does not wait for a long step: the launch is killed and the phone keeps what was written', async () => {
  // At a thousand frames a second a day of game time is a step of many seconds.
  const inspector = await startInspector(['--frame-rate', '1000']);
  const base = '/' + inspector.token + '/';
  const post = (line) => request(inspector.port, { path: base + 'api/run', ...json(line), headers: { Host: '127.0.0.1:' + inspector.port, ...json('').headers } });
  const set = await post('set int Coins 42');
  assert.equal(JSON.parse(set.text).outcome.error, '');
  const long = post('wait 86400');
  // Time for the request to reach the launch, a small share of the step's seconds.
  await new Promise((done) => setTimeout(done, 2000));
  inspector.child.kill('SIGINT');
  await new Promise((done) => setTimeout(done, 300));
  inspector.child.kill('SIGINT');
  const answer = JSON.parse((await long).text);
  assert.match(answer.outcome.failures.join('\n'), /was killed: the inspector was asked twice to stop/);
  const end = await inspector.exited;
  assert.equal(end.code, 0, end.err);
  assert.match(end.out, /stopped after \d+ trace events/);
  const script = join(folder('after'), 'after.session');
  writeFileSync(script, 'expect prefs Coins == 42\n');
  const checked = spawnSync(binary, ['check', script, '--data', inspector.phone], { encoding: 'utf8' });
  assert.equal(checked.status, 0, checked.stdout + checked.stderr);
});
