// Sequential invoke round trips of one admitted command (the address's
// "command") from a local page; the time goes back through the bridge itself.
addEventListener('load', function () {
  var invoke = window.__VINCA__.core.invoke;
  var params = new URLSearchParams(location.search);
  var count = Number(params.get('count'));
  var command = params.get('command');
  function roundTrips(n) {
    var chain = Promise.resolve();
    for (var i = 0; i < n; i++) {
      chain = chain.then(function () { return invoke(command, { label: 'main' }); });
    }
    return chain;
  }
  // As in the bare pages (bare_runner.js): half a second after the load
  // event, and the same warm-up.
  setTimeout(function () {
    roundTrips(200).then(function () {
      var start = performance.now();
      return roundTrips(count).then(function () { return invoke('plugin:bench|done', { ms: performance.now() - start }); });
    }).catch(function (error) { invoke('plugin:bench|done', { error: String(error) }); });
  }, 500);
});
