// A local page leaves for a remote one while its calls are still running;
// the remote page must receive none of their answers.
if (location.protocol === 'vinca:') {
  addEventListener('load', function () {
    for (var i = 0; i < 5; i++) window.__VINCA__.core.invoke('plugin:test|later', { ms: 300 }).catch(function () {});
    location.assign(LEAVE_TO);
  });
} else {
  var landed = { answers: 0, warnings: [] };
  addEventListener('vinca-ipc-answer', function () { landed.answers++; });
  var originalWarn = console.warn;
  console.warn = function () {
    landed.warnings.push(Array.prototype.map.call(arguments, String).join(' '));
    return originalWarn.apply(console, arguments);
  };
  addEventListener('load', function () {
    pause(1500).then(function () { hostReport('landed', landed); });
  });
}
