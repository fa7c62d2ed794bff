// The real opener from a local page of window "main", its launcher replaced
// by a recording stand-in.
addEventListener('load', function () {
  var opener = window.__VINCA__.opener;
  var core = window.__VINCA__.core;
  var results = {};
  settle(opener.openUrl('https://127.0.0.2:9/launch?a=1&b=%20'))
    .then(function (r) { results.https = r; return settle(opener.openUrl('ftp://127.0.0.2/file')); })
    .then(function (r) { results.ftp = r; return settle(opener.openUrl('HTTPS://127.0.0.2:9/')); })
    .then(function (r) { results.capitals = r; return settle(opener.openUrl('https://127.0.0.2:9/', 'firefox')); })
    .then(function (r) { results.named = r; return settle(core.invoke('plugin:opener|open_url', {})); })
    .then(function (r) { results.missing = r; return settle(core.invoke('plugin:opener|open_url', { url: 7 })); })
    .then(function (r) { results.mistyped = r; hostReport('opener-launch', { results: results }); });
});
