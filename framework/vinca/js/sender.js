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
  var handBack = __TEMPLATE_world_event__(__TEMPLATE_answer_event__, false);
  var maxCallSize = __TEMPLATE_max_call_size__;

  var handler = window.ipc; // this world's own, from the engine shim
  var schemeFailed = false;

  // Text goes back as one string ("j" for JSON or "t", the id, a line break,
  // the text), which crosses to the page's world as it is; raw bytes in an
  // object, which is copied.
  function answer(id, data, json) {
    handBack(typeof data === 'string' ? (json ? 'j' : 't') + id + '\n' + data : { id: id, data: data });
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
    // The key, the document's address and the head, a line each: the native
    // side checks the key before reading anything else. The body is the rest;
    // the native side reads it as it reads the scheme's. A call with a JSON
    // body goes on as the page's side joined it, head and body; the native
    // side checks the head as it checks anything a page sends.
    var callText = call.text !== undefined
      ? call.text
      : JSON.stringify([call.cmd, call.callback, call.error, options]) + '\n' + JSON.stringify(byteList(call.body));
    var text = invokeKey + '\n' + document.URL + '\n' + callText;
    if (text.length > maxCallSize) throw new RangeError('the call is larger than ' + maxCallSize + ' bytes');
    // The answer comes as the reply's error message, the cheaper way across:
    // "1" (success) or "0", then the JSON text. Anything else, such as the
    // engine's own failure when the document goes away, answers nothing.
    handler.postMessage(text).then(ignore, function (failure) {
      var reply = String(failure && failure.message);
      var outcome = reply.charAt(0);
      if (outcome === '1' || outcome === '0') answer(outcome === '1' ? call.callback : call.error, reply.slice(1), true);
    });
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

  var ownHeaders = ['Content-Type', 'Vinca-Callback', 'Vinca-Error', 'Vinca-Invoke-Key'];

  // The page's headers go first, without those of the bridge's names (in any
  // case): a header set twice would be joined to the other, not replaced.
  function setHeaders(request, call, options) {
    var extra = options.headers;
    if (extra && typeof extra === 'object') {
      var headers = new Headers();
      Object.keys(extra).forEach(function (name) {
        headers.set(name, extra[name]);
      });
      ownHeaders.forEach(function (name) {
        headers.delete(name);
      });
      headers.forEach(function (value, name) {
        request.setRequestHeader(name, value);
      });
    }
    request.setRequestHeader('Content-Type', call.contentType);
    request.setRequestHeader('Vinca-Callback', String(call.callback));
    request.setRequestHeader('Vinca-Error', String(call.error));
    request.setRequestHeader('Vinca-Invoke-Key', invokeKey);
  }

  // Calls go by XMLHttpRequest, which in this engine makes a round trip on
  // the scheme about a tenth faster than fetch. Each request object gets its
  // handlers once and, when idle, serves the next call, unless it carried a
  // large body or answer, which it would keep.
  var idleRequests = [];
  var maxIdleRequests = 8;
  var maxKeptSize = 65536;
  var decoder = new TextDecoder();

  function sizeOf(data) {
    if (typeof data === 'string') return data.length;
    return data instanceof ArrayBuffer || ArrayBuffer.isView(data) ? data.byteLength : 0;
  }

  // A function that sends one call at a time on its own request object.
  function newRequest() {
    var request = new XMLHttpRequest();
    var call = null;
    var options = null;
    request.responseType = 'arraybuffer';
    // Only a failure to send or to read falls back.
    request.onerror = request.onabort = function () {
      schemeFailure(call, options, new TypeError('the request on the ipc scheme failed'));
    };
    request.onload = function () {
      var id = request.getResponseHeader('Vinca-Response') === 'ok' ? call.callback : call.error;
      var type = (request.getResponseHeader('Content-Type') || '').split(',')[0].trim();
      var json = type === 'application/json';
      var data = request.response || new ArrayBuffer(0);
      answer(id, json || type === 'text/plain' ? decoder.decode(data) : data, json);
      // Only now: a call made while the answer is handed over must not take it.
      var small = sizeOf(data) <= maxKeptSize && sizeOf(call.body) <= maxKeptSize;
      if (small && idleRequests.length < maxIdleRequests) idleRequests.push(sendOne);
    };
    function sendOne(nextCall, nextOptions) {
      var address = commandAddress(nextCall.cmd);
      call = nextCall;
      options = nextOptions;
      request.open('POST', address);
      setHeaders(request, call, options);
      request.send(call.body);
    }
    return sendOne;
  }

  function sendByScheme(call, options) {
    (idleRequests.pop() || newRequest())(call, options);
  }

  function send(call, options) {
    try {
      if (schemeFailed) sendByMessage(call, options);
      else sendByScheme(call, options);
    } catch (error) {
      answer(call.error, String(error), false);
    }
  }

  // The call's head is JSON: [command, callback id, error id, options].
  function readCall(headText, contentType, body, text) {
    var head = JSON.parse(headText);
    if (!Array.isArray(head)) return null;
    var options = head[3];
    return {
      call: {
        cmd: String(head[0]),
        callback: head[1] >>> 0,
        error: head[2] >>> 0,
        contentType: contentType,
        body: body,
        text: text
      },
      options: options && typeof options === 'object' && !Array.isArray(options) ? options : {}
    };
  }

  // A string is a call with a JSON body after its head's line; an object is
  // a call with raw bytes, or a text the page gave window.ipc.
  function readRequest(request) {
    if (typeof request === 'string') {
      var end = request.indexOf('\n');
      if (end < 0) return null;
      return readCall(request.slice(0, end), 'application/json', request.slice(end + 1), request);
    }
    if (!request || typeof request !== 'object') return null;
    if (typeof request.message === 'string') return { message: request.message };
    if (typeof request.head !== 'string') return null;
    return readCall(request.head, 'application/octet-stream', request.body);
  }

  window.addEventListener(requestEvent, function (event) {
    event.preventDefault(); // tells the page's side that the request arrived
    var request;
    try {
      request = readRequest(event.detail);
    } catch (error) {
      return; // a head that is not JSON names no callback to answer
    }
    if (!request) return;
    // A text the page gave window.ipc: sent as it is, and it carries no key.
    if (request.message !== undefined) handler.postMessage(request.message).then(ignore, ignore);
    else send(request.call, request.options);
  });
})();
