// The floor: POST requests on a custom scheme with a JSON body and a JSON
// answer, one after the other, without the bridge. The page reports through
// its title.
addEventListener('load', function () {
  var count = Number(new URLSearchParams(location.search).get('count'));
  function roundTrips(n) {
    var chain = Promise.resolve();
    for (var i = 0; i < n; i++) {
      chain = chain.then(function () {
        return fetch('ipc://localhost/ping', { method: 'POST', body: '{}', headers: { 'Content-Type': 'application/json' } })
          .then(function (response) { return response.json(); });
      });
    }
    return chain;
  }
  // Both pages start half a second after their load event, once the first
  // paint is done, and warm up alike, so the engine has compiled the hot paths.
  setTimeout(function () {
    roundTrips(200).then(function () {
      var start = performance.now();
      return roundTrips(count).then(function () { document.title = 'done ' + (performance.now() - start); });
    }, function (error) { document.title = 'failed ' + error; });
  }, 500);
});
