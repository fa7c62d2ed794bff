// A stand-in for the bridge's page object, for tests only. It records every
// call the page lock makes and refuses it the way the permission check
// refuses the site's calls: with a rejected promise.
var standInBridge = (function () {
  var calls = [];
  var unhandled = [];
  var refusal = 'Command plugin:opener|open_url not allowed by ACL';

  function refused() {
    return Promise.reject(refusal);
  }

  // Not a promise, and touching its "catch" throws.
  function oddAnswer() {
    return Object.defineProperty({}, 'catch', { get: function () { throw new Error('odd answer'); } });
  }

  function record(via, answer) {
    return function () {
      calls.push({ via: via, args: Array.prototype.slice.call(arguments) });
      return (answer || refused)();
    };
  }

  var kinds = {
    // Both members: the opener's own page function is preferred.
    opener: function () {
      return { opener: { openUrl: record('openUrl') }, core: { invoke: record('invoke') } };
    },
    // No opener page function: the lock falls back to the generic invoke.
    core: function () {
      return { opener: {}, core: { invoke: record('invoke') } };
    },
    'odd-answer': function () {
      return { opener: { openUrl: record('openUrl', oddAnswer) } };
    },
    throwing: function () {
      return { opener: { openUrl: function () { throw new Error('the bridge broke'); } } };
    },
    empty: function () {
      return {};
    }
  };

  addEventListener('unhandledrejection', function (event) {
    unhandled.push(String(event.reason));
  });

  return {
    calls: calls,
    unhandled: unhandled,
    // Installs the bridge of this kind, or none at all for "none".
    use: function (kind) {
      if (kind === 'none') delete window.__VINCA__;
      else window.__VINCA__ = kinds[kind]();
    },
    // The calls made while fn ran.
    callsDuring: function (fn) {
      var first = calls.length;
      fn();
      return calls.slice(first);
    }
  };
})();
standInBridge.use('opener');
