  // Every invoke message passes here; with the "brownfield" pattern page
  // scripts talk to the transport directly.
  (function () {
    var internals = window.__VINCA_INTERNALS__;
    var pattern = internals.__VINCA_PATTERN__.pattern;
    Object.defineProperty(internals, 'ipc', {
      value: Object.freeze(function (message) {
        if (pattern === 'brownfield') internals.postMessage(message);
      })
    });
  })();
