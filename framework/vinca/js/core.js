  // File addresses, the callback registry and invoke.
  (function () {
    var internals = window.__VINCA_INTERNALS__;
    var callbacks = new Map();
    // Ids come from the cryptographic random source, drawn in batches: a
    // call registers two callbacks, and one draw per call would cost more
    // than the rest of the registration.
    var randomIds = new Uint32Array(64);
    var nextId = randomIds.length;
    var getRandomValues = crypto.getRandomValues.bind(crypto);

    function randomId() {
      if (nextId === randomIds.length) {
        getRandomValues(randomIds);
        nextId = 0;
      }
      return randomIds[nextId++];
    }

    function define(name, value) {
      Object.defineProperty(internals, name, { value: value });
    }

    define('convertFileSrc', function (filePath, protocol) {
      return (protocol === undefined ? 'asset' : protocol) + '://localhost/' + encodeURIComponent(filePath);
    });

    define('transformCallback', function (callback, once) {
      var id = randomId();
      callbacks.set(id, function (data) {
        if (once) callbacks.delete(id);
        return callback && callback(data);
      });
      return id;
    });

    define('unregisterCallback', function (id) {
      callbacks.delete(id);
    });

    define('runCallback', function (id, data) {
      var callback = callbacks.get(id);
      // A page reloaded while a call was pending gets its answer here.
      if (callback) callback(data);
      else console.warn('vinca: no callback with id ' + id + ' (the page was reloaded while a call was pending)');
    });

    define('callbacks', callbacks);

    define('invoke', function (cmd, args, options) {
      return new Promise(function (resolve, reject) {
        var success = internals.transformCallback(function (data) {
          resolve(data);
          internals.unregisterCallback(failure);
        }, true);
        var failure = internals.transformCallback(function (error) {
          reject(error);
          internals.unregisterCallback(success);
        }, true);
        internals.ipc({
          cmd: cmd,
          callback: success,
          error: failure,
          payload: args === undefined ? {} : args,
          options: options
        });
      });
    });
  })();
