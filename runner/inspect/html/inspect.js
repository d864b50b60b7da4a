// The page of `wreckfield inspect`: the live launch's screen, its object tree, its trace as it
// grows, its clock and its ad layer, and the controls of a tester who plays the game by hand.
// Everything the page does is a script line that the inspector runs and records (api/run), a
// click on the screen (api/click: the inspector hit-tests it and runs the line it stands for), or
// "expect this" on a trace event (api/expect-event). Time runs only when a control asks for it.
// Every text is set as text, never as markup, so nothing of the game can become part of the page.
(function () {
  'use strict';

  const { h, fill, plural, clock, KIND_GROUPS, GROUP_OF_KIND, eventText, kindTag, placementsTable } = window.wfParts;

  // The kinds a click on "expect" has an expectation for (runner/inspect/event_expectations.h).
  const EXPECTABLE = new Set(['host_call', 'sdk', 'analytics', 'log', 'settings', 'scene_load']);
  const TABS = [
    { id: 'objects', label: 'Objects' },
    { id: 'trace', label: 'Trace' },
    { id: 'ads', label: 'Ads' },
    { id: 'script', label: 'Script' },
    { id: 'console', label: 'Console' },
  ];
  const NETWORKS = ['audience', 'applovin', 'chartboost', 'ironsource', 'vanta'];
  const KINDS = ['interstitial', 'rewarded', 'banner'];
  const KEYS = ['Escape', 'Space', 'Return', 'UpArrow', 'DownArrow', 'LeftArrow', 'RightArrow', 'W', 'A', 'S', 'D', 'P'];

  const state = {
    trace: [],
    console: [],
    last: null,           // the last state the inspector sent
    busy: false,
    stopped: false,
    tab: 'objects',
    expanded: new Set(),  // keys of the tree's open nodes
    selected: null,       // key of the selected node
    treeSearch: '',
    traceOn: new Set(KIND_GROUPS.map((g) => g.id)),
    traceSearch: '',
    pedals: {},           // on-screen driving buttons held down
  };
  let ui = null;

  // ---- talking to the inspector -------------------------------------------------------------

  async function api(path, body) {
    const from = { trace_from: state.trace.length, console_from: state.console.length };
    const options = body === undefined ? {} : {
      method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(Object.assign(from, body)) };
    const url = body === undefined ? path + '?trace_from=' + from.trace_from + '&console_from=' + from.console_from : path;
    const res = await fetch(url, options);
    if (!res.ok) throw new Error((await res.text()).trim() || res.status + ' ' + res.statusText);
    return res.json();
  }

  // Runs one action; the page is busy until its answer has come.
  async function act(path, body, what) {
    if (state.busy || state.stopped) return null;
    setBusy(true, what);
    try {
      const answer = await api(path, body);
      applyState(answer.state);
      showOutcome(answer.outcome);
      return answer.outcome;
    } catch (e) {
      showMessage('error', 'The inspector did not answer: ' + e.message);
      return null;
    } finally {
      setBusy(false);
    }
  }

  function run(line) { return act('api/run', { line }, line); }

  function setBusy(busy, what) {
    state.busy = busy;
    document.documentElement.dataset.busy = busy ? 'true' : 'false';
    if (ui) {
      ui.controls.disabled = busy || state.stopped;
      if (busy) showMessage('busy', 'running: ' + what + '\u2026');
    }
  }

  // ---- the frame of the page ----------------------------------------------------------------

  function start(first) {
    const app = document.getElementById('app');
    const shot = h('img', { class: 'screen', alt: 'The phone\u2019s screen', draggable: 'false' });
    const highlight = h('div', { class: 'highlight', hidden: true });
    const stage = h('div', { class: 'screen-stage', title: 'Click to press what is there, as a finger would' }, shot, highlight);
    stage.addEventListener('click', onScreenClick);
    const view = h('img', { class: 'level-view', alt: 'The level from above' });
    const levelText = h('pre', { class: 'level-text' });
    const levelBox = h('div', { class: 'level-box', hidden: true }, view, levelText);
    const message = h('div', { class: 'message', role: 'status', 'aria-live': 'polite' });
    const clockBox = h('dl', { class: 'facts clock' });
    const facts = h('dl', { class: 'facts session-facts' });
    const controls = h('fieldset', { class: 'controls' }, drawControls());
    const recording = h('ol', { class: 'recording', 'aria-label': 'The recorded script' });
    const recordingCount = h('span', { class: 'muted recording-count' });
    const tabs = h('nav', { class: 'tabs', role: 'tablist' }, TABS.map((t) =>
      h('button', { type: 'button', class: 'tab', role: 'tab', dataset: { tab: t.id }, onclick: () => showTab(t.id) },
        t.label, h('span', { class: 'tab-count', dataset: { count: t.id } }))));
    const panes = {};
    for (const t of TABS) panes[t.id] = h('section', { class: 'pane pane-' + t.id, dataset: { pane: t.id }, hidden: true });
    ui = { shot, highlight, stage, view, levelText, levelBox, message, clockBox, facts, controls, recording, recordingCount, tabs, panes };

    fill(app,
      h('header', { class: 'topbar' },
        h('div', { class: 'brand' }, h('span', { class: 'logo', 'aria-hidden': 'true' }), 'wreckfield ',
          h('span', { class: 'brand-command', text: 'inspect' })),
        facts,
        h('div', { class: 'topbar-actions' },
          h('button', { type: 'button', class: 'stop-button', onclick: stop, text: 'Stop the inspector' }))),
      h('div', { class: 'clock-bar' }, clockBox, message),
      h('div', { class: 'inspect-layout' },
        h('div', { class: 'left' },
          h('div', { class: 'screen-row' }, stage, levelBox),
          controls),
        h('div', { class: 'right' }, tabs, Object.values(panes))));
    fill(panes.script,
      h('div', { class: 'recording-head' },
        h('h3', { text: 'The recorded script' }), recordingCount,
        h('button', { type: 'button', class: 'save-script', onclick: saveScript, text: 'Save the script' }),
        h('button', { type: 'button', class: 'save-trace', onclick: saveTrace, text: 'Save the trace' })),
      recording);
    drawObjectsPane();
    drawTracePane();
    showTab('objects');
    applyState(first);
    document.addEventListener('keydown', onKey);
    document.documentElement.dataset.ready = 'true';
  }

  function showTab(id) {
    state.tab = id;
    for (const b of ui.tabs.querySelectorAll('.tab')) b.setAttribute('aria-selected', String(b.dataset.tab === id));
    for (const [key, pane] of Object.entries(ui.panes)) pane.hidden = key !== id;
    if (id === 'trace') followTrace();
  }

  function showMessage(kind, text) {
    fill(ui.message, h('span', { class: 'message-' + kind, text }));
    ui.message.dataset.kind = kind;
  }

  function showOutcome(o) {
    if (!o) return;
    // For tests and tools: each answer counted, so a waiter knows the message is the new one.
    const root = document.documentElement;
    root.dataset.outcomes = String(Number(root.dataset.outcomes || 0) + 1);
    if (o.error) return showMessage('error', o.error);
    if (o.failures.length) return showMessage('failed', o.failures.join('\n'));
    const note = o.notes.filter((n) => !n.startsWith('> ')).join(' \u00b7 ');
    if (!o.ran) return showMessage('note', note || 'nothing ran');
    showMessage('ok', '\u2713 ' + o.line + (o.frames ? ' \u2014 ' + plural(o.frames, 'frame') : '') +
                (o.recorded ? '' : ' (not recorded)') + (note ? ' \u00b7 ' + note : ''));
  }

  // ---- the controls -------------------------------------------------------------------------

  function select(label, options, value) {
    return h('select', { 'aria-label': label },
      options.map((o) => h('option', { value: o, text: o, selected: o === value ? true : null })));
  }

  function number(label, value, { min = '0', step = 'any', size = 5 } = {}) {
    return h('input', { type: 'number', 'aria-label': label, value: String(value), min, step, class: 'number', size: String(size) });
  }

  function button(text, onclick, extra) { return h('button', Object.assign({ type: 'button', text, onclick }, extra || {})); }

  function group(title, ...rows) {
    return h('div', { class: 'control-group' }, h('h3', { text: title }), rows.map((r) => h('div', { class: 'control-row' }, r)));
  }

  function drawControls() {
    const line = h('input', { type: 'text', class: 'line-input', 'aria-label': 'A script line',
                              placeholder: 'any script line: press StartButton, expect scene MainMenu, host video complete\u2026',
                              autocomplete: 'off', spellcheck: 'false' });
    const lineForm = h('form', { class: 'line-form', onsubmit: async (ev) => {
      ev.preventDefault();
      const text = line.value.trim();
      if (!text) return;
      const o = await run(text);
      if (o && o.ran) line.value = '';
      line.focus();
    } }, line, h('button', { type: 'submit', text: 'Run' }));

    const seconds = number('Seconds to run', 1, { size: 4 });
    const until = h('input', { type: 'text', class: 'until-input', 'aria-label': 'The expectation to run until',
                               placeholder: 'scene GamePlay', spellcheck: 'false' });
    const within = number('Seconds at most', 30, { size: 4 });

    const pedal = (name) => button(name, () => {
      const down = !state.pedals[name];
      run('touch ' + name + (down ? ' down' : ' up')).then((o) => {
        if (o && o.ran && !o.failures.length) {
          state.pedals[name] = down;
          pedals[name].setAttribute('aria-pressed', String(down));
        }
      });
    }, { class: 'pedal', 'aria-pressed': 'false', dataset: { pedal: name } });
    const pedals = { gas: pedal('gas'), brake: pedal('brake'), left: pedal('left'), right: pedal('right') };
    const key = select('Key', KEYS, 'Escape');
    const dialogState = select('Dialog answer', ['ok', 'yes', 'cancel', 'rated', 'remind', 'declined', 'closed'], 'ok');

    const video = select('How the host answers rewarded videos', ['complete', 'skip'], 'complete');
    const videoAfter = number('After seconds', 1, { size: 3 });
    const hostMethod = h('input', { type: 'text', 'aria-label': 'Host method', placeholder: 'ShowVIVO', size: '12', spellcheck: 'false' });
    const sdkNetwork = select('Network', NETWORKS, 'audience');
    const sdkKind = select('Ad kind', KINDS, 'rewarded');
    const sdkShow = select('How the next shown ad ends', ['complete', 'skip', 'close', 'click', 'hold'], 'complete');
    const sdkLoad = select('How the next load answers', ['succeed', 'fail', 'never'], 'succeed');
    const markLabel = h('input', { type: 'text', 'aria-label': 'Mark label', placeholder: 'label', size: '10', spellcheck: 'false' });

    const value = (input) => input.value.trim();
    const word = (text) => /^[^\s",()#\\]+$/.test(text) ? text : JSON.stringify(text);

    return [
      h('legend', { class: 'sr-only', text: 'Controls' }),
      lineForm,
      group('Time',
        [button('Step a frame', () => run('frames 1'), { class: 'step-frame primary' }),
         button('Run', () => run('wait ' + (value(seconds) || '1')), { class: 'run-seconds' }), seconds, h('span', { text: 's' })],
        [h('span', { class: 'label', text: 'until' }), until, h('span', { text: 'within' }), within, h('span', { text: 's' }),
         button('Run until', () => { if (value(until)) run('wait-for ' + value(until) + ' within ' + (value(within) || '30')); }, { class: 'run-until' })]),
      group('Playing',
        [h('span', { class: 'label', text: 'pedals' }), Object.values(pedals),
         h('span', { class: 'label', text: 'autopilot' }),
         button('checkpoints', () => run('autopilot checkpoints'), { class: 'autopilot', dataset: { autopilot: 'checkpoints' } }),
         button('ram', () => run('autopilot ram'), { class: 'autopilot', dataset: { autopilot: 'ram' } }),
         button('off', () => run('autopilot off'), { class: 'autopilot', dataset: { autopilot: 'off' } })],
        [h('span', { class: 'label', text: 'key' }), key,
         button('tap', () => run('key ' + key.value + ' tap')), button('down', () => run('key ' + key.value + ' down')),
         button('up', () => run('key ' + key.value + ' up')),
         h('span', { class: 'label', text: 'app' }), button('pause', () => run('app pause')), button('resume', () => run('app resume')),
         h('span', { class: 'label', text: 'dialog' }), dialogState, button('answer', () => run('dialog ' + dialogState.value))]),
      group('Host and SDKs',
        [h('span', { class: 'label', text: 'host video' }), video, h('span', { text: 'after' }), videoAfter, h('span', { text: 's' }),
         button('set', () => run('host video ' + video.value + (value(videoAfter) && Number(value(videoAfter)) > 0 ? ' after ' + value(videoAfter) : '')), { class: 'host-video' }),
         h('span', { class: 'label', text: 'host' }), hostMethod,
         button('lacks', () => { if (value(hostMethod)) run('host lacks ' + word(value(hostMethod))); }),
         button('has', () => { if (value(hostMethod)) run('host has ' + word(value(hostMethod))); })],
        [h('span', { class: 'label', text: 'sdk' }), sdkNetwork, sdkKind,
         h('span', { text: 'show' }), sdkShow, button('set', () => run('sdk show ' + sdkNetwork.value + ' ' + sdkKind.value + ' ' + sdkShow.value)),
         h('span', { text: 'load' }), sdkLoad,
         button('set', () => run('sdk load ' + sdkNetwork.value + ' ' + sdkKind.value + ' ' + sdkLoad.value + (sdkLoad.value === 'fail' ? ' "no fill"' : ''))),
         button('finish held', () => run('sdk finish ' + sdkNetwork.value + ' ' + (sdkShow.value === 'hold' ? 'complete' : sdkShow.value)))]),
      group('Session',
        [button('Relaunch', () => run('relaunch'), { class: 'relaunch' }), button('Crash', () => run('crash'), { class: 'crash' }),
         h('span', { class: 'label', text: 'mark' }), markLabel, button('mark', () => { if (value(markLabel)) run('mark ' + word(value(markLabel))); }),
         button('dump', () => run('dump')), button('dump ads', () => run('dump ads'))]),
    ];
  }

  // ---- the state ----------------------------------------------------------------------------

  function applyState(s) {
    if (!s) return;
    state.last = s;
    if (s.trace.from === state.trace.length) {
      const first = state.trace.length;
      state.trace.push(...s.trace.events);
      appendTrace(first);
    }
    if (s.console.from === state.console.length) {
      const first = state.console.length;
      state.console.push(...s.console.entries);
      appendConsole(first);
    }
    state.stopped = s.session.stopped;
    if (state.launch !== s.session.launch) {
      // A new launch: no finger of the last one is on the screen any more.
      state.launch = s.session.launch;
      state.pedals = {};
      for (const b of ui.controls.querySelectorAll('.pedal')) b.setAttribute('aria-pressed', 'false');
    }
    drawFacts(s);
    drawClock(s);
    drawScreen(s);
    drawTree();
    drawAds(s);
    drawRecording(s);
    refreshExpectButtons();
    ui.controls.disabled = state.busy || state.stopped;
    for (const [id, n] of [['trace', state.trace.length], ['console', state.console.length], ['script', s.recording.commands],
                           ['ads', s.ads && s.ads.placements ? s.ads.placements.length : 0]])
      ui.tabs.querySelector('[data-count="' + id + '"]').textContent = String(n);
    if (s.session.failure) showMessage('error', s.session.failure);
  }

  function drawFacts(s) {
    const f = s.session;
    const facts = [['flavour', f.flavor], ['platform', f.platform], ['seed', String(f.seed)], ['launch', String(f.launch)],
                   ['phone', f.fresh ? 'new' : 'used before']];
    fill(ui.facts, facts.map(([k, v]) => h('div', null, h('dt', { text: k }), h('dd', { text: v, dataset: { fact: k } }))));
  }

  function drawClock(s) {
    const c = s.clock || {};
    const facts = [['frame', String(c.frame ?? '')], ['game time', clock(c.game_time) + ' s'], ['real time', clock(c.real_time) + ' s'],
                   ['time scale', String(c.time_scale ?? '')], ['scene', c.scene || '\u2014']];
    fill(ui.clockBox, facts.map(([k, v]) => h('div', null, h('dt', { text: k }), h('dd', { text: v, dataset: { clock: k.replace(' ', '-') } }))));
  }

  function drawScreen(s) {
    const v = String(s.screen.version);
    if (ui.shot.dataset.version !== v) {
      ui.shot.src = 'api/screen.png?v=' + v;
      ui.shot.dataset.version = v;
    }
    ui.shot.width = s.picture.width;
    ui.shot.height = s.picture.height;
    ui.levelBox.hidden = !s.screen.view;
    if (s.screen.view) ui.view.src = 'api/view.png?v=' + v;
    ui.levelText.textContent = s.level || '';
  }

  // The picture's pixel under the pointer, from its top-left corner.
  function picturePoint(ev) {
    const r = ui.shot.getBoundingClientRect();
    const p = state.last.picture;
    return { x: (ev.clientX - r.left) * p.width / r.width, y: (ev.clientY - r.top) * p.height / r.height };
  }

  function onScreenClick(ev) {
    if (!state.last) return;
    const p = picturePoint(ev);
    act('api/click', { x: p.x, y: p.y }, 'a click at ' + Math.round(p.x) + ', ' + Math.round(p.y));
  }

  function showHighlight(rect) {
    if (!rect || !state.last) { ui.highlight.hidden = true; return; }
    const p = state.last.picture;
    const st = ui.highlight.style;
    st.left = (100 * rect[0] / p.width) + '%';
    st.top = (100 * rect[1] / p.height) + '%';
    st.width = (100 * rect[2] / p.width) + '%';
    st.height = (100 * rect[3] / p.height) + '%';
    ui.highlight.hidden = false;
  }

  // ---- the object tree ----------------------------------------------------------------------

  function drawObjectsPane() {
    const search = h('input', { type: 'search', class: 'trace-search tree-search', placeholder: 'Search objects, texts and widgets',
                                'aria-label': 'Search the objects', oninput: () => { state.treeSearch = search.value; drawTree(); } });
    const count = h('span', { class: 'muted tree-count' });
    const detail = h('div', { class: 'node-detail', hidden: true });
    const tree = h('div', { class: 'tree', role: 'tree' });
    ui.tree = { search, count, detail, tree };
    fill(ui.panes.objects, h('div', { class: 'trace-search-row' }, search, count), detail, tree);
  }

  // Each node gets a key from its scene and the names (with the number among same-named siblings)
  // down to it, so what is open stays open while the tree changes.
  function keyed(scenes) {
    const all = [];
    const walk = (node, key, depth, parent) => {
      node.key = key;
      node.depth = depth;
      node.parent = parent;
      all.push(node);
      const seen = {};
      for (const child of node.children || []) {
        const n = seen[child.name] = (seen[child.name] || 0) + 1;
        walk(child, key + '/' + child.name + '#' + n, depth + 1, node);
      }
    };
    scenes.forEach((scene, i) => {
      const root = { name: scene.name, scene: true, build_index: scene.build_index, active_scene: scene.active, children: scene.objects };
      walk(root, 'scene' + i + ':' + scene.name, 0, null);
    });
    return all;
  }

  function drawTree() {
    if (!state.last) return;
    showHighlight(null);  // the rows are drawn anew: the pointer enters one again to show its place
    const nodes = keyed(state.last.tree);
    const needle = state.treeSearch.trim().toLowerCase();
    let shown = null;
    let matches = 0;
    if (needle) {
      shown = new Set();
      for (const n of nodes) {
        if (n.scene) continue;
        const hay = (n.name + ' ' + (n.widgets || '') + ' ' + (n.text || '')).toLowerCase();
        if (!hay.includes(needle)) continue;
        matches++;
        n.match = true;
        for (let p = n; p; p = p.parent) shown.add(p.key);
      }
    }
    const open = (n) => (needle ? shown.has(n.key) && (n.children || []).some((c) => shown.has(c.key)) : state.expanded.has(n.key) || n.scene);
    const draw = (n) => {
      if (shown && !shown.has(n.key)) return null;
      const kids = n.children || [];
      const isOpen = kids.length > 0 && open(n);
      const twisty = kids.length
        ? h('button', { type: 'button', class: 'twisty', 'aria-label': isOpen ? 'Close' : 'Open', 'aria-expanded': String(isOpen),
                        onclick: (ev) => { ev.stopPropagation(); toggleNode(n.key, isOpen); } })
        : h('span', { class: 'twisty-space' });
      const row = n.scene
        ? h('div', { class: 'node-row scene-row' }, twisty,
            h('span', { class: 'scene-name', text: 'scene ' + n.name + (n.build_index !== null ? ' #' + n.build_index : '') + (n.active_scene ? ' (active)' : '') }))
        : h('div', { class: 'node-row' + (n.active ? '' : ' inactive') + (n.match ? ' match' : '') + (state.selected === n.key ? ' selected' : ''),
                     role: 'treeitem', tabindex: '0', dataset: { path: pathOf(n), ref: n.ref || '' },
                     onclick: () => selectNode(n), onmouseenter: () => showHighlight(n.rect), onmouseleave: () => showHighlight(null) },
            twisty,
            h('span', { class: 'node-active', text: n.active ? '+' : '\u2212', title: n.active ? 'active' : 'inactive' }),
            h('span', { class: 'node-name', text: n.name }),
            n.widgets ? h('span', { class: 'node-widgets', text: n.widgets }) : null);
      return h('div', { class: 'node', dataset: { key: n.key } }, row,
        isOpen ? h('div', { class: 'node-children' }, kids.map(draw)) : null);
    };
    fill(ui.tree.tree, nodes.filter((n) => n.scene).map(draw));
    ui.tree.count.textContent = needle ? plural(matches, 'match', 'matches') : plural(nodes.length - state.last.tree.length, 'object');
    ui.tabs.querySelector('[data-count="objects"]').textContent = String(nodes.length - state.last.tree.length);
    const selected = nodes.find((n) => n.key === state.selected);
    drawNodeDetail(selected || null);
  }

  function pathOf(n) {
    const names = [];
    for (let p = n; p && !p.scene; p = p.parent) names.unshift(p.name);
    return names.join('/');
  }

  function toggleNode(key, isOpen) {
    if (isOpen) state.expanded.delete(key); else state.expanded.add(key);
    drawTree();
  }

  function selectNode(n) {
    state.selected = n.key;
    drawTree();
  }

  // The selected object: its path, its widgets, and the lines that operate it or expect what it
  // shows now, each one click away.
  function drawNodeDetail(n) {
    const box = ui.tree.detail;
    if (!n) { box.hidden = true; return; }
    box.hidden = false;
    const slider = n.slider && n.slider.line
      ? (() => {
          const input = h('input', { type: 'range', class: 'slider-input', 'aria-label': 'Slider value', min: String(n.slider.min),
                                     max: String(n.slider.max), step: n.slider.whole ? '1' : 'any', value: String(n.slider.value) });
          return [input, button('slide', () => run(n.slider.line + ' ' + Number(input.value)), { class: 'act-slide' })];
        })()
      : null;
    fill(box,
      h('div', { class: 'node-detail-head' },
        h('code', { class: 'node-path', text: pathOf(n) }),
        n.ref ? h('span', { class: 'muted', text: 'named ' + n.ref }) : h('span', { class: 'muted', text: 'no name tells it apart' }),
        button('\u00d7', () => { state.selected = null; drawTree(); }, { class: 'close', 'aria-label': 'Close' })),
      n.widgets ? h('div', { class: 'node-widgets-full', text: n.widgets }) : null,
      n.act.length || slider
        ? h('div', { class: 'node-actions' }, h('span', { class: 'label', text: 'do' }),
            n.act.map((a) => button(a.label, () => run(a.line), { class: 'act', title: a.line, dataset: { line: a.line } })), slider)
        : null,
      n.expect.length
        ? h('div', { class: 'node-expects' }, h('span', { class: 'label', text: 'expect' }),
            n.expect.map((e) => button(e.label, () => run(e.line), { class: 'expect', title: e.line, dataset: { line: e.line } })))
        : null);
  }

  // ---- the trace ----------------------------------------------------------------------------

  function drawTracePane() {
    const search = h('input', { type: 'search', class: 'trace-search', placeholder: 'Search the trace', 'aria-label': 'Search the trace',
                                oninput: () => { state.traceSearch = search.value; filterTrace(); } });
    const count = h('span', { class: 'trace-count muted' });
    const chips = KIND_GROUPS.map((g) => h('button', {
      type: 'button', class: 'chip kind-chip kind-' + g.id, title: g.title, 'aria-pressed': 'true', dataset: { group: g.id },
      onclick: () => { if (state.traceOn.has(g.id)) state.traceOn.delete(g.id); else state.traceOn.add(g.id); filterTrace(); } },
      g.label, h('span', { class: 'chip-count', text: '0' })));
    const body = h('tbody');
    const wrap = h('div', { class: 'trace-wrap' },
      h('table', { class: 'trace' },
        h('thead', null, h('tr', null, ['#', 'Frame', 'Game time', 'Kind', 'Event', ''].map((t, k) =>
          h('th', { class: k < 3 ? 'num' : null, text: t })))),
        body));
    ui.trace = { search, count, chips, body, wrap, rows: [], counts: {}, launch: null, follow: true };
    wrap.addEventListener('scroll', () => { ui.trace.follow = wrap.scrollHeight - wrap.scrollTop - wrap.clientHeight < 40; });
    fill(ui.panes.trace,
      h('div', { class: 'trace-tools' },
        h('div', { class: 'kind-filter', role: 'group', 'aria-label': 'Show events of these kinds' }, chips),
        h('div', { class: 'trace-search-row' }, search, count)),
      wrap);
  }

  function appendTrace(first) {
    const t = ui.trace;
    for (let i = first; i < state.trace.length; i++) {
      const e = state.trace[i];
      if (e.launch !== t.launch) {
        t.launch = e.launch;
        t.body.append(h('tr', { class: 'launch-row' }, h('td', { colspan: '6', text: 'Launch ' + e.launch })));
      }
      const group = GROUP_OF_KIND[e.kind] || 'other';
      t.counts[group] = (t.counts[group] || 0) + 1;
      const text = eventText(e);
      const expect = EXPECTABLE.has(e.kind)
        ? button('expect', () => act('api/expect-event', { index: i }, 'expect this'), { class: 'expect-event', title: 'Expect this (it holds now)' })
        : null;
      const row = h('tr', { class: 'event-row', dataset: { event: String(i), group, kind: e.kind } },
        h('td', { class: 'num muted', text: String(i) }),
        h('td', { class: 'num', text: e.frame !== undefined ? String(e.frame) : '' }),
        h('td', { class: 'num', text: clock(e.game_time) }),
        h('td', null, kindTag(e)),
        h('td', { class: 'event-text' + (e.ok === false ? ' event-failed' : ''), text }),
        h('td', { class: 'links' }, expect));
      t.rows.push({ row, index: i, group, expect, haystack: (e.kind + ' ' + text + ' ' + (e.detail || '')).toLowerCase() });
      t.body.append(row);
    }
    filterTrace();
    followTrace();
  }

  // The trace shows its newest events while the tester has not scrolled up from them.
  function followTrace() {
    const t = ui.trace;
    if (t.follow && !ui.panes.trace.hidden) t.wrap.scrollTop = t.wrap.scrollHeight;
  }

  function filterTrace() {
    const t = ui.trace;
    const needle = state.traceSearch.trim().toLowerCase();
    let visible = 0;
    for (const r of t.rows) {
      const show = state.traceOn.has(r.group) && (!needle || r.haystack.includes(needle));
      r.row.hidden = !show;
      if (show) visible++;
    }
    for (const c of t.chips) {
      c.setAttribute('aria-pressed', String(state.traceOn.has(c.dataset.group)));
      c.querySelector('.chip-count').textContent = String(t.counts[c.dataset.group] || 0);
      c.hidden = !t.counts[c.dataset.group];
    }
    t.count.textContent = visible === t.rows.length ? plural(t.rows.length, 'event') : visible + ' of ' + plural(t.rows.length, 'event');
  }

  // Expectations look at the running launch: an earlier launch's events have none.
  function refreshExpectButtons() {
    const start = state.last ? state.last.trace.launch_start : 0;
    for (const r of ui.trace.rows) if (r.expect) r.expect.disabled = r.index < start;
  }

  // ---- the ad layer, the console, the recording ---------------------------------------------

  function drawAds(s) {
    const a = s.ads;
    if (!a || !a.placements) return fill(ui.panes.ads, h('p', { class: 'notice', text: 'No launch runs.' }));
    fill(ui.panes.ads,
      h('p', { class: 'ads-when muted', text: 'launch ' + a.launch + ' \u00b7 frame ' + a.frame }),
      placementsTable(a.placements),
      h('details', { class: 'ads-raw' }, h('summary', { text: 'Every value of the ad layer (' + a.rows.length + ' parts)' }),
        h('table', { class: 'kv' }, h('tbody', null, a.rows.map((r) =>
          h('tr', null, h('th', { text: r.name }), h('td', null, r.fields.map((f) => h('span', { class: 'field', text: f.name + ' = ' + (f.value === '' ? '""' : f.value) })))))))));
  }

  function appendConsole(first) {
    if (!ui.consoleList) {
      ui.consoleList = h('ol', { class: 'console' });
      fill(ui.panes.console, ui.consoleList);
    }
    for (let i = first; i < state.console.length; i++) {
      const c = state.console[i];
      ui.consoleList.append(h('li', { class: 'console-' + c.kind, dataset: { kind: c.kind } }, h('pre', { text: c.text })));
    }
    ui.panes.console.scrollTop = ui.panes.console.scrollHeight;
  }

  function drawRecording(s) {
    const r = s.recording;
    const failing = new Set(r.failing);
    fill(ui.recording, r.lines.map((l) => h('li', { class: (l.comment ? 'comment' : 'command') + (failing.has(l.line) ? ' failing' : ''),
                                                    dataset: { line: String(l.line) } },
      h('span', { class: 'line-number', text: String(l.line) }), h('code', { text: l.text }))));
    ui.recordingCount.textContent = plural(r.commands, 'line') + (failing.size ? ' \u00b7 ' + plural(failing.size, 'line') + ' failed here' : '');
    ui.panes.script.scrollTop = ui.panes.script.scrollHeight;
  }

  function download(name, text) {
    const url = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    const link = h('a', { href: url, download: name });
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
  }

  // The script as the inspector recorded it, saved from the page (it stays savable after a stop).
  function saveScript() {
    if (state.last) download('recorded.session', state.last.recording.lines.map((l) => l.text + '\n').join(''));
  }

  // The trace as `play --trace json` prints it: from the inspector while it runs, and after a stop
  // the whole of it, the last launch's teardown included, as the stop's answer brought it.
  async function saveTrace() {
    if (state.traceLines !== undefined) return download('trace.jsonl', state.traceLines);
    try {
      const res = await fetch('api/trace.jsonl');
      if (!res.ok) throw new Error(res.status + ' ' + res.statusText);
      download('trace.jsonl', await res.text());
    } catch (e) {
      showMessage('error', 'The trace could not be had: ' + e.message);
    }
  }

  async function stop() {
    if (state.stopped || state.busy) return;
    setBusy(true, 'stopping');
    try {
      const answer = await api('api/stop', {});
      state.traceLines = answer.trace;
      applyState(answer.state);
    } catch (e) {
      // gone already
    } finally {
      setBusy(false);
    }
    state.stopped = true;
    ui.controls.disabled = true;
    document.documentElement.dataset.stopped = 'true';
    showMessage('note', 'The inspector has stopped: the launch ended as a launch ends. The script can still be saved.');
  }

  // Keys of the page (not while typing): "." steps a frame.
  function onKey(ev) {
    if (ev.target && /^(INPUT|SELECT|TEXTAREA)$/.test(ev.target.tagName)) return;
    if (ev.key === '.' && !state.busy) { ev.preventDefault(); run('frames 1'); }
  }

  window.addEventListener('DOMContentLoaded', async () => {
    try {
      start(await api('api/state'));
    } catch (e) {
      fill(document.getElementById('app'), h('p', { class: 'notice notice-error', text: 'The inspector did not answer: ' + e.message }));
    }
  });
})();
