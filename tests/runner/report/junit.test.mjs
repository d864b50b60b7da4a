// The JUnit report of `wreckfield check`, read by a JUnit reader as CI systems read it (junit2json):
// its folders are made, every script of the run is a case (script errors, and scripts not run, too),
// a case that failed has one failure whose message names its first failed step and whose text has
// every failed step, and the suite has its time and timestamp.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';

import { parseJunit as parse } from '../../node/junit.mjs';

const program = join(process.env.WF_BINARY_DIR ?? 'build', 'runner', 'wreckfield');

// Runs check in `folder` (its state file stays there) and reads the report it wrote.
async function check(folder, args) {
  const run = spawnSync(program, ['check', ...args], { cwd: folder, encoding: 'utf8' });
  assert.equal(run.error, undefined, String(run.error));
  return { status: run.status, out: run.stdout, err: run.stderr };
}

async function report(folder, file) {
  return parse(readFileSync(join(folder, file), 'utf8'));
}

function scripts(folder, files) {
  for (const [name, text] of Object.entries(files)) writeFileSync(join(folder, name), text);
}

test('every script is a case, a failure names its first failed step, the suite is timed', async () => {
  const folder = mkdtempSync(join(tmpdir(), 'wf-junit-'));
  scripts(folder, {
    'pass.session': 'launch\nframes 1\nexpect scene Entry\n',
    'fail.session': 'launch\nframes 1\nexpect scene MainMenu\nwait-for active LoadingPanel within 0.1\n' +
                    'expect prefs GameId == "wreckfield"\n',
    'text.session': 'launch\nframes 1\nexpect text StartButtonText == "<b>&"\n',
  });
  const before = Date.now();
  const run = await check(folder, ['--junit', 'made/on/demand/report.xml', 'pass.session', 'fail.session',
                                   'text.session']);
  assert.equal(run.status, 1, run.err);
  const suite = await report(folder, 'made/on/demand/report.xml');
  assert.equal(suite.name, 'wreckfield sessions');
  assert.equal(suite.tests, 3);
  assert.equal(suite.failures, 2);
  assert.equal(suite.errors, 0);
  assert.equal(suite.skipped, 0);
  assert.ok(suite.time > 0, `suite time ${suite.time}`);
  assert.match(suite.timestamp, /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d$/);
  const stamped = Date.parse(suite.timestamp + 'Z');
  assert.ok(stamped >= before - 2000 && stamped <= Date.now() + 1000, `timestamp ${suite.timestamp}`);
  assert.deepEqual(suite.testcase.map((c) => c.name), ['pass.session', 'fail.session', 'text.session']);

  const [pass, fail, text] = suite.testcase;
  assert.equal(pass.failure, undefined);
  assert.equal(pass.error, undefined);
  assert.equal(fail.failure.length, 1, 'one failure per case, whatever number of steps failed');
  assert.equal(fail.failure[0].message, 'fail.session:3: expect scene MainMenu (and 1 more failed step)');
  assert.match(fail.failure[0].inner, /FAILED fail\.session:3: expect scene MainMenu\n {4}expected scene MainMenu\n/);
  assert.match(fail.failure[0].inner, /FAILED fail\.session:4: wait-for active LoadingPanel within 0\.1\n/);
  assert.match(fail.failure[0].inner, /screen:\n/);
  assert.match(fail['system-out'][0], /^the last \d+ trace events of the session:/);
  assert.equal(text.failure[0].message, 'text.session:3: expect text StartButtonText == "<b>&"');
  assert.match(text.failure[0].inner, /found: "开始游戏"/);
});

test('a script error lists every script of the run; -x lists the scripts it did not run', async () => {
  const folder = mkdtempSync(join(tmpdir(), 'wf-junit-'));
  scripts(folder, {
    'a.session': 'launch\nframes 1\nexpect scene Entry\n',
    'b.session': 'launch\nframes 1\npress StartButon\n',
    'c.session': 'launch\nframes 1\nexpect scene MainMenu\n',
  });
  const broken = await check(folder, ['--junit', 'r.xml', 'a.session', 'b.session', 'c.session']);
  assert.equal(broken.status, 2);
  assert.match(broken.err, /b\.session:3: no object of the build is named 'StartButon'; did you mean 'StartButton'\?/);
  let suite = await report(folder, 'r.xml');
  assert.equal(suite.tests, 3);
  assert.equal(suite.errors, 1);
  assert.equal(suite.skipped, 2);
  const [a, b, c] = suite.testcase;
  assert.equal(a.skipped[0].message, 'not run: another script of the run has a script error');
  assert.match(b.error[0].message, /^script error: b\.session:3: no object of the build is named 'StartButon'/);
  assert.equal(c.skipped[0].message, 'not run: another script of the run has a script error');

  const stopped = await check(folder, ['-x', '--junit', 'r.xml', 'c.session', 'a.session']);
  assert.equal(stopped.status, 1, stopped.err);
  suite = await report(folder, 'r.xml');
  assert.deepEqual(suite.testcase.map((t) => [t.name, Boolean(t.failure), Boolean(t.skipped)]),
                   [['c.session', true, false], ['a.session', false, true]]);
});
