// The bridge's core, one function run at once: its parts are inserted in the
// order prototype freezing (when configured), pattern, ipc, core, events.
(function () {
__TEMPLATE_freeze_prototype__
__TEMPLATE_pattern__
__TEMPLATE_ipc__
__TEMPLATE_core__
__TEMPLATE_event__
})();
