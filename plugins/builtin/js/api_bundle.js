// The bridge's page API, window.__VINCA__: one frozen namespace per file of
// js/api/, built in order, each seeing those before it. The opener's own
// script adds "opener" afterwards, so the object itself stays open.
window.__VINCA_IIFE__ = (function () {
  'use strict';
  const ns = {};
  const internal = {};
  __TEMPLATE_namespaces__
  return ns;
})();
window.__VINCA__ = window.__VINCA_IIFE__;
