// Run by the native side when a page registers an event listener.
(function () {
  var key = '__internal_unstable_listeners_object_id__';
  var listeners = window[key] || (window[key] = Object.create(null));
  var forEvent = listeners[__TEMPLATE_event__] || (listeners[__TEMPLATE_event__] = Object.create(null));
  forEvent[__TEMPLATE_listener_id__] = { handlerId: __TEMPLATE_handler_id__ };
})();
