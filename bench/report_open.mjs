// How fast a report of 200 scripts opens in a real browser (Debian's chromium, as the tests drive
// it): the sample run's three scripts (tests/fixtures/report/) copied to 200 under other names,
// written by the runner's report writer, then opened from the file system five times. "Opens" is
// the time from the start of the navigation until the page has drawn its index and the first
// script that did not pass, as the page marks them (performance marks wf-index and wf-script).
// scripts/run-benchmarks runs it after the Google Benchmark programs:
//
//     node bench/report_open.mjs [BUILD]
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const root = fileURLToPath(new URL('..', import.meta.url));
process.env.WF_SOURCE_DIR ||= root;
process.env.WF_BINARY_DIR ||= resolve(process.argv[2] || join(root, 'build'));
const { sampleData, writerProgram, fixtureDir } = await import('../tests/runner/report/sample_report.mjs');
const { launchBrowser } = await import('../tests/node/browser.mjs');

const SCRIPTS = 200;
const OPENINGS = 5;

const sample = sampleData();
const scripts = [];
for (let i = 0; i < SCRIPTS; i++) {
  const script = structuredClone(sample.scripts[i % sample.scripts.length]);
  script.file = script.file.replace(/\.session$/, '_' + String(i).padStart(3, '0') + '.session');
  scripts.push(script);
}
const work = mkdtempSync(join(tmpdir(), 'wf-report-bench-'));
try {
  const data = join(work, 'data.json');
  writeFileSync(data, JSON.stringify({ run: sample.run, scripts }));
  const report = join(work, 'report');
  const started = process.hrtime.bigint();
  execFileSync(writerProgram(), [data, report, '--pictures', join(fixtureDir, 'pictures')]);
  const written = Number(process.hrtime.bigint() - started) / 1e6;

  const browser = await launchBrowser();
  const index = [];
  const first = [];
  try {
    for (let i = 0; i < OPENINGS; i++) {
      const context = await browser.newContext();
      const page = await context.newPage();
      await page.setViewportSize({ width: 1440, height: 900 });
      await page.goto(pathToFileURL(join(report, 'index.html')).href);
      await page.waitForSelector('html[data-ready~="script"]', { timeout: 30000 });
      const marks = await page.evaluate(() => Object.fromEntries(performance.getEntriesByType('mark').map((m) => [m.name, m.startTime])));
      const items = await page.$$eval('.script-item', (a) => a.length);
      if (items !== SCRIPTS) throw new Error('the index lists ' + items + ' scripts, not ' + SCRIPTS);
      index.push(marks['wf-index']);
      first.push(marks['wf-script']);
      await context.close();
    }
  } finally {
    await browser.close();
  }
  const median = (list) => list.slice().sort((a, b) => a - b)[Math.floor(list.length / 2)];
  console.log('== report_open');
  console.log('report of ' + SCRIPTS + ' scripts (writer program, pictures copied): written in ' + written.toFixed(0) + ' ms');
  console.log('opens in ' + median(first).toFixed(0) + ' ms (median of ' + OPENINGS + '; index drawn at ' +
              median(index).toFixed(0) + ' ms; goal: under 1000 ms)');
} finally {
  rmSync(work, { recursive: true, force: true });
}
