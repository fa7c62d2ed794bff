// Requests on the ipc scheme that did not come from the bridge's transport.
addEventListener('load', function () {
  function post(headers) {
    return fetch('ipc://localhost/plugin%3Atest%7Cecho', { method: 'POST', body: '{}', headers: headers });
  }
  var wrongKey = post({ 'Content-Type': 'application/json', 'Vinca-Callback': '1', 'Vinca-Error': '2',
    'Vinca-Invoke-Key': '00000000000000000000' }).then(function () { return 'answered'; });
  var noCallback = post({ 'Content-Type': 'application/json', 'Vinca-Error': '2', 'Vinca-Invoke-Key': 'x' })
    .then(function (response) {
      return response.text().then(function (text) {
        return { status: response.status, text: text, outcome: response.headers.get('Vinca-Response') };
      });
    });
  Promise.all([Promise.race([wrongKey, pause(1500).then(function () { return 'pending'; })]), noCallback])
    .then(function (results) { hostReport('wrong-key', { wrongKey: results[0], noCallback: results[1] }); });
});
