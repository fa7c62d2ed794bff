// The floor: POST requests on a custom scheme with a JSON body and a JSON
// answer, by fetch.
runBareRoundTrips(function () {
  return fetch('ipc://localhost/ping', { method: 'POST', body: '{}', headers: { 'Content-Type': 'application/json' } })
    .then(function (response) { return response.json(); });
});
