  Object.freeze(Object.prototype);
