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

  // A plain copy, so that the call's head carries what the options hold.
  function plainOptions(options) {
    if (!options) return null;
    var plain = {};
    Object.keys(options).forEach(function (name) {
      plain[name] = options[name];
    });
    if (options.headers) plain.headers = plainHeaders(options.headers);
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

  // A text answer is one string: "j" (JSON) or "t", the callback id, a line
  // break and the text. Raw bytes and warnings come as objects.
  window.addEventListener(answerEvent, function (event) {
    var answer = event.detail;
    if (typeof answer === 'string') {
      var end = answer.indexOf('\n');
      var text = answer.slice(end + 1);
      internals.runCallback(Number(answer.slice(1, end)), answer.charAt(0) === 'j' ? parseJson(text) : text);
    } else if (answer && answer.warning) {
      console.warn(answer.warning, answer.error);
    } else if (answer) {
      internals.runCallback(answer.id, answer.data);
    }
  });

  // A call crosses to the other world as its head (JSON: command, callback
  // ids, options), a line break and its JSON body, all one string: a string
  // crosses as it is, while an object is copied through the structured clone.
  // Raw bytes go in an object with the head.
  Object.defineProperty(internals, 'postMessage', {
    value: function (message) {
      var serialized = serialize(message.payload);
      var ids = message.cmd === channelFetchCommand ? channelCallbacks(message) : message;
      var head = toJson([String(message.cmd), ids.callback, ids.error, plainOptions(message.options)]);
      if (serialized.contentType === 'application/json') relay(head + '\n' + serialized.data);
      else relay({ head: head, body: serialized.data });
    }
  });
})();
