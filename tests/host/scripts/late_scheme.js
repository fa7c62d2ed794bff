// An answer on the ipc scheme that arrives after a reload goes nowhere; the
// new document's calls work as before.
var phase = sessionStorage.getItem('phase') || 'first';
addEventListener('load', function () {
  var invoke = window.__VINCA__.core.invoke;
  if (phase === 'first') {
    sessionStorage.setItem('phase', 'reloaded');
    invoke('plugin:test|later', { ms: 400 });
    location.reload();
  } else {
    pause(1000)
      .then(function () { return settle(invoke('plugin:test|echo', { after: 'reload' })); })
      .then(function (echo) { hostReport('late-scheme', { echo: echo }); });
  }
});
