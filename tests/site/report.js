// Sends what a stand-in page observes to the fixture server.
function standInReport(kind, details) {
  var body = JSON.stringify(Object.assign({ kind: kind, page: location.pathname }, details || {}));
  return fetch('/report', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: body, keepalive: true });
}
