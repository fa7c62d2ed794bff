// Run by the native side for a message too large for a script: the page
// fetches it through the bridge and hands it to its channel, which puts the
// messages back in order.
(function () {
  var internals = window.__VINCA_INTERNALS__;
  internals
    .invoke(__TEMPLATE_fetch_command__, null, { headers: { 'Vinca-Channel-Id': __TEMPLATE_data_id__ } })
    .then(function (message) {
      internals.runCallback(__TEMPLATE_channel_id__, { index: __TEMPLATE_index__, message: message });
    });
})();
