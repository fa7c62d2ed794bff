// Bridge calls one after another from a local page of the test host, for the
// soak benchmark: reports after the first 1,000 calls and at the end, then
// waits SETTLE_MS so the benchmark can measure memory while nothing runs.
// SOAK_CALLS and REPORT_URL are put ahead of this file.
addEventListener('load', function () {
  var invoke = window.__VINCA__.core.invoke;
  var failures = 0;
  function call(done) {
    if (done === SOAK_CALLS)
      return hostReport('soak-end', { calls: done, failures: failures });
    var next = invoke('plugin:test|echo', { n: done }).catch(function () { failures += 1; });
    next.then(function () {
      if (done + 1 === 1000)
        hostReport('soak-warm', { calls: 1000, failures: failures }).then(function () { setTimeout(function () { call(done + 1); }, 2000); });
      else
        call(done + 1);
    });
  }
  call(0);
});
