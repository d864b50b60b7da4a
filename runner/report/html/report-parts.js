// The parts of the report's page that the inspector's page (runner/inspect/html/) uses too: the
// DOM helpers, the trace's kinds and their text as the runner's text trace writes it, and the ad
// layer's table. Loaded before report.js (or inspect.js), it defines window.wfParts only.
(function () {
  'use strict';

  // The trace's kinds, grouped as the kind filter offers them.
  const KIND_GROUPS = [
    { id: 'host', label: 'host', kinds: ['host_call'], title: 'calls to the host activity' },
    { id: 'msg', label: 'msg', kinds: ['message'], title: 'object messages' },
    { id: 'sdk', label: 'sdk', kinds: ['sdk'], title: 'ad SDK calls and callbacks' },
    { id: 'analytics', label: 'analytics', kinds: ['analytics'], title: 'analytics events' },
    { id: 'prefs', label: 'prefs', kinds: ['settings'], title: 'settings writes' },
    { id: 'scene', label: 'scene', kinds: ['scene_load', 'scene_unload'], title: 'scene loads and unloads' },
    { id: 'level', label: 'level', kinds: ['level'], title: 'level milestones' },
    { id: 'ui', label: 'ui', kinds: ['ui'], title: 'panels and dialogs shown and hidden' },
    { id: 'log', label: 'log', kinds: ['log'], title: 'the game\u2019s log lines' },
    { id: 'call', label: 'call', kinds: ['call'], title: 'operations a script called' },
    { id: 'runner', label: 'runner', kinds: ['runner', 'mark', 'launch'], title: 'launches, marks and the runner\u2019s notes' },
    { id: 'other', label: 'other', kinds: ['time_scale', 'open_url', 'video', 'quit'], title: 'time scale, URLs, videos, quit' },
  ];
  const GROUP_OF_KIND = {};
  for (const g of KIND_GROUPS) for (const k of g.kinds) GROUP_OF_KIND[k] = g.id;

  // An element: props set attributes ('class', 'text', 'on<event>' and 'dataset' specially),
  // children are nodes or texts.
  function h(tag, props, ...children) {
    const el = document.createElement(tag);
    if (props) {
      for (const [key, value] of Object.entries(props)) {
        if (value === null || value === undefined || value === false) continue;
        if (key === 'class') el.className = value;
        else if (key === 'text') el.textContent = value;
        else if (key === 'dataset') Object.assign(el.dataset, value);
        else if (key.startsWith('on')) el.addEventListener(key.slice(2), value);
        else el.setAttribute(key, value === true ? '' : String(value));
      }
    }
    for (const child of children.flat(Infinity)) {
      if (child === null || child === undefined || child === false) continue;
      el.append(child instanceof Node ? child : String(child));
    }
    return el;
  }

  // Replaces the children of `el`, leaving out empty ones (replaceChildren would write "null").
  function fill(el, ...children) {
    el.replaceChildren(...children.flat(Infinity).filter((c) => c !== null && c !== undefined && c !== false));
    return el;
  }

  function plural(n, one, many) { return n + ' ' + (n === 1 ? one : (many || one + 's')); }

  function clock(t) { return typeof t === 'number' ? t.toFixed(3) : ''; }

  function quote(s) { return JSON.stringify(String(s)); }

  function args(list) { return '(' + (list || []).map(quote).join(', ') + ')'; }

  // ---- event text, as the runner's text trace writes it --------------------------------------

  function eventText(e) {
    const a = e.args || [];
    switch (e.kind) {
      case 'log': return e.name;
      case 'host_call': return e.name + args(a) + (e.ok === false ? '  [host lacks method]' : '');
      case 'message': return (a[0] || '') + '.' + e.name + '(' + quote(a[1] || '') + ')' + (e.ok === false ? '  [no receiver]' : '');
      case 'analytics': return (a[0] || '') + ': ' + e.name + (a[1] ? ' = ' + a[1] : '');
      case 'sdk': return (a[0] || '') + (e.detail === 'callback' ? ' \u2192 ' : '.') + e.name + args(a.slice(1));
      case 'scene_load': return 'load ' + e.name + ' #' + (a[0] || '') + ' (' + (a[1] || '') + ')';
      case 'scene_unload': return 'unload ' + e.name;
      case 'settings': return e.name + ' = ' + (a[0] === 'string' ? quote(a[1] || '') : (a[1] || '')) + ' (' + (a[0] || '') + ')';
      case 'time_scale': return 'time scale ' + e.name;
      case 'open_url': return 'open ' + e.name;
      case 'video': return e.name + args(a);
      case 'quit': return 'quit';
      case 'mark': return 'mark ' + e.name;
      case 'launch': return 'launch ' + e.name + args(a);
      case 'call': return e.name + '(' + a.slice(1).join(', ') + ')' + (a[0] ? ' on ' + a[0] : '') + (e.detail ? ' = ' + e.detail : '');
      case 'level': return levelText(e.name, a);
      case 'ui': return e.name + ' ' + (e.detail || '') + (a.length ? ' ' + a.map(quote).join(', ') : '');
      default: return e.name + (a.length ? args(a) : '') + (e.detail ? ' \u2014 ' + e.detail : '');
    }
  }

  // A level's milestone with its numbers in words; one this page does not know, or with other
  // args than its own, as its name and its args.
  function levelText(name, a) {
    if (name === 'started' && a.length === 4) return 'started ' + a[0] + ': ' + a[1] + ' rivals, ' + a[2] + ' checkpoints, ' + a[3] + ' s';
    if (name === 'checkpoint' && a.length === 2) return 'checkpoint ' + a[0] + ' of ' + a[1];
    if (name === 'rival_wrecked' && a.length === 3) return 'rival_wrecked ' + a[0] + ': ' + a[1] + ' of ' + a[2];
    if (name === 'player_wrecked' && a.length === 1) return 'player_wrecked ' + a[0];
    if (name === 'result' && a.length === 2) return 'result ' + a[0] + ', reward ' + a[1];
    return name + (a.length ? args(a) : '');
  }

  // The tag of each kind, as short as the text trace's.
  const KIND_LABEL = {
    host_call: 'host', message: 'msg', sdk: 'sdk', analytics: 'analytics', settings: 'prefs', scene_load: 'scene',
    scene_unload: 'scene', level: 'level', ui: 'ui', log: 'log', call: 'call', runner: 'runner', mark: 'mark',
    launch: 'launch', time_scale: 'time', open_url: 'url', video: 'video', quit: 'quit',
  };

  function kindTag(e) {
    let label = KIND_LABEL[e.kind] || e.kind;
    let level = '';
    if (e.kind === 'log' && (e.detail === 'warning' || e.detail === 'error')) {
      label = e.detail === 'warning' ? 'warn' : 'error';
      level = ' log-' + e.detail;
    }
    return h('span', { class: 'kind kind-' + (GROUP_OF_KIND[e.kind] || 'other') + level, title: e.kind, text: label });
  }

  function yesNo(v) {
    if (v === null || v === undefined) return h('span', { class: 'na', text: '\u2014', title: 'does not apply or not known' });
    return h('span', { class: v ? 'yes' : 'no', text: v ? 'yes' : 'no' });
  }

  // The ad layer's table of a dump: one row per network and placement (runner/report/ad_table.h).
  function placementsTable(placements) {
    const rows = [];
    let network = null;
    for (const p of placements) {
      const first = p.network !== network;
      network = p.network;
      const span = placements.filter((q) => q.network === p.network).length;
      rows.push(h('tr', { class: first ? 'network-first' : null, dataset: { network: p.network, placement: p.placement } },
        first ? h('th', { rowspan: String(span), class: 'network', text: p.network_name }) : null,
        h('td', { class: 'placement' }, p.placement_name,
          p.network === 'vanta' && p.placement ? h('span', { class: 'muted', text: ' ' + p.placement }) : null),
        h('td', null, yesNo(p.initialised)),
        h('td', null, yesNo(p.loaded)),
        h('td', { class: 'num' }, p.shown === null ? yesNo(null) : String(p.shown),
          p.showing ? h('span', { class: 'on-screen', text: 'on screen' }) : null),
        h('td', { class: 'num' }, p.rewarded === null ? yesNo(null) : String(p.rewarded)),
        h('td', { class: 'error-cell' }, p.last_error
          ? [h('span', { class: 'ad-error', text: p.last_error }), p.last_error_frame !== null ? h('span', { class: 'muted', text: ' frame ' + p.last_error_frame }) : null]
          : yesNo(null)),
        h('td', { class: 'details' }, p.details.map((d) => h('span', { class: 'field', text: d.name + ' = ' + d.value })))));
    }
    return h('table', { class: 'ads' },
      h('thead', null, h('tr', null, ['Network', 'Placement', 'Initialised', 'Loaded', 'Shown', 'Rewarded', 'Last error', 'Details'].map((t) => h('th', { text: t })))),
      h('tbody', null, rows));
  }

  window.wfParts = { h, fill, plural, clock, quote, args, KIND_GROUPS, GROUP_OF_KIND, KIND_LABEL, eventText, kindTag, yesNo,
                     placementsTable };
})();
