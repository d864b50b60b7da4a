// A balance run stopped by a signal (Ctrl-C, a CI's cancel, a closed terminal) takes its phones'
// folder with it, which may be in memory, and ends of that signal.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { readdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';

const binary = process.env.WF_BINARY_DIR;
assert.ok(binary, 'WF_BINARY_DIR is set by CTest');
const wreckfield = join(binary, 'runner', 'wreckfield');

// The phones' folders of the process `pid`, wherever the run puts them.
function phoneFolders(pid) {
  const found = [];
  for (const base of ['/dev/shm', tmpdir()]) {
    let names = [];
    try {
      names = readdirSync(base);
    } catch {
      continue;
    }
    found.push(...names.filter((n) => n.startsWith(`wf-balance-${pid}-`)).map((n) => join(base, n)));
  }
  return found;
}

for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
  test(`a run stopped by ${signal} leaves no phones behind`, async () => {
    const child = spawn(wreckfield, ['balance', '--runs', '1000', '-j', '2'], { stdio: ['ignore', 'ignore', 'pipe'] });
    const ended = new Promise((resolve) => child.on('close', (code, sig) => resolve({ code, sig })));
    let seen = [];
    for (let i = 0; i < 200 && seen.length === 0; ++i) {
      await sleep(25);
      seen = phoneFolders(child.pid);
    }
    assert.equal(seen.length, 1, 'the run made its phones folder');
    child.kill(signal);
    const { code, sig } = await ended;
    assert.equal(sig, signal, `ended of ${signal} (status ${code})`);
    assert.deepEqual(phoneFolders(child.pid), []);
  });
}

test('a hang-up the run was started to ignore (nohup) does not stop it', async () => {
  const child = spawn('sh', ['-c', `trap '' HUP; exec "${wreckfield}" balance --runs 1000 -j 2`],
                      { stdio: ['ignore', 'ignore', 'pipe'] });
  const ended = new Promise((resolve) => child.on('close', (code, sig) => resolve({ code, sig })));
  let seen = [];
  for (let i = 0; i < 200 && seen.length === 0; ++i) {
    await sleep(25);
    seen = phoneFolders(child.pid);
  }
  assert.equal(seen.length, 1, 'the run made its phones folder');
  child.kill('SIGHUP');
  await sleep(200);
  assert.equal(child.exitCode, null, 'still running after the hang-up');
  assert.equal(phoneFolders(child.pid).length, 1);
  child.kill('SIGTERM');
  assert.equal((await ended).sig, 'SIGTERM');
  assert.deepEqual(phoneFolders(child.pid), []);
});
