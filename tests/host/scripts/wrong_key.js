// Requests on the ipc scheme that did not come from the bridge's sender.
addEventListener('load', function () {
  function post(headers) {
    return fetch('ipc://localhost/plugin%3Atest%7Cecho', { method: 'POST', body: '{}', headers: headers }).then(
      function (response) { return 'answered ' + response.status; },
      function (error) { return 'failed: ' + error; });
  }
  var calls = [
    post({ 'Content-Type': 'application/json', 'Vinca-Callback': '1', 'Vinca-Error': '2',
      'Vinca-Invoke-Key': '00000000000000000000' }),
    post({ 'Content-Type': 'application/json', 'Vinca-Error': '2', 'Vinca-Invoke-Key': 'x' }),
    post({ 'Vinca-Invoke-Key': '' })
  ];
  Promise.all(calls).then(function (results) { hostReport('wrong-key', { results: results }); });
});
