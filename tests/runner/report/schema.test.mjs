// The data a report's writer writes is what its schema (runner/report/html/report.schema.json,
// written beside the page as report.schema.json) describes: every data file of the sample run,
// and the schema refuses what the format does not allow.
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { test } from 'node:test';

import { readDataFile, sourceDir, writeReport } from './sample_report.mjs';

// The validator is one of the test tools of tests/node.
const require = createRequire(join(sourceDir, 'tests', 'node', 'package.json'));
const Ajv2020 = require('ajv/dist/2020').default;

function validator(dir) {
  const schema = JSON.parse(readFileSync(join(dir, 'report.schema.json'), 'utf8'));
  assert.deepEqual(schema, JSON.parse(readFileSync(join(sourceDir, 'runner', 'report', 'html', 'report.schema.json'), 'utf8')));
  return new Ajv2020({ allErrors: true, strict: true, allowUnionTypes: true }).compile(schema);
}

test('every data file of a report is what the schema beside it describes', () => {
  const { dir } = writeReport();
  const validate = validator(dir);
  const files = readdirSync(join(dir, 'data')).sort();
  assert.deepEqual(files, ['run.js', 'script-0001.js', 'script-0002.js', 'script-0003.js']);
  for (const name of files) {
    const { function: fn, data } = readDataFile(join(dir, 'data', name));
    assert.equal(fn, name === 'run.js' ? 'run' : 'script');
    assert.ok(validate(data), name + ': ' + JSON.stringify(validate.errors, null, 1));
  }
});

test('the schema refuses what the format does not allow', () => {
  const { dir } = writeReport();
  const validate = validator(dir);
  const { data: script } = readDataFile(join(dir, 'data', 'script-0001.js'));
  const cases = [
    ['another version', (s) => { s.version = 2; }],
    ['an unknown status', (s) => { s.status = 'flaky'; }],
    ['a picture outside the folder', (s) => { s.steps[0].shot = '../x.png'; }],
    ['an unknown kind', (s) => { s.trace[0].kind = 'hostcall'; }],
    ['an event without its step', (s) => { delete s.trace[0].step; }],
    ['a field of no part', (s) => { s.colour = 'red'; }],
    ['a table without its placements', (s) => { delete s.ads[0].placements; }],
  ];
  for (const [what, change] of cases) {
    const copy = structuredClone(script);
    change(copy);
    assert.equal(validate(copy), false, what);
  }
});
