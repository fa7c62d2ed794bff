(function () {
  var toIpcKey = '__VINCA_TO_IPC_KEY__';

  function bytesOf(value) {
    return Array.prototype.slice.call(value instanceof ArrayBuffer ? new Uint8Array(value) : value);
  }

  function replacer(key, value) {
    if (value instanceof Map) {
      var entries = {};
      value.forEach(function (entryValue, entryKey) {
        entries[entryKey] = entryValue;
      });
      return entries;
    }
    if (value instanceof Uint8Array || value instanceof ArrayBuffer) return bytesOf(value);
    if (value !== null && typeof value === 'object' && typeof value[toIpcKey] === 'function') return value[toIpcKey]();
    return value;
  }

  function isByteValue(value) {
    return typeof value === 'number' && value >= 0 && value <= 255 && Math.floor(value) === value;
  }

  // Raw bytes travel as they are; everything else as JSON text. A plain array
  // is a list of byte values only when every element is one.
  return function serialize(payload) {
    if (payload instanceof ArrayBuffer || ArrayBuffer.isView(payload)) {
      return { contentType: 'application/octet-stream', data: payload };
    }
    if (Array.isArray(payload) && payload.every(isByteValue)) {
      return { contentType: 'application/octet-stream', data: new Uint8Array(payload) };
    }
    return { contentType: 'application/json', data: JSON.stringify(payload, replacer) };
  };
})()
