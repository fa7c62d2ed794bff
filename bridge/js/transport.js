// Sends invoke messages to the native side: one POST request per call on the
// "ipc" scheme or, once that has failed in this document, through the message
// handler. The invoke key stays inside this closure; no page global holds it.
(function () {
  var invokeKey = __TEMPLATE_invoke_key__;
  var osName = __TEMPLATE_os_name__;
  var channelFetchCommand = __TEMPLATE_channel_fetch_command__;
  var serialize = __TEMPLATE_serializer__;

  var internals = window.__VINCA_INTERNALS__;
  // Taken at document start, so that no script of the page sees the key by
  // replacing them later.
  var fetchRequest = window.fetch.bind(window);
  var HeadersType = window.Headers;
  var sendToHandler = window.ipc.postMessage;
  var schemeFailed = false;

  function commandAddress(cmd) {
    // WebView2 serves custom schemes only under an http host name.
    if (osName === 'windows') return 'http://ipc.localhost/' + encodeURIComponent(cmd);
    return internals.convertFileSrc(cmd, 'ipc');
  }

  function plainHeaders(headers) {
    var plain = {};
    new HeadersType(headers || {}).forEach(function (value, name) {
      plain[name] = value;
    });
    return plain;
  }

  // The message path carries raw answers as lists of byte values; channel
  // data is turned back into an ArrayBuffer, so it has one type whichever
  // path carried it.
  function channelCallbacks(message) {
    var success = internals.transformCallback(function (data) {
      internals.unregisterCallback(failure);
      internals.runCallback(message.callback, Array.isArray(data) ? new Uint8Array(data).buffer : data);
    }, true);
    var failure = internals.transformCallback(function (error) {
      internals.unregisterCallback(success);
      internals.runCallback(message.error, error);
    }, true);
    return { callback: success, error: failure };
  }

  function sendByMessage(message) {
    var ids = message.cmd === channelFetchCommand ? channelCallbacks(message) : message;
    var options = {};
    if (message.options) {
      Object.keys(message.options).forEach(function (name) {
        options[name] = message.options[name];
      });
      if (message.options.headers) options.headers = plainHeaders(message.options.headers);
    }
    options.customProtocolIpcBlocked = schemeFailed;
    var serialized = serialize({
      cmd: message.cmd,
      callback: ids.callback,
      error: ids.error,
      options: options,
      payload: message.payload,
      __VINCA_INVOKE_KEY__: invokeKey
    });
    sendToHandler(serialized.data);
  }

  function readAnswer(response) {
    var contentType = (response.headers.get('Content-Type') || '').split(',')[0].trim();
    if (contentType === 'application/json') return response.json();
    if (contentType === 'text/plain') return response.text();
    return response.arrayBuffer();
  }

  // A plain object unless the call brings headers of its own: building a
  // Headers object costs more than the rest of the request.
  function requestHeaders(message, contentType) {
    var extra = message.options && message.options.headers;
    var headers = extra ? new HeadersType(extra) : null;
    var own = {
      'Content-Type': contentType,
      'Vinca-Callback': String(message.callback),
      'Vinca-Error': String(message.error),
      'Vinca-Invoke-Key': invokeKey
    };
    if (!headers) return own;
    Object.keys(own).forEach(function (name) {
      headers.set(name, own[name]);
    });
    return headers;
  }

  function schemeFailure(message, error) {
    console.warn('IPC custom protocol failed, Vinca will now use the postMessage interface instead', error);
    schemeFailed = true;
    sendByMessage(message);
  }

  function sendByScheme(message) {
    var serialized = serialize(message.payload);
    var init = { method: 'POST', body: serialized.data, headers: requestHeaders(message, serialized.contentType) };
    fetchRequest(commandAddress(message.cmd), init).then(function (response) {
      var id = response.headers.get('Vinca-Response') === 'ok' ? message.callback : message.error;
      // Only a failure to send or to read falls back; the callback runs outside this chain.
      readAnswer(response).then(function (value) {
        internals.runCallback(id, value);
      }, function (error) {
        schemeFailure(message, error);
      });
    }, function (error) {
      schemeFailure(message, error);
    });
  }

  Object.defineProperty(internals, 'postMessage', {
    value: function (message) {
      if (schemeFailed) sendByMessage(message);
      else sendByScheme(message);
    }
  });
})();
