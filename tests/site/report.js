// Sends what a stand-in page observes to the fixture server.
function standInReport(kind, details) {
  var body = JSON.stringify(Object.assign({ kind: kind, page: location.pathname }, details || {}));
  return fetch('/report', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: body, keepalive: true });
}

// Goes on to the next page of a tour. A tour is the query parameter "next":
// the addresses still to visit, each URI-encoded, joined by ",". The rest of
// the tour travels along to the next page. Returns false at the end.
function standInNext() {
  var tour = new URLSearchParams(location.search).get('next');
  if (!tour) return false;
  var stops = tour.split(',');
  var target = new URL(decodeURIComponent(stops[0]), location.href);
  if (stops.length > 1) target.searchParams.set('next', stops.slice(1).join(','));
  location.assign(target.href);
  return true;
}
