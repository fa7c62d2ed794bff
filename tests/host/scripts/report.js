// Sends what a host page observes to the stand-in site's server. The test
// puts REPORT_URL ahead of this file.
function hostReport(kind, details) {
  return fetch(REPORT_URL, { method: 'POST', mode: 'no-cors', body: JSON.stringify(Object.assign({ kind: kind }, details)) });
}

function settle(promise) {
  return promise.then(
    function (value) { return { ok: true, value: value === undefined ? '(undefined)' : value }; },
    function (error) { return { ok: false, value: String(error) }; });
}

function pause(ms) {
  return new Promise(function (resolve) { setTimeout(resolve, ms); });
}
