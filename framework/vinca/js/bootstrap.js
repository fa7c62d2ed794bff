// Marks the page as running in the framework and creates the internals object
// that the following scripts add their members to.
(function () {
  Object.defineProperty(window, 'isVinca', { value: true });
  if (!window.__VINCA_INTERNALS__) {
    Object.defineProperty(window, '__VINCA_INTERNALS__', { value: { plugins: {} } });
  }
})();
