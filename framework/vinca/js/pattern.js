  // How page scripts reach the native side; deep-frozen, so no page script
  // can change it.
  (function () {
    function deepFreeze(value) {
      Object.getOwnPropertyNames(value).forEach(function (name) {
        var member = value[name];
        if (member !== null && typeof member === 'object') deepFreeze(member);
      });
      return Object.freeze(value);
    }
    Object.defineProperty(window.__VINCA_INTERNALS__, '__VINCA_PATTERN__', {
      value: deepFreeze(__TEMPLATE_pattern__)
    });
  })();
