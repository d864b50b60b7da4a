// The real browser the tests drive: Debian's chromium (or the one WF_CHROMIUM names), started
// through playwright-core with no browser download. A test that needs it fails, never skips, when
// it is missing: scripts/install-deps installs both.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { chromium } from 'playwright-core';

// The chromium to drive: WF_CHROMIUM, else the first of chromium / chromium-browser on PATH.
export function chromiumPath() {
  if (process.env.WF_CHROMIUM) return process.env.WF_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      const found = execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
      if (found && existsSync(found)) return found;
    } catch {
      // not on PATH; try the next name
    }
  }
  throw new Error('no chromium found: install Debian\'s chromium (scripts/install-deps) or set WF_CHROMIUM');
}

// A headless browser kept off the network: the flags stop its background connections, which a
// closed network refuses (playwright passes --no-sandbox itself).
export async function launchBrowser() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
}

// A page that records what a test must see nothing of: requests leaving the file system or the
// given origins, and console errors.
export async function watchedPage(browser, { allowedOrigins = [] } = {}) {
  const context = await browser.newContext();
  const page = await context.newPage();
  const network = [];
  const errors = [];
  page.on('request', (request) => {
    const url = request.url();
    if (url.startsWith('file:') || url.startsWith('data:') || url.startsWith('blob:') || url === 'about:blank') return;
    if (allowedOrigins.some((origin) => url.startsWith(origin))) return;
    network.push(url);
  });
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(String(error)));
  return { context, page, network, errors };
}
