// Sample reports for the report's browser tests and benchmark, written by the runner's own
// report writer (tests/fixtures/report/write_report.cpp) from data files: the sample run of
// tests/fixtures/report/ (a failing level, a script error, a passing menu script, with real
// pictures), or data of one's own.
import { execFileSync, spawnSync } from 'node:child_process';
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

// The report of a real run of the program: `wreckfield check --report DIR` over the report
// fixtures' failing level and passing menu script, from the tree's root, into a new folder
// removed when the process ends. Returns the folder, the address of its page, and its data as
// the program wrote it ({ run, scripts }).
export const REAL_RUN_SCRIPTS = ['tests/fixtures/report/scripts/level_rivals.session',
                                 'tests/fixtures/report/scripts/menu_start.session'];

export function realRun(extra = []) {
  const program = join(binaryDir, 'runner', 'wreckfield');
  if (!existsSync(program)) throw new Error(program + ' is missing: build the tree first (cmake --build build)');
  const dir = mkdtempSync(join(tmpdir(), 'wf-real-report-'));
  if (!written.length) process.on('exit', () => { for (const d of written) rmSync(d, { recursive: true, force: true }); });
  written.push(dir);
  const report = join(dir, 'report');
  const run = spawnSync(program, ['check', '--seed', '7', '-j', '2', '--report', report, ...extra, ...REAL_RUN_SCRIPTS],
                        { cwd: sourceDir, encoding: 'utf8' });
  // The level's expectation fails by design: status 1, and the report names where it is.
  if (run.status !== 1 || !run.stdout.includes('report: ' + join(report, 'index.html')))
    throw new Error('wreckfield check --report ended with ' + run.status + ':\n' + run.stdout.slice(-2000) + run.stderr);
  const runData = readDataFile(join(report, 'data', 'run.js')).data;
  const scripts = runData.scripts.map((s) => readDataFile(join(report, s.data)).data);
  return { dir: report, url: pathToFileURL(join(report, 'index.html')).href, data: { run: runData, scripts } };
}
