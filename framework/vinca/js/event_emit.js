// Run by the native side to deliver one event to the listed listeners.
(function () {
  var dispatch = window['__internal_unstable_listeners_function_id__'];
  if (dispatch) dispatch({ event: __TEMPLATE_event__, payload: __TEMPLATE_payload__ }, __TEMPLATE_listener_ids__);
})();
