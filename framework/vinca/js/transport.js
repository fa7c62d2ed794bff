// The page's half of the transport: hands each invoke message to the bridge's
// private script world, which sends it, and runs the callback its answer
// names. The invoke key never enters the page's world.
(function () {
  var channelFetchCommand = __TEMPLATE_channel_fetch_command__;
  var answerEvent = __TEMPLATE_answer_event__;
  var serialize = __TEMPLATE_serializer__;
  var relay = __TEMPLATE_relay__;

  var internals = window.__VINCA_INTERNALS__;
  var parseJson = JSON.parse;
  var toJson = JSON.stringify;
  var HeadersType = window.Headers;

  function plainHeaders(headers) {
    var plain = {};
    new HeadersType(headers).forEach(function (value, name) {
      plain[name] = value;
    });
    return plain;
  }

  // As JSON text, so that whatever the options hold crosses to the other world.
  function optionsText(options) {
    if (!options) return undefined;
    var plain = {};
    Object.keys(options).forEach(function (name) {
      plain[name] = options[name];
    });
    if (options.headers) plain.headers = plainHeaders(options.headers);
    return toJson(plain);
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

  window.addEventListener(answerEvent, function (event) {
    var answer = event.detail;
    if (!answer) return;
    if (answer.warning) console.warn(answer.warning, answer.error);
    else internals.runCallback(answer.id, answer.json ? parseJson(answer.data) : answer.data);
  });

  Object.defineProperty(internals, 'postMessage', {
    value: function (message) {
      var serialized = serialize(message.payload);
      var ids = message.cmd === channelFetchCommand ? channelCallbacks(message) : message;
      relay({
        cmd: String(message.cmd),
        callback: ids.callback,
        error: ids.error,
        contentType: serialized.contentType,
        body: serialized.data,
        options: optionsText(message.options)
      });
    }
  });
})();
