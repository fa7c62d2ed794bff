// Runs before each bare page's own script: runBareRoundTrips(roundTrip) makes
// the page's round trips one after the other, without the bridge, and reports
// the time of the measured ones through the title. Every page, the bridge's
// too, starts half a second after its load event, once the first paint is
// done, and warms up alike, so the engine has compiled the hot paths.
function runBareRoundTrips(roundTrip) {
  addEventListener('load', function () {
    var count = Number(new URLSearchParams(location.search).get('count'));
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
}
