// The page of a wreckfield report. It opens from the file system with no server: the data comes
// as script files that call wfReport.run(...) (data/run.js: the run and the index of its scripts)
// and wfReport.script(...) (data/script-NNNN.js, loaded when a script is opened). Everything is
// drawn with DOM calls that set text, never markup, so no text of a game or a script can become
// part of the page. The address's fragment holds what is shown (#script=2&tab=trace&event=41), so
// a view can be linked and the browser's back button works between scripts and tabs.
(function () {
  'use strict';

  const FORMAT = 'wreckfield-report';
  const VERSION = 1;
  const FAILURE_TAIL_WITH_LOGS = 40;

  // The parts the report shares with the inspector's page (report-parts.js, loaded first).
  const { h, fill, plural, clock, quote, args, KIND_GROUPS, GROUP_OF_KIND, eventText, kindTag, yesNo, placementsTable } = window.wfParts;

  const STATUS = {
    passed: { label: 'Passed', rank: 3 },
    failed: { label: 'Failed', rank: 0 },
    crashed: { label: 'Crashed', rank: 1 },
    script_error: { label: 'Script error', rank: 2 },
  };
  const TABS = [
    { id: 'steps', label: 'Steps' },
    { id: 'trace', label: 'Trace' },
    { id: 'film', label: 'Film' },
    { id: 'ads', label: 'Ads' },
  ];
  const PICTURE_NAME = /^[A-Za-z0-9_-][A-Za-z0-9_.-]*(\/[A-Za-z0-9_-][A-Za-z0-9_.-]*)*$/;

  const state = {
    run: null,
    scripts: new Map(),   // index -> script data
    loading: new Map(),   // index -> [callbacks]
    filter: { name: '', status: 'all' },
    shown: { script: null, tab: null },  // what the detail pane holds now
    trace: null,          // the trace tab's controls while it is shown
    film: null,           // the film's player while it is shown
  };

  // ---- small helpers ------------------------------------------------------------------------

  function seconds(s) {
    if (typeof s !== 'number') return '—';
    if (s < 1) return Math.round(s * 1000) + ' ms';
    if (s < 60) return s.toFixed(s < 10 ? 2 : 1) + ' s';
    const m = Math.floor(s / 60);
    return m + ' min ' + Math.round(s - m * 60) + ' s';
  }

  function pictureUrl(name) { return typeof name === 'string' && PICTURE_NAME.test(name) ? name : null; }

  function statusLabel(status) { return (STATUS[status] || { label: status }).label; }

  function badge(status) { return h('span', { class: 'badge status-' + status, text: statusLabel(status) }); }

  // The route: what the fragment asks to show.
  function readRoute() {
    const params = new URLSearchParams(location.hash.slice(1));
    const number = (key) => {
      const v = params.get(key);
      return v !== null && /^\d+$/.test(v) ? Number(v) : null;
    };
    return { script: number('script'), tab: params.get('tab'), step: number('step'), event: number('event'),
             picture: number('picture'), ads: number('ads') };
  }

  function routeHash(route) {
    const params = new URLSearchParams();
    for (const key of ['script', 'tab', 'step', 'event', 'picture', 'ads'])
      if (route[key] !== null && route[key] !== undefined) params.set(key, String(route[key]));
    return '#' + params.toString();
  }

  // Goes to a route: a new history entry for another script or tab, the same entry otherwise.
  function go(route, { replace = false } = {}) {
    const hash = routeHash(route);
    if (hash === location.hash) { render(); return; }
    if (replace) { history.replaceState(null, '', hash); render(); }
    else location.hash = hash;
  }

  function select(change) {
    const route = Object.assign(readRoute(), change);
    const current = readRoute();
    go(route, { replace: route.script === current.script && route.tab === current.tab });
  }

  // ---- data loading -------------------------------------------------------------------------

  window.wfReport = {
    run(data) {
      if (!data || data.format !== FORMAT || data.version !== VERSION) {
        fatal('This report\u2019s data is of another version (' + (data && data.version) + ') than its page (' + VERSION +
              '): write the report again with one program.');
        return;
      }
      state.run = data;
      start();
    },
    script(data) {
      if (!data || data.format !== FORMAT || data.version !== VERSION || typeof data.index !== 'number') return;
      state.scripts.set(data.index, data);
      const waiting = state.loading.get(data.index) || [];
      state.loading.delete(data.index);
      for (const done of waiting) done(data);
    },
  };

  function loadScript(summary, done) {
    if (state.scripts.has(summary.index)) { done(state.scripts.get(summary.index)); return; }
    if (state.loading.has(summary.index)) { state.loading.get(summary.index).push(done); return; }
    state.loading.set(summary.index, [done]);
    const tag = document.createElement('script');
    tag.src = summary.data;
    tag.onerror = () => {
      state.loading.delete(summary.index);
      done(null);
    };
    document.body.append(tag);
  }

  function fatal(text) {
    const app = document.getElementById('app');
    fill(app, h('p', { class: 'notice notice-error', text }));
  }

  window.addEventListener('load', () => {
    if (!state.run) fatal('The report\u2019s data, data/run.js beside this page, is missing or did not load.');
  });

  // ---- the frame of the page ----------------------------------------------------------------

  let ui = null;  // the page's fixed parts

  function start() {
    const run = state.run;
    const t = run.totals;
    document.title = (t.passed === t.scripts ? '\u2713 ' : '\u2717 ') + 'wreckfield ' + run.command + ' \u2014 ' +
      (t.scripts - t.passed) + ' not passed of ' + t.scripts;
    const app = document.getElementById('app');
    const filterInput = h('input', { type: 'search', class: 'script-filter', placeholder: 'Filter scripts by name',
                                     'aria-label': 'Filter scripts by name', oninput: (ev) => {
                                       state.filter.name = ev.target.value; drawList(); } });
    const list = h('ol', { class: 'script-list', 'aria-label': 'Scripts' });
    const statusFilter = h('div', { class: 'status-filter', role: 'group', 'aria-label': 'Show scripts by status' });
    const detail = h('main', { class: 'detail', id: 'detail' });
    ui = { list, statusFilter, detail, filterInput };
    fill(app,
      drawTopbar(run),
      drawRunInfo(run),
      h('div', { class: 'layout' },
        h('aside', { class: 'sidebar' }, filterInput, statusFilter, list),
        detail));
    drawStatusFilter();
    drawList();
    window.addEventListener('hashchange', render);
    document.addEventListener('keydown', onKey);
    render();
    // For tests and the benchmark: the index is drawn (and, later, a script's page).
    performance.mark('wf-index');
    document.documentElement.dataset.ready = 'index';
  }

  function drawTopbar(run) {
    const t = run.totals;
    const pill = (cls, text, title) => h('span', { class: 'pill ' + cls, text, title });
    return h('header', { class: 'topbar' },
      h('div', { class: 'brand' }, h('span', { class: 'logo', 'aria-hidden': 'true' }), 'wreckfield ',
        h('span', { class: 'brand-command', text: run.command })),
      h('div', { class: 'totals' },
        pill('pill-total', plural(t.scripts, 'script')),
        t.failed ? pill('pill-failed', t.failed + ' failed') : null,
        t.crashed ? pill('pill-crashed', t.crashed + ' crashed') : null,
        t.script_error ? pill('pill-script_error', plural(t.script_error, 'script error')) : null,
        pill('pill-passed', t.passed + ' passed'),
        pill('pill-plain', t.expectations_held + ' / ' + t.expectations + ' expectations held',
             'expectations that held, of all that ran'),
        t.failed_commands ? pill('pill-plain', plural(t.failed_commands, 'failed command')) : null,
        pill('pill-plain', seconds(run.duration), 'wall time of the run')));
  }

  function drawRunInfo(run) {
    const started = new Date(run.started);
    const facts = [
      ['seed', String(run.seed)],
      ['flavour', run.flavor],
      ['platform', run.platform],
      ['commit', run.build_commit || 'not known'],
      ['started', isNaN(started) ? run.started : started.toLocaleString()],
      ['launches', String(run.totals.launches)],
    ];
    const options = Object.entries(run.options || {});
    return h('section', { class: 'run-info', 'aria-label': 'The run' },
      h('dl', { class: 'facts' }, facts.map(([k, v]) => h('div', null, h('dt', { text: k }), h('dd', { text: v, title: k === 'started' ? run.started : null })))),
      (options.length || run.arguments)
        ? h('details', { class: 'options' },
            h('summary', { text: 'Options' + (options.length ? ' (' + options.length + ')' : '') }),
            run.arguments ? h('pre', { class: 'command-line', text: run.arguments.join(' ') }) : null,
            options.length ? h('table', { class: 'kv' }, h('tbody', null, options.map(([k, v]) =>
              h('tr', null, h('th', { text: k }), h('td', { text: v === null ? '—' : String(v) }))))) : null)
        : null);
  }

  // The scripts in the list's order: those that did not pass first, each group in the run's order.
  function sortedScripts() {
    return state.run.scripts.slice().sort((a, b) =>
      (a.status === 'passed') - (b.status === 'passed') || a.index - b.index);
  }

  function drawStatusFilter() {
    const counts = { all: state.run.scripts.length };
    for (const s of state.run.scripts) counts[s.status] = (counts[s.status] || 0) + 1;
    const options = [['all', 'All'], ['failed', 'Failed'], ['crashed', 'Crashed'], ['script_error', 'Script error'], ['passed', 'Passed']];
    fill(ui.statusFilter, ...options.filter(([id]) => id === 'all' || counts[id]).map(([id, label]) =>
      h('button', { type: 'button', class: 'chip chip-' + id, 'aria-pressed': String(state.filter.status === id),
                    dataset: { status: id }, onclick: () => { state.filter.status = id; drawStatusFilter(); drawList(); } },
        label, h('span', { class: 'chip-count', text: String(counts[id]) }))));
  }

  // A script's path in the list: its name first, its folder below it.
  function listName(file) {
    const slash = file.lastIndexOf('/');
    const base = file.slice(slash + 1).replace(/\.session$/, '');
    return [h('span', { class: 'script-name', title: file }, h('span', { class: 'base', text: base }),
              h('span', { class: 'ending', text: file.endsWith('.session') ? '.session' : '' })),
            slash >= 0 ? h('span', { class: 'script-folder', text: file.slice(0, slash + 1), title: file }) : null];
  }

  function scriptName(file) {
    const slash = file.lastIndexOf('/');
    const folder = slash >= 0 ? file.slice(0, slash + 1) : '';
    let base = file.slice(slash + 1);
    let ending = '';
    if (base.endsWith('.session')) { ending = '.session'; base = base.slice(0, -ending.length); }
    return [h('span', { class: 'folder', text: folder }), h('span', { class: 'base', text: base }),
            h('span', { class: 'ending', text: ending })];
  }

  function drawList() {
    const needle = state.filter.name.trim().toLowerCase();
    const current = readRoute().script;
    const items = sortedScripts().filter((s) =>
      (state.filter.status === 'all' || s.status === state.filter.status) &&
      (!needle || s.file.toLowerCase().includes(needle)));
    fill(ui.list, ...items.map((s) =>
      h('li', null, h('a', { href: routeHash({ script: s.index }), class: 'script-item status-' + s.status,
                             'aria-current': s.index === current ? 'true' : null, dataset: { index: String(s.index), status: s.status } },
        h('span', { class: 'status-dot', title: statusLabel(s.status) }),
        listName(s.file),
        h('span', { class: 'script-meta' },
          h('span', { text: s.expectations.held + '/' + s.expectations.total + ' expectations' }),
          h('span', { text: seconds(s.duration) }),
          h('span', { text: plural(s.launches, 'launch', 'launches') })),
        s.headline ? h('span', { class: 'script-headline', text: s.headline }) : null))));
    if (!items.length)
      ui.list.append(h('li', { class: 'empty', text: state.run.scripts.length ? 'No script matches the filter.' : 'No scripts ran.' }));
  }

  // ---- the detail pane ----------------------------------------------------------------------

  function render() {
    if (!state.run) return;
    const route = readRoute();
    const scripts = sortedScripts();
    if (!scripts.length) {
      fill(ui.detail, h('p', { class: 'notice', text: 'This run ran no scripts.' }));
      return;
    }
    let summary = scripts.find((s) => s.index === route.script);
    if (!summary) {
      summary = scripts[0];  // the first that did not pass, if any
      history.replaceState(null, '', routeHash({ script: summary.index }));
      route.script = summary.index;
    }
    for (const a of ui.list.querySelectorAll('.script-item'))
      a.setAttribute('aria-current', String(Number(a.dataset.index) === summary.index));
    if (state.shown.script !== summary.index) {
      stopFilm();
      state.shown = { script: summary.index, tab: null, fresh: true };
      fill(ui.detail, h('p', { class: 'notice', text: 'Loading ' + summary.file + '\u2026' }));
      loadScript(summary, (script) => {
        if (state.shown.script !== summary.index) return;  // another script was opened meanwhile
        if (!script) {
          fill(ui.detail, h('p', { class: 'notice notice-error',
                                            text: 'The data of ' + summary.file + ', ' + summary.data + ', is missing or did not load.' }));
          return;
        }
        drawScript(script);
        applyRoute(script);
        if (!performance.getEntriesByName('wf-script').length) {
          performance.mark('wf-script');
          document.documentElement.dataset.ready += ' script';
        }
      });
      return;
    }
    const script = state.scripts.get(summary.index);
    if (script) applyRoute(script);
  }

  function drawScript(script) {
    const tabs = h('nav', { class: 'tabs', role: 'tablist' }, TABS.map((t) =>
      h('a', { href: routeHash({ script: script.index, tab: t.id }), role: 'tab', class: 'tab', dataset: { tab: t.id } },
        t.label, h('span', { class: 'tab-count', text: tabCount(script, t.id) }))));
    const body = h('div', { class: 'tab-body' });
    fill(ui.detail,
      drawScriptHead(script),
      drawProblems(script),
      tabs,
      body);
    ui.tabs = tabs;
    ui.tabBody = body;
    ui.detail.scrollTop = 0;
  }

  function tabCount(script, tab) {
    if (tab === 'steps') return String(script.steps.length);
    if (tab === 'trace') return String(script.trace.length);
    if (tab === 'film') return String(script.film.length);
    if (tab === 'ads') return String(script.ads.length);
    return '';
  }

  function drawScriptHead(script) {
    const metric = (label, value, cls) => h('div', { class: 'metric ' + (cls || '') }, h('span', { class: 'metric-value', text: value }),
                                            h('span', { class: 'metric-label', text: label }));
    const e = script.expectations;
    return h('header', { class: 'script-head' },
      h('div', { class: 'script-title' }, badge(script.status), h('h1', { title: script.file }, scriptName(script.file))),
      h('div', { class: 'metrics' },
        metric('expectations held', e.held + ' / ' + e.total, e.held < e.total ? 'metric-bad' : e.total ? 'metric-good' : ''),
        metric('failed commands', String(script.failed_commands), script.failed_commands ? 'metric-bad' : ''),
        metric('duration', seconds(script.duration)),
        metric(script.launches === 1 ? 'launch' : 'launches', String(script.launches)),
        metric('steps', String(script.steps.length)),
        metric('trace events', String(script.trace.length))));
  }

  function applyRoute(script) {
    const route = readRoute();
    let tab = TABS.some((t) => t.id === route.tab) ? route.tab : 'steps';
    for (const a of ui.tabs.querySelectorAll('.tab')) a.setAttribute('aria-selected', String(a.dataset.tab === tab));
    if (state.shown.tab !== tab) {
      stopFilm();
      state.trace = null;
      state.shown.tab = tab;
      const draw = { steps: drawSteps, trace: drawTrace, film: drawFilm, ads: drawAds }[tab];
      fill(ui.tabBody, draw(script));
      // A tab asked for by name starts at its top: below the failures when the page opens on it,
      // or where the tabs stick when the page was scrolled past them.
      const opened = state.shown.fresh;
      state.shown.fresh = false;
      const toTabs = () => window.scrollTo({ top: window.scrollY + ui.tabs.getBoundingClientRect().top - 4 });
      if (opened && route.tab) {
        toTabs();
        // Again once the pictures above the tabs have their heights.
        const above = [...ui.detail.querySelectorAll('.problems img')].map((img) => img.decode().catch(() => {}));
        if (above.length) Promise.all(above).then(() => { if (state.shown.tab === tab && window.scrollY < 10 + ui.tabs.offsetTop) toTabs(); });
      } else if (!opened && ui.tabs.getBoundingClientRect().top <= 0) {
        toTabs();
      }
    }
    if (tab === 'steps') selectStep(script, route.step);
    if (tab === 'trace') selectEvent(script, route.event);
    if (tab === 'film' && state.film) state.film.show(route.picture === null ? state.film.index : route.picture);
    if (tab === 'ads') selectSnapshot(script, route.ads);
  }

  // ---- failures -----------------------------------------------------------------------------

  function drawProblems(script) {
    const cards = [];
    if (script.script_error)
      cards.push(h('article', { class: 'problem problem-script_error' },
        h('header', null, h('span', { class: 'problem-kind', text: 'Script error' })),
        h('pre', { class: 'problem-text', text: script.script_error })));
    if (script.crash)
      cards.push(h('article', { class: 'problem problem-crashed' },
        h('header', null, h('span', { class: 'problem-kind', text: 'A launch crashed' })),
        h('pre', { class: 'problem-text', text: script.crash })));
    script.failures.forEach((f, i) => cards.push(drawFailure(script, f, i)));
    return cards.length ? h('section', { class: 'problems', 'aria-label': 'What went wrong' }, cards) : null;
  }

  function drawFailure(script, f, i) {
    const stepLink = f.step !== null
      ? h('a', { class: 'line-link', href: routeHash({ script: script.index, tab: 'steps', step: f.step }), text: 'line ' + f.line })
      : h('span', { class: 'line-link', text: 'line ' + f.line });
    const shot = pictureUrl(f.shot);
    const tailTable = h('div', { class: 'tail-body' });
    const withLogs = h('input', { type: 'checkbox', onchange: () => drawTail() });
    function drawTail() {
      let indices = f.trace_tail;
      if (withLogs.checked) {
        indices = [];
        for (let k = Math.max(0, f.trace_end - FAILURE_TAIL_WITH_LOGS); k < f.trace_end; k++) indices.push(k);
      }
      fill(tailTable, indices.length ? eventTable(script, indices, { compact: true })
                                     : h('p', { class: 'muted', text: 'No events came before the failure.' }));
      // The events nearest the failure are the box's last: show them first.
      requestAnimationFrame(() => { tailTable.scrollTop = tailTable.scrollHeight; });
    }
    drawTail();
    return h('article', { class: 'problem problem-failure', dataset: { failure: String(i) } },
      h('header', null,
        h('span', { class: 'problem-kind', text: f.kind === 'expectation' ? 'Expectation failed' : 'Command failed' }),
        stepLink,
        h('code', { class: 'source', text: f.source })),
      h('div', { class: 'failure-grid' },
        h('div', { class: 'failure-facts' },
          f.expected !== undefined ? h('div', { class: 'fact' }, h('h3', { text: 'Expected' }), h('pre', { class: 'expected', text: f.expected })) : null,
          f.found !== undefined ? h('div', { class: 'fact' }, h('h3', { text: 'Found' }), h('pre', { class: 'found', text: f.found })) : null,
          f.state ? drawState(f.state) : null),
        shot ? h('figure', { class: 'failure-shot' },
                 picture(shot, 'The screen at the failure'),
                 h('figcaption', { text: 'The screen at the failure' })) : null),
      h('div', { class: 'tail' },
        h('div', { class: 'tail-head' },
          h('h3', { text: 'The last events before it' }),
          h('label', { class: 'toggle' }, withLogs, ' with log lines')),
        tailTable),
      f.report ? h('details', { class: 'full-report' }, h('summary', { text: 'The runner\u2019s whole report' }),
                   h('pre', { text: f.report })) : null);
  }

  function drawState(s) {
    const parts = [];
    if (s.level) {
      const l = s.level;
      const gauge = (label, value, of, cls, unit) => {
        const share = typeof of === 'number' && of > 0 ? Math.max(0, Math.min(1, value / of)) : null;
        return h('div', { class: 'gauge ' + (cls || '') },
          h('span', { class: 'gauge-label', text: label }),
          h('span', { class: 'gauge-value', text: (typeof value === 'number' ? String(Math.round(value * 100) / 100) : '—') +
                                                  (unit || '') + (typeof of === 'number' ? ' / ' + of + (unit || '') : '') }),
          share !== null ? h('span', { class: 'gauge-bar' }, barFill(share)) : null);
      };
      parts.push(h('div', { class: 'level-state', 'aria-label': 'The level' },
        l.time_left !== undefined ? gauge('time left', l.time_left, undefined, l.time_left <= 0 ? 'gauge-bad' : '', ' s') : null,
        l.health !== undefined ? gauge('health', l.health, l.max_health, l.health <= 0 ? 'gauge-bad' : '') : null,
        l.rivals !== undefined ? gauge('rivals left', l.rivals, l.rivals_total) : null,
        l.checkpoints !== undefined ? gauge('checkpoints', l.checkpoints, l.checkpoints_total) : null,
        l.score !== undefined ? gauge('score', l.score) : null));
    }
    const rows = [];
    if (s.scene) rows.push(['scene', s.scene]);
    for (const v of s.values || []) rows.push([v.name, v.value]);
    if (rows.length)
      parts.push(h('table', { class: 'kv state-values' }, h('tbody', null, rows.map(([k, v]) => h('tr', null, h('th', { text: k }), h('td', { text: v }))))));
    return h('div', { class: 'fact state' }, h('h3', { text: 'State' }), parts);
  }

  // A bar's filled share, as a width the style sheet's steps give (no inline style).
  function barFill(share) {
    return h('span', { class: 'gauge-fill', dataset: { share: String(Math.round(share * 20) * 5) } });
  }

  // ---- pictures -----------------------------------------------------------------------------

  function picture(url, alt) {
    const img = h('img', { src: url, alt, class: 'shot', onclick: () => openLightbox(url, alt) });
    img.addEventListener('error', () => {
      img.replaceWith(h('div', { class: 'picture-missing', text: 'Picture missing: ' + url }));
    });
    return img;
  }

  function openLightbox(url, alt) {
    const close = () => { box.remove(); document.removeEventListener('keydown', onEsc, true); };
    const onEsc = (ev) => { if (ev.key === 'Escape') { ev.stopPropagation(); close(); } };
    const box = h('div', { class: 'lightbox', role: 'dialog', 'aria-label': alt, onclick: close },
      h('img', { src: url, alt }),
      h('span', { class: 'lightbox-caption', text: alt + ' \u2014 ' + url }));
    document.addEventListener('keydown', onEsc, true);
    document.body.append(box);
  }

  // ---- steps --------------------------------------------------------------------------------

  function resultTag(step) {
    const text = { ok: 'ok', failed: 'failed', note: 'note' }[step.result] || step.result;
    return h('span', { class: 'result result-' + step.result, text });
  }

  function drawSteps(script) {
    if (!script.steps.length)
      return h('p', { class: 'notice', text: script.status === 'script_error' ? 'The script did not run: it has an error.' : 'No steps ran.' });
    let launch = null;
    const rows = [];
    script.steps.forEach((step, i) => {
      if (step.launch !== launch) {
        launch = step.launch;
        if (script.launches > 1 || launch !== 1)
          rows.push(h('tr', { class: 'launch-row' }, h('td', { colspan: '5', text: 'Launch ' + launch })));
      }
      rows.push(h('tr', { class: 'step-row result-row-' + step.result, tabindex: '0', dataset: { step: String(i) },
                          onclick: () => select({ step: i }) },
        h('td', { class: 'num', text: String(step.line) }),
        h('td', { class: 'command' }, h('code', { text: step.command }),
          step.message ? h('div', { class: 'step-message', text: step.message }) : null),
        h('td', { class: 'num', text: String(step.frame) }),
        h('td', { class: 'num', text: clock(step.game_time) }),
        h('td', null, resultTag(step), step.shot ? h('span', { class: 'has-shot', title: 'has a screenshot', text: '\u25A3' }) : null)));
    });
    const table = h('table', { class: 'steps' },
      h('thead', null, h('tr', null, h('th', { class: 'num', text: 'Line' }), h('th', { text: 'Command' }),
                          h('th', { class: 'num', text: 'Frame' }), h('th', { class: 'num', text: 'Game time' }), h('th', { text: 'Result' }))),
      h('tbody', null, rows));
    const pane = h('aside', { class: 'step-detail', 'aria-live': 'polite' });
    ui.stepPane = pane;
    ui.stepTable = table;
    return h('div', { class: 'steps-view' }, h('div', { class: 'steps-table-wrap' }, table), pane);
  }

  function selectStep(script, index) {
    if (!script.steps.length || !ui.stepPane) return;
    if (index === null || index >= script.steps.length) {
      // The failed step if there is one, else the first.
      index = script.steps.findIndex((s) => s.result === 'failed');
      if (index < 0) index = 0;
    }
    for (const row of ui.stepTable.querySelectorAll('.step-row'))
      row.setAttribute('aria-selected', String(Number(row.dataset.step) === index));
    const row = ui.stepTable.querySelector('.step-row[data-step="' + index + '"]');
    if (row && document.activeElement && document.activeElement.classList.contains('step-row')) row.focus({ preventScroll: true });
    const wrap = ui.stepTable.parentElement;
    if (row && (row.offsetTop < wrap.scrollTop + 30 || row.offsetTop + row.offsetHeight > wrap.scrollTop + wrap.clientHeight))
      wrap.scrollTop = Math.max(0, row.offsetTop - wrap.clientHeight / 3);
    const step = script.steps[index];
    const shot = pictureUrl(step.shot);
    const dump = step.dump !== undefined
      ? h('details', { class: 'dump' }, h('summary', { text: 'Show the screen dump' }), h('pre', { text: step.dump }))
      : h('p', { class: 'muted', text: 'No screen dump was taken at this step.' });
    const pictures = script.film.map((p, k) => [p, k]).filter(([p]) => p.step === index);
    const dumps = script.ads.map((a, k) => [a, k]).filter(([a]) => a.step === index);
    fill(ui.stepPane,
      h('header', { class: 'step-head' },
        h('span', { class: 'step-line', text: 'Line ' + step.line }), resultTag(step),
        h('span', { class: 'muted', text: 'launch ' + step.launch + ' \u00b7 frame ' + step.frame + ' \u00b7 game time ' + clock(step.game_time) + ' s' })),
      h('code', { class: 'step-command', text: step.command }),
      step.message ? h('pre', { class: 'step-message-full result-text-' + step.result, text: step.message }) : null,
      shot ? h('figure', { class: 'step-shot' }, picture(shot, 'The screen after line ' + step.line),
               h('figcaption', { text: 'The screen right after the step' }))
           : h('p', { class: 'muted no-shot', text: 'No screenshot of this step.' }),
      pictures.length ? h('p', null, h('a', { href: routeHash({ script: script.index, tab: 'film', picture: pictures[0][1] }),
                                              text: 'Film: ' + plural(pictures.length, 'picture') + ' during this step \u2192' })) : null,
      dumps.map(([, k]) => h('p', null, h('a', { href: routeHash({ script: script.index, tab: 'ads', ads: k }),
                                                 text: 'The ad layer\u2019s table at this step \u2192' }))),
      dump,
      h('h3', { text: step.events.length ? plural(step.events.length, 'trace event') + ' it caused' : 'It caused no trace events' }),
      step.events.length ? eventTable(script, step.events, { compact: true, noStep: true }) : null);
  }

  // A table of trace events; each links to the trace and, unless noStep, to its step.
  function eventTable(script, indices, { compact = false, noStep = false } = {}) {
    return h('table', { class: 'events' + (compact ? ' events-compact' : '') },
      h('tbody', null, indices.map((i) => {
        const e = script.trace[i];
        if (!e) return null;
        return h('tr', { dataset: { event: String(i), group: GROUP_OF_KIND[e.kind] || 'other' } },
          h('td', { class: 'num muted', text: e.frame !== undefined ? String(e.frame) : '' }),
          h('td', { class: 'num muted', text: clock(e.game_time) }),
          h('td', null, kindTag(e)),
          h('td', { class: 'event-text' + (e.ok === false ? ' event-failed' : ''), text: eventText(e) }),
          h('td', { class: 'links' },
            h('a', { href: routeHash({ script: script.index, tab: 'trace', event: i }), text: 'trace', title: 'show it in the trace' }),
            !noStep && e.step !== null && script.steps[e.step]
              ? h('a', { href: routeHash({ script: script.index, tab: 'steps', step: e.step }), text: 'line ' + script.steps[e.step].line })
              : null));
      })));
  }

  // ---- the trace ----------------------------------------------------------------------------

  function drawTrace(script) {
    if (!script.trace.length) return h('p', { class: 'notice', text: 'The trace is empty.' });
    const counts = {};
    for (const e of script.trace) {
      const g = GROUP_OF_KIND[e.kind] || 'other';
      counts[g] = (counts[g] || 0) + 1;
    }
    const groups = KIND_GROUPS.filter((g) => counts[g.id]);
    const on = new Set(groups.map((g) => g.id));
    const search = h('input', { type: 'search', class: 'trace-search', placeholder: 'Search the trace',
                                'aria-label': 'Search the trace', oninput: () => apply() });
    const shownCount = h('span', { class: 'trace-count muted' });
    const chips = groups.map((g) => h('button', {
      type: 'button', class: 'chip kind-chip kind-' + g.id, title: g.title, 'aria-pressed': 'true', dataset: { group: g.id },
      onclick: () => { if (on.has(g.id)) on.delete(g.id); else on.add(g.id); apply(); } },
      g.label, h('span', { class: 'chip-count', text: String(counts[g.id]) })));
    const all = h('button', { type: 'button', class: 'chip chip-small', text: 'all', onclick: () => { groups.forEach((g) => on.add(g.id)); apply(); } });
    const none = h('button', { type: 'button', class: 'chip chip-small', text: 'none', onclick: () => { on.clear(); apply(); } });

    const rows = [];
    let launch = null;
    const body = h('tbody');
    script.trace.forEach((e, i) => {
      if (e.launch !== launch) {
        launch = e.launch;
        if (script.launches > 1 || launch !== 1)
          body.append(h('tr', { class: 'launch-row' }, h('td', { colspan: '7', text: 'Launch ' + launch })));
      }
      const text = eventText(e);
      const cell = h('td', { class: 'event-text' + (e.ok === false ? ' event-failed' : ''), text });
      const step = e.step !== null ? script.steps[e.step] : null;
      const row = h('tr', { class: 'event-row', tabindex: '0', dataset: { event: String(i), group: GROUP_OF_KIND[e.kind] || 'other', kind: e.kind },
                            onclick: (ev) => { if (ev.target.tagName !== 'A') select({ event: i }); } },
        h('td', { class: 'num muted', text: String(i) }),
        h('td', { class: 'num', text: e.frame !== undefined ? String(e.frame) : '' }),
        h('td', { class: 'num', text: clock(e.game_time) }),
        h('td', { class: 'num muted', text: clock(e.real_time) }),
        h('td', null, kindTag(e)),
        cell,
        h('td', { class: 'links' }, step ? h('a', { href: routeHash({ script: script.index, tab: 'steps', step: e.step }),
                                                    text: 'line ' + step.line, title: step.command }) : null));
      rows.push({ row, cell, text, haystack: (e.kind + ' ' + text + ' ' + (e.detail || '')).toLowerCase(), group: GROUP_OF_KIND[e.kind] || 'other' });
      body.append(row);
    });

    function apply() {
      const needle = search.value.trim().toLowerCase();
      let visible = 0;
      for (const r of rows) {
        const show = on.has(r.group) && (!needle || r.haystack.includes(needle));
        r.row.hidden = !show;
        if (show) visible++;
        highlight(r, show ? needle : '');
      }
      for (const c of chips) c.setAttribute('aria-pressed', String(on.has(c.dataset.group)));
      shownCount.textContent = visible === rows.length ? plural(rows.length, 'event') : visible + ' of ' + plural(rows.length, 'event');
    }
    function highlight(r, needle) {
      const at = needle ? r.text.toLowerCase().indexOf(needle) : -1;
      if (at < 0) {
        if (r.marked) { r.cell.textContent = r.text; r.marked = false; }
        return;
      }
      fill(r.cell, r.text.slice(0, at), h('mark', { text: r.text.slice(at, at + needle.length) }), r.text.slice(at + needle.length));
      r.marked = true;
    }
    state.trace = {
      reveal(i) {
        const r = rows[i];
        if (r && r.row.hidden) { on.add(r.group); search.value = ''; apply(); }
        return r && r.row;
      },
      rows,
    };
    apply();
    return h('div', { class: 'trace-view' },
      h('div', { class: 'trace-tools' },
        h('div', { class: 'kind-filter', role: 'group', 'aria-label': 'Show events of these kinds' }, chips, all, none),
        h('div', { class: 'trace-search-row' }, search, shownCount)),
      h('table', { class: 'trace' },
        h('thead', null, h('tr', null, ['#', 'Frame', 'Game time', 'Real time', 'Kind', 'Event', 'Step'].map((t, k) =>
          h('th', { class: k < 4 ? 'num' : null, text: t })))),
        body));
  }

  function selectEvent(script, index) {
    if (!state.trace) return;
    for (const r of state.trace.rows) r.row.removeAttribute('aria-selected');
    if (index === null) return;
    const row = state.trace.reveal(index);
    if (!row) return;
    row.setAttribute('aria-selected', 'true');
    row.scrollIntoView({ block: 'center' });
  }

  // ---- the film -----------------------------------------------------------------------------

  function drawFilm(script) {
    const film = script.film.filter((p) => pictureUrl(p.file));
    if (!film.length) return h('p', { class: 'notice', text: 'This script filmed no level.' });
    const img = h('img', { class: 'film-picture', alt: 'The level from above', src: film[0].file });
    const play = h('button', { type: 'button', class: 'film-play', 'aria-label': 'Play', text: '\u25B6' });
    const scrub = h('input', { type: 'range', class: 'film-scrubber', min: '0', max: String(film.length - 1), value: '0',
                               'aria-label': 'Picture of the film' });
    const speed = h('select', { class: 'film-speed', 'aria-label': 'Speed' },
      ['0.5', '1', '2', '4', '8'].map((v) => h('option', { value: v, selected: v === '1' ? true : null, text: v + '\u00d7' })));
    const where = h('div', { class: 'film-where' });
    const stepsWithPictures = [];
    film.forEach((p, k) => {
      if (p.step !== null && (!stepsWithPictures.length || stepsWithPictures[stepsWithPictures.length - 1].step !== p.step))
        stepsWithPictures.push({ step: p.step, first: k });
    });
    const stepList = h('ol', { class: 'film-steps', 'aria-label': 'Steps the film covers' }, stepsWithPictures.map((s) => {
      const step = script.steps[s.step];
      return h('li', { dataset: { step: String(s.step) } },
        h('button', { type: 'button', onclick: () => player.show(s.first, true) },
          h('span', { class: 'num', text: 'line ' + step.line }), h('code', { text: step.command })));
    }));
    const preloaded = new Set();
    const player = {
      index: 0,
      timer: null,
      show(k, fromUser) {
        k = Math.max(0, Math.min(film.length - 1, k || 0));
        player.index = k;
        const p = film[k];
        img.src = p.file;
        img.dataset.picture = String(k);
        scrub.value = String(k);
        const step = p.step !== null ? script.steps[p.step] : null;
        fill(where,
          h('span', { class: 'film-counter', text: 'picture ' + (k + 1) + ' of ' + film.length }),
          h('span', { text: (script.launches > 1 ? 'launch ' + p.launch + ' \u00b7 ' : '') + 'game time ' + p.game_time.toFixed(2) + ' s \u00b7 frame ' + p.frame }),
          step ? h('a', { href: routeHash({ script: script.index, tab: 'steps', step: p.step }), class: 'film-step-link' },
                   'during line ' + step.line + ': ', h('code', { text: step.command })) : null);
        for (const li of stepList.children) li.classList.toggle('current', p.step !== null && Number(li.dataset.step) === p.step);
        for (let n = k + 1; n < Math.min(film.length, k + 6); n++) {
          if (preloaded.has(n)) continue;
          preloaded.add(n);
          new Image().src = film[n].file;
        }
        if (fromUser) player.pause();
      },
      playing() { return player.timer !== null; },
      play() {
        if (player.index >= film.length - 1) player.show(0);
        play.textContent = '\u275A\u275A';
        play.setAttribute('aria-label', 'Pause');
        play.classList.add('playing');
        const tick = () => {
          if (player.index >= film.length - 1) { player.pause(); return; }
          const now = film[player.index];
          const next = film[player.index + 1];
          player.show(player.index + 1);
          const gap = next.launch === now.launch ? Math.max(0, next.game_time - now.game_time) : 0.5;
          player.timer = setTimeout(tick, Math.max(16, Math.min(2000, gap * 1000 / Number(speed.value))));
        };
        player.timer = setTimeout(tick, 100 / Number(speed.value));
      },
      pause() {
        if (player.timer !== null) clearTimeout(player.timer);
        player.timer = null;
        play.textContent = '\u25B6';
        play.setAttribute('aria-label', 'Play');
        play.classList.remove('playing');
      },
      toggle() { if (player.playing()) player.pause(); else player.play(); },
    };
    play.addEventListener('click', () => player.toggle());
    scrub.addEventListener('input', () => player.show(Number(scrub.value), true));
    state.film = player;
    player.show(0);
    return h('div', { class: 'film-view' },
      h('div', { class: 'film-main' },
        h('div', { class: 'film-stage' }, img),
        h('div', { class: 'film-controls' }, play, scrub, speed),
        where),
      h('div', { class: 'film-side' }, h('h3', { text: 'Steps' }), stepList));
  }

  function stopFilm() {
    if (state.film) state.film.pause();
    state.film = null;
  }

  // ---- the ad layer -------------------------------------------------------------------------

  function drawAds(script) {
    if (!script.ads.length) return h('p', { class: 'notice', text: 'No dump of the ad layer was taken in this script.' });
    const picker = script.ads.length > 1
      ? h('label', { class: 'ads-picker' }, 'Dump: ', h('select', { 'aria-label': 'Which dump of the ad layer',
          onchange: (ev) => select({ ads: Number(ev.target.value) }) },
          script.ads.map((a, k) => h('option', { value: String(k), text: a.label }))))
      : null;
    const body = h('div', { class: 'ads-body' });
    ui.adsBody = body;
    ui.adsPicker = picker && picker.querySelector('select');
    return h('div', { class: 'ads-view' }, picker, body);
  }

  function selectSnapshot(script, k) {
    if (!ui.adsBody || !script.ads.length) return;
    if (k === null || k >= script.ads.length) k = script.ads.length - 1;
    if (ui.adsPicker) ui.adsPicker.value = String(k);
    const a = script.ads[k];
    const step = a.step !== null ? script.steps[a.step] : null;
    fill(ui.adsBody,
      h('p', { class: 'ads-when muted' }, a.label + ' \u00b7 launch ' + a.launch + ' \u00b7 frame ' + a.frame,
        step ? [' \u00b7 ', h('a', { href: routeHash({ script: script.index, tab: 'steps', step: a.step }), text: 'line ' + step.line })] : null),
      placementsTable(a.placements),
      h('details', { class: 'ads-raw' }, h('summary', { text: 'Every value of the dump (' + a.rows.length + ' parts)' }),
        h('table', { class: 'kv' }, h('tbody', null, a.rows.map((r) =>
          h('tr', null, h('th', { text: r.name }), h('td', null, r.fields.map((f) => h('span', { class: 'field', text: f.name + ' = ' + (f.value === '' ? '""' : f.value) })))))))));
  }

  // ---- the keyboard -------------------------------------------------------------------------

  function onKey(ev) {
    if (ev.target && /^(INPUT|SELECT|TEXTAREA)$/.test(ev.target.tagName) && ev.target.type !== 'range') return;
    const script = state.scripts.get(state.shown.script);
    if (!script) return;
    // The arrows move between steps while the steps have the focus (they scroll the page
    // elsewhere); j and k anywhere on the tab.
    const arrows = (ev.key === 'ArrowDown' || ev.key === 'ArrowUp') && ev.target.closest && ev.target.closest('.steps-view');
    if (state.shown.tab === 'steps' && (arrows || ev.key === 'j' || ev.key === 'k')) {
      const current = ui.stepTable && ui.stepTable.querySelector('.step-row[aria-selected="true"]');
      const at = current ? Number(current.dataset.step) : 0;
      const next = Math.max(0, Math.min(script.steps.length - 1, at + (ev.key === 'ArrowDown' || ev.key === 'j' ? 1 : -1)));
      ev.preventDefault();
      select({ step: next });
    } else if (state.shown.tab === 'film' && state.film) {
      if (ev.key === ' ') { ev.preventDefault(); state.film.toggle(); }
      if (ev.key === 'ArrowRight' && ev.target.type !== 'range') state.film.show(state.film.index + 1, true);
      if (ev.key === 'ArrowLeft' && ev.target.type !== 'range') state.film.show(state.film.index - 1, true);
    } else if (ev.key === 'Enter' && ev.target.classList && ev.target.classList.contains('event-row')) {
      select({ event: Number(ev.target.dataset.event) });
    } else if (ev.key === 'Enter' && ev.target.classList && ev.target.classList.contains('step-row')) {
      select({ step: Number(ev.target.dataset.step) });
    }
  }
})();
