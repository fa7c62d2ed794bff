// The bridge's sender. It runs in a script world of its own, which page
// scripts cannot reach, so the invoke key and the native message handler stay
// out of their hands whatever they replace. It takes each call the page's
// transport hands over, sends it on the "ipc" scheme (the engine adds the
// document's origin) or, once the scheme has failed in this document, to the
// message handler with the document's own address, and hands the answer back.
(function () {
  var invokeKey = __TEMPLATE_invoke_key__;
  var osName = __TEMPLATE_os_name__;
  var requestEvent = __TEMPLATE_request_event__;
  var answerEvent = __TEMPLATE_answer_event__;
  var maxCallSize = __TEMPLATE_max_call_size__;

  var handler = window.ipc; // this world's own, from the engine shim
  var schemeFailed = false;

  function handBack(detail) {
    window.dispatchEvent(new CustomEvent(answerEvent, { detail: detail }));
  }

  function answer(id, data, json) {
    handBack({ id: id, data: data, json: json });
  }

  function ignore() {}

  function commandAddress(cmd) {
    // WebView2 serves custom schemes only under an http host name.
    if (osName === 'windows') return 'http://ipc.localhost/' + encodeURIComponent(cmd);
    return 'ipc://localhost/' + encodeURIComponent(cmd);
  }

  function byteList(body) {
    var bytes = ArrayBuffer.isView(body)
      ? new Uint8Array(body.buffer, body.byteOffset, body.byteLength)
      : new Uint8Array(body);
    return Array.from(bytes);
  }

  function sendByMessage(call, options) {
    options.customProtocolIpcBlocked = schemeFailed;
    var payload = null;
    if (call.contentType !== 'application/json') payload = byteList(call.body);
    else if (typeof call.body === 'string') payload = JSON.parse(call.body);
    // The key comes first: the native side checks it before reading anything else.
    var text = JSON.stringify({
      __VINCA_INVOKE_KEY__: invokeKey,
      __VINCA_DOCUMENT_URL__: document.URL,
      cmd: call.cmd,
      callback: call.callback,
      error: call.error,
      options: options,
      payload: payload
    });
    if (text.length > maxCallSize) throw new RangeError('the call is larger than ' + maxCallSize + ' bytes');
    handler.postMessage(text).then(function (reply) {
      if (typeof reply === 'string' && reply.length > 0) {
        answer(reply.charAt(0) === '1' ? call.callback : call.error, reply.slice(1), true);
      }
    }, ignore);
  }

  function schemeFailure(call, options, error) {
    // Written by the page's side, in the console the page sees.
    handBack({
      warning: 'IPC custom protocol failed, Vinca will now use the postMessage interface instead',
      error: String(error)
    });
    schemeFailed = true;
    send(call, options);
  }

  // A plain object unless the call brings headers of its own: building a
  // Headers object costs more than the rest of the request.
  function requestHeaders(call, options) {
    var own = {
      'Content-Type': call.contentType,
      'Vinca-Callback': String(call.callback),
      'Vinca-Error': String(call.error),
      'Vinca-Invoke-Key': invokeKey
    };
    var extra = options.headers;
    if (!extra || typeof extra !== 'object') return own;
    var headers = new Headers();
    Object.keys(extra).forEach(function (name) {
      headers.set(name, extra[name]);
    });
    Object.keys(own).forEach(function (name) {
      headers.set(name, own[name]);
    });
    return headers;
  }

  function sendByScheme(call, options) {
    var headers = requestHeaders(call, options);
    fetch(commandAddress(call.cmd), { method: 'POST', body: call.body, headers: headers }).then(function (response) {
      var id = response.headers.get('Vinca-Response') === 'ok' ? call.callback : call.error;
      var type = (response.headers.get('Content-Type') || '').split(',')[0].trim();
      var json = type === 'application/json';
      // Only a failure to send or to read falls back.
      (json || type === 'text/plain' ? response.text() : response.arrayBuffer()).then(function (data) {
        answer(id, data, json);
      }, function (error) {
        schemeFailure(call, options, error);
      });
    }, function (error) {
      schemeFailure(call, options, error);
    });
  }

  function send(call, options) {
    try {
      if (schemeFailed) sendByMessage(call, options);
      else sendByScheme(call, options);
    } catch (error) {
      answer(call.error, String(error), false);
    }
  }

  function readOptions(text) {
    var options = typeof text === 'string' ? JSON.parse(text) : null;
    return options && typeof options === 'object' && !Array.isArray(options) ? options : {};
  }

  window.addEventListener(requestEvent, function (event) {
    event.preventDefault(); // tells the page's side that the request arrived
    var request = event.detail;
    if (typeof request === 'string') {
      // A text the page gave window.ipc: sent as it is, and it carries no key.
      handler.postMessage(request).then(ignore, ignore);
      return;
    }
    if (!request || typeof request !== 'object') return;
    var call = {
      cmd: String(request.cmd),
      callback: request.callback >>> 0,
      error: request.error >>> 0,
      contentType: request.contentType === 'application/octet-stream' ? request.contentType : 'application/json',
      body: request.body
    };
    var options;
    try {
      options = readOptions(request.options);
    } catch (error) {
      answer(call.error, String(error), false);
      return;
    }
    send(call, options);
  });
})();
