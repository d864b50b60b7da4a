// A reader of the program's output that goes away early (`wreckfield play | head`): the program
// neither dies of the closed pipe nor says anything about it, and the files it was asked for are
// there whole.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, test } from 'node:test';

const binary = process.env.WF_BINARY_DIR;
assert.ok(binary, 'WF_BINARY_DIR is set by CTest');
const wreckfield = join(binary, 'runner', 'wreckfield');
const work = mkdtempSync(join(tmpdir(), 'wf-output-closed-'));
after(() => rmSync(work, { recursive: true, force: true }));

// Runs the program, closes its output after the first piece read, and gives how it ended.
function closedEarly(args) {
  return new Promise((resolve, reject) => {
    const child = spawn(wreckfield, args, { stdio: ['ignore', 'pipe', 'pipe'] });
    let err = '';
    child.stderr.setEncoding('utf8');
    child.stderr.on('data', (text) => (err += text));
    child.stdout.once('data', () => child.stdout.destroy());
    child.on('error', reject);
    child.on('close', (code, signal) => resolve({ code, signal, err }));
  });
}

test('a closed output ends neither the play nor its report', async () => {
  const report = join(work, 'report');
  const r = await closedEarly(['play', '--data', join(work, 'phone'), '--trace', 'json', '--report', report]);
  assert.equal(r.signal, null, 'not ended by a signal');
  assert.equal(r.code, 0);
  // The JSON trace leaves the verdict to the error stream; nothing is said of the closed pipe.
  assert.match(r.err, /^PASS built-in first session \(\d+ of \d+ expectations held\)\n1 passed, 0 failed\n$/);
  const index = readFileSync(join(report, 'index.html'), 'utf8');
  assert.ok(index.trimEnd().endsWith('</html>'), 'the report is whole');
  assert.ok(existsSync(join(report, 'report.js')));
});
