// The message path's floor: one text to a bare WebKit message handler, whose
// native side answers by evaluating a script in the page, one after the
// other, without the bridge. The page reports through its title.
addEventListener('load', function () {
  var count = Number(new URLSearchParams(location.search).get('count'));
  var handler = window.webkit.messageHandlers.ipc;
  function roundTrip() {
    return new Promise(function (resolve) {
      window.__answer = resolve;
      handler.postMessage('{"cmd":"ping","callback":1,"error":2,"payload":{}}');
    });
  }
  function roundTrips(n) {
    var chain = Promise.resolve();
    for (var i = 0; i < n; i++) chain = chain.then(roundTrip);
    return chain;
  }
  setTimeout(function () {
    roundTrips(200).then(function () {
      var start = performance.now();
      return roundTrips(count).then(function () { document.title = 'done ' + (performance.now() - start); });
    }, function (error) { document.title = 'failed ' + error; });
  }, 500);
});
