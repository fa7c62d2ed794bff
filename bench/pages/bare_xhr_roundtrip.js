// The second floor: the same POST requests and JSON answers as the first, by
// XMLHttpRequest, the way the bridge's sender sends them, one object used
// again for every request. The page reports through its title.
addEventListener('load', function () {
  var count = Number(new URLSearchParams(location.search).get('count'));
  var request = new XMLHttpRequest();
  var decoder = new TextDecoder();
  function roundTrip() {
    return new Promise(function (resolve) {
      request.onload = function () { resolve(JSON.parse(decoder.decode(request.response))); };
      request.open('POST', 'ipc://localhost/ping');
      request.responseType = 'arraybuffer';
      request.setRequestHeader('Content-Type', 'application/json');
      request.send('{}');
    });
  }
  function roundTrips(n) {
    var chain = Promise.resolve();
    for (var i = 0; i < n; i++) chain = chain.then(roundTrip);
    return chain;
  }
  // As the first floor: half a second after the load event, and the same warm-up.
  setTimeout(function () {
    roundTrips(200).then(function () {
      var start = performance.now();
      return roundTrips(count).then(function () { document.title = 'done ' + (performance.now() - start); });
    }, function (error) { document.title = 'failed ' + error; });
  }, 500);
});
