(function () {
  // Hands one request to the bridge's private script world over the window
  // both worlds share. That world cancels every request it takes; one left
  // uncancelled came before its scripts ran (both run at document start, in
  // an order the engine does not fix) and goes again once they have.
  var sendRequest = __TEMPLATE_world_event__(__TEMPLATE_request_event__, true);
  var waiting = [];

  function deliver(detail) {
    return !sendRequest(detail);
  }

  function deliverWaiting() {
    var requests = waiting;
    waiting = [];
    requests.forEach(function (detail) {
      if (!deliver(detail)) console.warn('vinca: the bridge is not available in this document');
    });
  }

  return function relay(detail) {
    if (deliver(detail)) return;
    if (waiting.push(detail) === 1) setTimeout(deliverWaiting, 0);
  };
})()
