// Every example of README.md and docs/*.md runs as written, so no example drifts from the program.
// The code blocks of each page (fenced, or indented by four blanks) are read as the page shows them:
//   - a line that starts with `build/runner/wreckfield` or `wreckfield` is a command line (a
//     trailing `# comment` is not part of it, a line ending in `\` goes on on the next); it must
//     exit 0;
//   - a block whose first line that is not a comment is `launch ...` is a session script; it must
//     pass `wreckfield check`.
// A marker, an HTML comment on the line before a block (a blank line may stand between), says what
// else a block is:
//   <!-- example: not run (why) -->   a synopsis or an output, not run
//   <!-- example: session -->         a session script that starts without `launch` (one is implied)
//   <!-- example: file NAME -->       a file the page's commands use, written as NAME before they run
//   <!-- example: shell -->           shell commands, the whole block run by sh in its place (exit 0)
//   <!-- example: exits N -->         the block's command lines exit N
//   <!-- example: output -->          what the command line just before it prints (its standard
//                                     output), exactly, so a shown output cannot drift either
// Each page runs in a folder of its own that holds copies of docs/, assets/ (also as my-assets/, the
// content folder of one's own that examples name) and tests/sessions/ and build/runner/wreckfield
// (the program under test), with a home folder of its own and a /tmp of its own (a command's
// `/tmp/` stands for the folder's tmp/, in a shown output too), so no example writes into the
// tree, the user's data or a place that another run of the suite shares. The blocks of a page run in the page's order, its files written first; the
// README's files (its `my.session`) are there for every page's examples, which may name them.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { cpSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { test } from 'node:test';

const source = process.env.WF_SOURCE_DIR;
const binary = process.env.WF_BINARY_DIR;
assert.ok(source && binary, 'WF_SOURCE_DIR and WF_BINARY_DIR name the tree and the build');

// The code blocks of a page, each with its first line's number and the marker before it.
export function codeBlocks(text) {
  const lines = text.split('\n');
  const blocks = [];
  let marker = null;
  let markerLine = -10;
  for (let i = 0; i < lines.length; ++i) {
    const line = lines[i];
    const m = /^<!--\s*example:\s*(.*?)\s*-->\s*$/.exec(line);
    if (m) {
      marker = m[1];
      markerLine = i;
      continue;
    }
    const takeMarker = () => {
      const mine = i - markerLine <= 2 ? marker : null;
      marker = null;
      return mine;
    };
    const fence = /^(\s*)```/.exec(line);
    if (fence) {
      const body = [];
      let j = i + 1;
      for (; j < lines.length && !/^\s*```/.test(lines[j]); ++j) body.push(lines[j].slice(fence[1].length));
      blocks.push({ line: i + 2, lines: body, marker: takeMarker() });
      i = j;
      continue;
    }
    const previousBlank = i === 0 || lines[i - 1].trim() === '' || i - 1 === markerLine;
    if (/^ {4}\S/.test(line) && previousBlank) {
      const body = [];
      let j = i;
      for (; j < lines.length && (/^ {4}/.test(lines[j]) || lines[j].trim() === ''); ++j) body.push(lines[j].slice(4));
      while (body.length && body[body.length - 1].trim() === '') body.pop();
      blocks.push({ line: i + 1, lines: body, marker: takeMarker() });
      i = j - 1;
    }
  }
  return blocks;
}

// The line without a trailing `# comment` (a `#` outside quotes, after a blank).
function withoutComment(line) {
  let quote = null;
  for (let i = 0; i < line.length; ++i) {
    const c = line[i];
    if (quote) {
      if (c === quote) quote = null;
    } else if (c === '"' || c === "'") {
      quote = c;
    } else if (c === '#' && (i === 0 || /\s/.test(line[i - 1]))) {
      return line.slice(0, i).trimEnd();
    }
  }
  return line.trimEnd();
}

// What a page asks to be run: its files, its command lines and its session scripts, in order.
export function examplesOf(text) {
  const files = [];
  const commands = [];  // { command, line, status, output } in the page's order, shell blocks among them
  const sessions = [];
  for (const block of codeBlocks(text)) {
    const kind = block.marker ?? '';
    if (kind.startsWith('not run')) continue;
    if (kind === 'output') {
      const before = commands[commands.length - 1];
      if (!before || before.output !== undefined)
        throw new Error(`line ${block.line}: an output block follows no command line of its own`);
      before.output = block.lines.join('\n') + '\n';
      continue;
    }
    const fileMarker = /^file\s+(\S+)$/.exec(kind);
    if (fileMarker) {
      files.push({ name: fileMarker[1], text: block.lines.join('\n') + '\n', line: block.line });
      continue;
    }
    if (kind === 'shell') {
      commands.push({ command: block.lines.join('\n'), line: block.line, status: 0 });
      continue;
    }
    const exits = /^exits\s+(\d+)$/.exec(kind);
    const status = exits ? Number(exits[1]) : 0;
    const firstCommand = block.lines.find((l) => l.trim() !== '' && !l.trim().startsWith('#'));
    if (kind === 'session' || (firstCommand !== undefined && /^launch(\s|$)/.test(firstCommand.trim()))) {
      sessions.push({ text: block.lines.join('\n') + '\n', line: block.line });
      continue;
    }
    for (let i = 0; i < block.lines.length; ++i) {
      if (!/^(build\/runner\/wreckfield|wreckfield)(\s|$)/.test(block.lines[i])) continue;
      let command = withoutComment(block.lines[i]);
      const line = block.line + i;
      while (command.endsWith('\\') && i + 1 < block.lines.length) {
        command = command.slice(0, -1).trimEnd() + ' ' + withoutComment(block.lines[++i].trim());
      }
      commands.push({ command, line, status });
    }
  }
  return { files, commands, sessions };
}

// A folder for one page's examples: copies of what they read and write, the program, a home.
function sandbox() {
  const folder = mkdtempSync(join(tmpdir(), 'wf-doc-examples-'));
  for (const part of ['docs', 'assets', join('tests', 'sessions')])
    cpSync(join(source, part), join(folder, part), { recursive: true });
  cpSync(join(source, 'assets'), join(folder, 'my-assets'), { recursive: true });
  mkdirSync(join(folder, 'build', 'runner'), { recursive: true });
  symlinkSync(join(binary, 'runner', 'wreckfield'), join(folder, 'build', 'runner', 'wreckfield'));
  mkdirSync(join(folder, 'home'));
  mkdirSync(join(folder, 'tmp'));
  return folder;
}

function environment(folder) {
  const env = { ...process.env, HOME: join(folder, 'home'), XDG_DATA_HOME: join(folder, 'home', 'data') };
  env.PATH = `${join(folder, 'build', 'runner')}:${env.PATH}`;
  // The sharding variables of CI systems would shard the examples' checks.
  for (const name of ['TEST_SHARD_INDEX', 'TEST_TOTAL_SHARDS', 'TEST_SHARD_STATUS_FILE', 'GTEST_SHARD_INDEX',
                      'GTEST_TOTAL_SHARDS', 'CI_NODE_INDEX', 'CI_NODE_TOTAL', 'CIRCLE_NODE_INDEX', 'CIRCLE_NODE_TOTAL',
                      'BUILDKITE_PARALLEL_JOB', 'BUILDKITE_PARALLEL_JOB_COUNT'])
    delete env[name];
  return env;
}

function runIn(folder, command) {
  const run = spawnSync('sh', ['-c', command], { cwd: folder, env: environment(folder), encoding: 'utf8',
                                                 maxBuffer: 64 << 20 });
  const tail = (text) => (text ?? '').split('\n').slice(-30).join('\n');
  return { status: run.status, stdout: run.stdout, output: `${tail(run.stdout)}\n${tail(run.stderr)}` };
}

const pages = ['README.md', ...readdirSync(join(source, 'docs')).filter((f) => f.endsWith('.md')).map((f) =>
  join('docs', f))];

test('the reader finds the README\'s commands, its script and the language page\'s example', () => {
  const readme = examplesOf(readFileSync(join(source, 'README.md'), 'utf8'));
  assert.ok(readme.commands.some((c) => c.command === 'build/runner/wreckfield play my.session --fresh'));
  assert.ok(readme.commands.some((c) => c.command.endsWith('--screen 800x450 --shots docs/pictures')),
            'a command that goes on over two lines is one');
  assert.deepEqual(readme.files.map((f) => f.name), ['my.session']);
  const language = examplesOf(readFileSync(join(source, 'docs', 'session-scripts.md'), 'utf8'));
  assert.ok(language.sessions.some((s) => s.text.includes('expect calls since start ==')));
  assert.ok(language.sessions.some((s) => s.text.startsWith('# a rewarded video pays once')));
  assert.ok(!language.commands.some((c) => c.command.includes('[')), 'synopses are marked and not run');
});

test('the reader takes blocks, comments and markers as a page shows them', () => {
  const page = ['Text.', '', '    wreckfield commands   # every command', '    not a command', '',
                '<!-- example: not run (a synopsis) -->', '', '    wreckfield play SCRIPT [--fresh]', '',
                '```sh', 'wreckfield check -k \'a # b\' x.session \\', '    --junit r.xml', '```', '',
                '<!-- example: file t.session -->', '    frames 1', '', 'A script:', '', '    # a script', '    launch seed=3', '',
                '<!-- example: session -->', '', '    frames 2', '', '<!-- example: exits 2 -->', '',
                '    wreckfield lint --assets broken', '', '<!-- example: output -->', '    1 problem', '',
                '<!-- example: shell -->', '    cp a b', '    wreckfield lint --assets b'].join('\n');
  const { files, commands, sessions } = examplesOf(page);
  assert.deepEqual(commands.map((c) => [c.command, c.line, c.status, c.output]), [
    ['wreckfield commands', 3, 0, undefined],
    ["wreckfield check -k 'a # b' x.session --junit r.xml", 11, 0, undefined],
    ['wreckfield lint --assets broken', 29, 2, '1 problem\n'],
    ['cp a b\nwreckfield lint --assets b', 35, 0, undefined],
  ]);
  assert.throws(() => examplesOf('<!-- example: output -->\n\n    1 problem\n'), /follows no command line/);
  assert.deepEqual(files, [{ name: 't.session', text: 'frames 1\n', line: 16 }]);
  // Indented lines after a blank line go on with the block before them, as markdown reads them.
  assert.equal(codeBlocks('    a\n\n    b\n').length, 1);
  assert.deepEqual(sessions.map((s) => s.text), ['# a script\nlaunch seed=3\n', 'frames 2\n']);
});

for (const page of pages) {
  test(`every example of ${page} runs as written`, () => {
    const { files, commands, sessions } = examplesOf(readFileSync(join(source, page), 'utf8'));
    if (files.length + commands.length + sessions.length === 0) return;
    const folder = sandbox();
    const readmeFiles = examplesOf(readFileSync(join(source, 'README.md'), 'utf8')).files;
    for (const f of [...readmeFiles, ...files]) {
      mkdirSync(dirname(join(folder, f.name)), { recursive: true });
      writeFileSync(join(folder, f.name), f.text);
    }
    const ownTmp = (text) => text.replaceAll('/tmp/', `${join(folder, 'tmp')}/`);
    for (const { command, line, status, output } of commands) {
      const run = runIn(folder, ownTmp(command));
      assert.equal(run.status, status, `${page}:${line}: ${command}\nexited with ${run.status}:\n${run.output}`);
      if (output !== undefined)
        assert.equal(run.stdout, ownTmp(output), `${page}:${line}: ${command} prints another output`);
    }
    sessions.forEach(({ text, line }, i) => {
      const name = `example-${i + 1}.session`;
      writeFileSync(join(folder, name), text);
      const run = runIn(folder, `wreckfield check ${name}`);
      assert.equal(run.status, 0, `${page}:${line}: the session script does not pass:\n${run.output}`);
    });
  });
}
