// assets/game.schema.json through a real validator of JSON Schema 2020-12 (ajv-cli): the shipped
// game.json passes, and each broken copy of the shared table (tests/fixtures/content/
// broken_copies.json) is refused with exactly the key paths the table lists, the same paths
// `wreckfield lint` names, so the program's own checks and the schema agree on every case.

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, test } from 'node:test';

const source = process.env.WF_SOURCE_DIR;
const binary = process.env.WF_BINARY_DIR;
assert.ok(source && binary, 'WF_SOURCE_DIR and WF_BINARY_DIR are set by CTest');

const schema = join(source, 'assets', 'game.schema.json');
const shipped = readFileSync(join(source, 'assets', 'game.json'), 'utf8');
const table = JSON.parse(readFileSync(join(source, 'tests', 'fixtures', 'content', 'broken_copies.json'), 'utf8'));
const ajv = join(source, 'tests', 'node', 'node_modules', '.bin', 'ajv');
const wreckfield = join(binary, 'runner', 'wreckfield');
const work = mkdtempSync(join(tmpdir(), 'wf-schema-'));
after(() => rmSync(work, { recursive: true, force: true }));

// "a.b[2].c" as ['a', 'b', 2, 'c'].
function parts(path) {
  const out = [];
  for (const m of path.matchAll(/([^.[\]]+)|\[(\d+)\]/g)) out.push(m[2] !== undefined ? Number(m[2]) : m[1]);
  return out;
}

function at(root, list) {
  let node = root;
  for (const p of list) node = node[p];
  return node;
}

// The text of the copy the edits make of the shipped file.
function brokenCopy(edits) {
  let text = shipped;
  for (const e of edits) {
    if (e.replace_text === undefined) continue;
    assert.ok(text.includes(e.replace_text), `the shipped file has ${e.replace_text}`);
    text = text.replace(e.replace_text, e.with);
  }
  let doc;
  try {
    doc = JSON.parse(text);
  } catch {
    return text;
  }
  const raw = [];
  for (const e of edits) {
    if (e.set !== undefined) {
      const p = parts(e.set);
      let value = e.value;
      if (e.value_text !== undefined) {
        value = `\u0000raw${raw.length}`;
        raw.push(e.value_text);
      }
      if (p.length === 0) doc = value;
      else at(doc, p.slice(0, -1))[p.at(-1)] = value;
    } else if (e.remove !== undefined || e.rename !== undefined) {
      const p = parts(e.remove ?? e.rename);
      const parent = at(doc, p.slice(0, -1));
      const value = parent[p.at(-1)];
      if (Array.isArray(parent)) parent.splice(p.at(-1), 1);
      else delete parent[p.at(-1)];
      if (e.rename !== undefined) parent[e.to] = value;
    } else if (e.append !== undefined) {
      at(doc, parts(e.append)).push(structuredClone(at(doc, parts(e.from))));
    }
  }
  // A value_text stays as written (JSON.stringify would print 3000.0 as 3000).
  return raw.reduce((text, value, i) => text.replace(`"\\u0000raw${i}"`, value), JSON.stringify(doc, null, 2));
}

// ajv's error as a key path in the program's spelling.
function ajvPath(error) {
  let path = error.instancePath
    .split('/')
    .slice(1)
    .map((s) => s.replaceAll('~1', '/').replaceAll('~0', '~'))
    .reduce((acc, s) => (/^\d+$/.test(s) ? `${acc}[${s}]` : acc ? `${acc}.${s}` : s), '');
  const key = error.params?.additionalProperty ?? error.params?.missingProperty;
  if (key !== undefined) path = path ? `${path}.${key}` : key;
  return path;
}

function validate(file) {
  const run = spawnSync(ajv, ['validate', '--spec=draft2020', '--all-errors', '--errors=json', '-s', schema, '-d', file],
                        { encoding: 'utf8' });
  assert.ok(run.status !== null, `ajv ran: ${run.error}`);
  if (run.status === 0) return { valid: true, paths: [] };
  if (run.status === 2) return { valid: false, syntax: true, paths: [''] };
  const json = run.stderr.slice(run.stderr.indexOf('['));
  return { valid: false, paths: [...new Set(JSON.parse(json).map(ajvPath))].sort() };
}

function lint(folder) {
  const run = spawnSync(wreckfield, ['lint', '--assets', folder], { encoding: 'utf8' });
  assert.ok(run.status !== null, `wreckfield ran: ${run.error}`);
  const lines = run.stdout.split('\n').filter((l) => /^.*:\d+:\d+: /.test(l));
  const paths = lines.map((l) => {
    const message = l.replace(/^.*?:\d+:\d+: /, '');
    return message.startsWith('"') ? message.slice(1, message.indexOf('"', 1)) : '';
  });
  return { status: run.status, stdout: run.stdout, paths: [...new Set(paths)].sort() };
}

test('the shipped game.json names the schema and passes it', () => {
  assert.equal(JSON.parse(shipped).$schema, './game.schema.json');
  assert.deepEqual(validate(join(source, 'assets', 'game.json')), { valid: true, paths: [] });
});

test('every key of the schema has a description', () => {
  const missing = [];
  const walk = (node, path) => {
    if (typeof node !== 'object' || node === null) return;
    for (const [key, sub] of Object.entries(node.properties ?? {})) {
      const described = sub.description ?? (sub.$ref && at(JSON.parse(readFileSync(schema, 'utf8')),
                                                              sub.$ref.slice(2).split('/')).description);
      if (!described) missing.push(`${path}.${key}`);
      walk(sub, `${path}.${key}`);
    }
    for (const [name, sub] of Object.entries(node.$defs ?? {})) walk(sub, `$defs.${name}`);
    if (node.items) walk(node.items, `${path}[]`);
  };
  walk(JSON.parse(readFileSync(schema, 'utf8')), '');
  assert.deepEqual(missing, []);
});

for (const [index, c] of table.cases.entries()) {
  test(`broken copy: ${c.name}`, () => {
    const folder = join(work, `case-${index}`);
    mkdirSync(folder);
    const file = join(folder, 'game.json');
    writeFileSync(file, brokenCopy(c.edits));
    const expected = [...new Set(c.paths)].sort();
    const program = [...new Set([...c.paths, ...(c.program_also ?? [])])].sort();

    const schemaSays = validate(file);
    assert.equal(schemaSays.valid, expected.length === 0, 'ajv accepts exactly the copies without problems');
    assert.equal(Boolean(schemaSays.syntax), Boolean(c.syntax));
    assert.deepEqual(schemaSays.paths, expected, 'ajv names the paths of the table');

    const lintSays = lint(folder);
    assert.equal(lintSays.status, expected.length === 0 ? 0 : 2, lintSays.stdout);
    assert.deepEqual(lintSays.paths, program, lintSays.stdout);
  });
}
