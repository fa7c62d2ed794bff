// Run by the native side when a listener is removed.
(function () {
  var listeners = window['__internal_unstable_listeners_object_id__'];
  var forEvent = listeners && listeners[__TEMPLATE_event__];
  if (forEvent) delete forEvent[__TEMPLATE_listener_id__];
})();
