// The scene files' schemas (assets/scenes/*.schema.json) through a real validator of JSON Schema
// 2020-12 (ajv-cli): every shipped scene, part and the style pass, and each broken copy of the
// table below is refused both by the schema and by `wreckfield lint`, which names the file.

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, test } from 'node:test';

const source = process.env.WF_SOURCE_DIR;
const binary = process.env.WF_BINARY_DIR;
assert.ok(source && binary, 'WF_SOURCE_DIR and WF_BINARY_DIR are set by CTest');

const scenes = join(source, 'assets', 'scenes');
const ajv = join(source, 'tests', 'node', 'node_modules', '.bin', 'ajv');
const wreckfield = join(binary, 'runner', 'wreckfield');
const work = mkdtempSync(join(tmpdir(), 'wf-scenes-'));
after(() => rmSync(work, { recursive: true, force: true }));

const schema = (name) => join(scenes, `${name}.schema.json`);
// The schema of `kind` checks `file`, with the other two schemas at hand for its references.
function validate(kind, file) {
  const refs = ['scene', 'part', 'style'].filter((n) => n !== kind).flatMap((n) => ['-r', schema(n)]);
  return spawnSync(ajv, ['validate', '--spec=draft2020', '--strict=false', '-s', schema(kind), ...refs, '-d', file],
                   { encoding: 'utf8' });
}

const sceneFiles = readdirSync(scenes).filter((f) => f.endsWith('.json') && !f.endsWith('.schema.json') && f !== 'style.json');

test('every shipped scene, part and the style pass their schemas', () => {
  assert.ok(sceneFiles.length >= 9, `the scenes are there: ${sceneFiles}`);
  for (const f of sceneFiles) {
    const r = validate('scene', join(scenes, f));
    assert.equal(r.status, 0, `${f}: ${r.stdout}${r.stderr}`);
  }
  for (const f of readdirSync(join(scenes, 'parts'))) {
    const r = validate('part', join(scenes, 'parts', f));
    assert.equal(r.status, 0, `parts/${f}: ${r.stdout}${r.stderr}`);
  }
  const r = validate('style', join(scenes, 'style.json'));
  assert.equal(r.status, 0, `style.json: ${r.stdout}${r.stderr}`);
});

// Each case breaks the shipped GameOver.json in one way.
const cases = [
  { name: 'an object key misspelt', edit: (d) => { d.objects[0].nmae = 'x'; } },
  { name: 'a position of three numbers', edit: (d) => { d.objects[0].children[0].rect.position = [0, 1, 2]; } },
  { name: 'a component without its class', edit: (d) => { delete d.objects[0].components[0].type; } },
  { name: 'a call without its method', edit: (d) => { d.objects[0].children.find((c) => c.name === 'GameOverNextButton').components[1].on_click[0] = { target: '/GameOverCanvas' }; } },
  { name: 'a repeat without its object', edit: (d) => { d.objects.push({ repeat: { content: 'frontend.levels' } }); } },
  { name: 'a flavour that is none', edit: (d) => { d.objects[1].only_in = 'steam'; } },
];

test('a broken scene file is refused by the schema and by the program alike', () => {
  const shipped = JSON.parse(readFileSync(join(scenes, 'GameOver.json'), 'utf8'));
  for (const c of cases) {
    const doc = structuredClone(shipped);
    c.edit(doc);
    const assets = join(work, c.name.replaceAll(' ', '_'));
    cpSync(join(source, 'assets'), assets, { recursive: true });
    const file = join(assets, 'scenes', 'GameOver.json');
    writeFileSync(file, JSON.stringify(doc, null, 2));
    const bySchema = validate('scene', file);
    assert.notEqual(bySchema.status, 0, `${c.name}: the schema took it`);
    const lint = spawnSync(wreckfield, ['lint', '--assets', assets], { encoding: 'utf8' });
    assert.equal(lint.status, 2, `${c.name}: lint said ${lint.stdout}${lint.stderr}`);
    assert.match(lint.stdout + lint.stderr, /GameOver\.json:\d+:\d+: /, `${c.name}: lint names the file`);
  }
});
