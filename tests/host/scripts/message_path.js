// Under a policy that blocks the ipc scheme: calls go by the message handler,
// and an answer that arrives after a reload only warns.
var phase = sessionStorage.getItem('phase') || 'first';
var warnings = [];
var originalWarn = console.warn;
console.warn = function () {
  warnings.push(Array.prototype.map.call(arguments, String).join(' '));
  return originalWarn.apply(console, arguments);
};

addEventListener('load', function () {
  var invoke = window.__VINCA__.core.invoke;
  if (phase === 'first') {
    var large = { text: 'x'.repeat(20000) + ' \' " \\ \u2028 é' };
    Promise.all([settle(invoke('plugin:test|echo', large)), settle(invoke('plugin:test|bytes')),
      settle(invoke('plugin:test|echo', new Uint8Array([5, 6, 7]), { headers: { 'X-Kept': 'yes' } })),
      settle(invoke('plugin:nothing|at_all'))])
      .then(function (results) {
        // Once the scheme has failed, a call goes by message from the start,
        // even one whose command the native side cannot read.
        return Promise.all([settle(invoke('plugin:test|echo', { second: true })),
          settle(invoke('plugin:test|echo\ud800'))]).then(function (later) {
          return hostReport('message-path', {
            largeRoundTrip: results[0].ok && results[0].value.json.text === large.text,
            bytes: results[1],
            sentBytes: results[2],
            refused: results[3],
            unreadable: later[1],
            second: later[0],
            warnings: warnings
          });
        });
      })
      .then(function () {
        // The answer to this call arrives in the next document.
        sessionStorage.setItem('phase', 'reloaded');
        invoke('plugin:test|later', { ms: 600 });
        location.reload();
      });
  } else {
    pause(1500).then(function () { hostReport('after-reload', { warnings: warnings }); });
  }
});
