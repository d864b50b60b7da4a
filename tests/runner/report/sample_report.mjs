// Sample reports for the report's browser tests and benchmark, written by the runner's own
// report writer (tests/fixtures/report/write_report.cpp) from data files: the sample run of
// tests/fixtures/report/ (a failing level, a script error, a passing menu script, with real
// pictures), or data of one's own.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

export const sourceDir = process.env.WF_SOURCE_DIR || fileURLToPath(new URL('../../..', import.meta.url));
export const binaryDir = process.env.WF_BINARY_DIR || join(sourceDir, 'build');
export const fixtureDir = join(sourceDir, 'tests', 'fixtures', 'report');

export function writerProgram() {
  const program = join(binaryDir, 'tests', 'write_report');
  if (!existsSync(program)) throw new Error(program + ' is missing: build the tree first (cmake --build build)');
  return program;
}

// The sample run's data: { run, scripts }.
export function sampleData() {
  return JSON.parse(readFileSync(join(fixtureDir, 'sample.json'), 'utf8'));
}

const written = [];

// Writes a report of `data` (the sample's when not given) into a new folder, removed when the
// process ends; returns its folder and the address of its page.
export function writeReport(data = null, { pictures = true } = {}) {
  const dir = mkdtempSync(join(tmpdir(), 'wf-report-'));
  if (!written.length) process.on('exit', () => { for (const d of written) rmSync(d, { recursive: true, force: true }); });
  written.push(dir);
  const file = join(dir, 'data.json');
  writeFileSync(file, JSON.stringify(data || sampleData()));
  const report = join(dir, 'report');
  const args = [file, report];
  if (pictures) args.push('--pictures', join(fixtureDir, 'pictures'));
  execFileSync(writerProgram(), args, { stdio: ['ignore', 'inherit', 'inherit'] });
  return { dir: report, url: pathToFileURL(join(report, 'index.html')).href };
}

// The JSON of a data file the page loads: wfReport.<function>(<json>);
export function readDataFile(file) {
  const text = readFileSync(file, 'utf8');
  const match = /^wfReport\.(run|script)\(([\s\S]*)\);\n$/.exec(text);
  if (!match) throw new Error(file + ' is not a data file of the report');
  return { function: match[1], data: JSON.parse(match[2]) };
}
