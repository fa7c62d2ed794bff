// A stand-in for a script-heavy single-page application, for the start-up
// benchmark: it makes its data, renders it through a small virtual DOM with a
// cooperative scheduler (as common front-end frameworks do), applies a series
// of state updates, each diffed against the last tree, and reports "load"
// once the final content has been painted. Everything is deterministic, so
// every run does the same work.
(function () {
  'use strict';

  var GROUPS = 30;
  var ROWS_PER_GROUP = 60;
  var UPDATES = 8;

  // A small seeded generator, so the data is the same in every run.
  var seed = 20240601;
  function random() {
    seed = (seed * 1103515245 + 12345) & 0x7fffffff;
    return seed / 0x7fffffff;
  }

  var WORDS = ['订单', '账户', '商品', '库存', '发票', '客户', '渠道', '报表', 'alpha', 'beta', 'gamma', 'delta'];
  function phrase(length) {
    var parts = [];
    for (var i = 0; i < length; i++) parts.push(WORDS[Math.floor(random() * WORDS.length)]);
    return parts.join(' ');
  }

  // The "server's" answer arrives as JSON text and is parsed, as a real one would be.
  function makeData() {
    var groups = [];
    for (var g = 0; g < GROUPS; g++) {
      var rows = [];
      for (var r = 0; r < ROWS_PER_GROUP; r++) {
        rows.push({ id: g * ROWS_PER_GROUP + r, title: phrase(3 + (r % 4)), amount: Math.round(random() * 1e6) / 100,
          tags: [phrase(1), phrase(1)].slice(0, 1 + (r % 2)), updated: 1.7e12 + Math.floor(random() * 1e10) });
      }
      groups.push({ name: phrase(2) + ' ' + g, rows: rows });
    }
    return JSON.parse(JSON.stringify({ groups: groups }));
  }

  function h(tag, props, children) {
    return { tag: tag, props: props || {}, children: children || [] };
  }

  var money = new Intl.NumberFormat('zh-CN', { style: 'currency', currency: 'CNY' });
  function day(time) {
    var date = new Date(time);
    return date.getFullYear() + '-' + String(date.getMonth() + 1).padStart(2, '0') + '-' +
      String(date.getDate()).padStart(2, '0');
  }

  function rowView(row) {
    return h('div', { className: 'app-row', 'data-id': String(row.id) }, [
      h('span', {}, ['#' + row.id]),
      h('span', {}, [row.title].concat(row.tags.map(function (tag) {
        return h('span', { className: 'app-tag' }, [tag]);
      }))),
      h('span', {}, [money.format(row.amount)]),
      h('span', {}, [day(row.updated)])
    ]);
  }

  function appView(state) {
    var filter = new RegExp(state.filter, 'i');
    return h('div', { className: 'app' }, [
      h('div', { className: 'app-bar' }, [h('button', { type: 'button' }, ['刷新']), h('span', {}, ['第 ' + state.version + ' 版'])]),
      h('div', {}, state.data.groups.map(function (group) {
        var rows = group.rows.filter(function (row) { return filter.test(row.title); })
          .sort(function (a, b) { return state.ascending ? a.amount - b.amount : b.amount - a.amount; });
        return h('section', { className: 'app-group' }, [h('h2', {}, [group.name + ' (' + rows.length + ')'])]
          .concat(rows.map(rowView)));
      }))
    ]);
  }

  function create(node) {
    if (typeof node === 'string') return document.createTextNode(node);
    var element = document.createElement(node.tag);
    for (var name in node.props) setProp(element, name, node.props[name]);
    node.children.forEach(function (child) { element.appendChild(create(child)); });
    return element;
  }

  function setProp(element, name, value) {
    if (name === 'className') element.className = value;
    else element.setAttribute(name, value);
  }

  // Brings element, which shows old, in line with node.
  function patch(parent, element, old, node) {
    if (typeof node === 'string' || typeof old === 'string' || old.tag !== node.tag) {
      if (node !== old) parent.replaceChild(create(node), element);
      return;
    }
    for (var name in node.props) {
      if (old.props[name] !== node.props[name]) setProp(element, name, node.props[name]);
    }
    var children = element.childNodes;
    var common = Math.min(old.children.length, node.children.length);
    for (var i = 0; i < common; i++) patch(element, children[i], old.children[i], node.children[i]);
    for (var j = common; j < node.children.length; j++) element.appendChild(create(node.children[j]));
    while (element.childNodes.length > node.children.length) element.removeChild(element.lastChild);
  }

  // Work is done in slices between the engine's other tasks, on a message
  // channel as front-end schedulers do.
  var channel = new MessageChannel();
  var queue = [];
  channel.port1.onmessage = function () {
    var sliceEnd = performance.now() + 5;
    while (queue.length && performance.now() < sliceEnd) queue.shift()();
    if (queue.length) channel.port2.postMessage(null);
  };
  function schedule(task) {
    if (queue.push(task) === 1) channel.port2.postMessage(null);
  }

  var root = document.getElementById('app');
  var state = { data: makeData(), filter: '', ascending: true, version: 1 };
  var tree = appView(state);
  root.textContent = '';
  root.appendChild(create(tree));

  var filters = ['', 'a', '订单', 'e', '', 'ta', '客户', '', 'l', '商品', 'm', ''];
  for (var u = 0; u < UPDATES; u++) {
    schedule(function (index) {
      return function () {
        state = { data: state.data, filter: filters[index], ascending: index % 2 === 0, version: index + 2 };
        var next = appView(state);
        patch(root, root.firstChild, tree, next);
        tree = next;
      };
    }(u));
  }
  schedule(function () {
    requestAnimationFrame(function () {
      setTimeout(function () {
        standInReport('load', { rows: document.querySelectorAll('.app-row').length });
      }, 0);
    });
  });
})();
