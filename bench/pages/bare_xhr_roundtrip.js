// The second floor: the same requests and answers by XMLHttpRequest, the way
// the bridge's sender sends them, one object used again for every request.
(function () {
  var request = new XMLHttpRequest();
  var decoder = new TextDecoder();
  request.responseType = 'arraybuffer';
  runBareRoundTrips(function () {
    return new Promise(function (resolve) {
      request.onload = function () { resolve(JSON.parse(decoder.decode(request.response))); };
      request.open('POST', 'ipc://localhost/ping');
      request.setRequestHeader('Content-Type', 'application/json');
      request.send('{}');
    });
  });
})();
