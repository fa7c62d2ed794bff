// event: listen to and emit events between pages and the native side.
const { invoke, transformCallback } = ns.core;

const VincaEvent = Object.freeze({
  WINDOW_RESIZED: 'vinca://resize',
  WINDOW_MOVED: 'vinca://move',
  WINDOW_CLOSE_REQUESTED: 'vinca://close-requested',
  WINDOW_DESTROYED: 'vinca://destroyed',
  WINDOW_FOCUS: 'vinca://focus',
  WINDOW_BLUR: 'vinca://blur',
  WINDOW_SCALE_FACTOR_CHANGED: 'vinca://scale-change',
  WINDOW_THEME_CHANGED: 'vinca://theme-changed',
  WINDOW_CREATED: 'vinca://window-created',
  SUSPENDED: 'vinca://suspended',
  RESUMED: 'vinca://resumed',
  WEBVIEW_CREATED: 'vinca://webview-created',
  DRAG_ENTER: 'vinca://drag-enter',
  DRAG_OVER: 'vinca://drag-over',
  DRAG_DROP: 'vinca://drag-drop',
  DRAG_LEAVE: 'vinca://drag-leave'
});

// A label alone means that label, whatever kind of target carries it.
function eventTarget(target) {
  if (target === undefined) return { kind: 'Any' };
  if (typeof target === 'string') return { kind: 'AnyLabel', label: target };
  return target;
}

async function unlisten(event, eventId) {
  window.__VINCA_EVENT_PLUGIN_INTERNALS__.unregisterListener(event, eventId);
  await invoke('plugin:event|unlisten', { event, eventId });
}

// Resolves with the function that removes the listener.
async function listen(event, handler, options = {}) {
  const eventId = await invoke('plugin:event|listen', {
    event,
    target: eventTarget(options.target),
    handler: transformCallback(handler)
  });
  return () => unlisten(event, eventId);
}

async function once(event, handler, options = {}) {
  return listen(
    event,
    (eventData) => {
      unlisten(event, eventData.id).catch(() => {});
      handler(eventData);
    },
    options
  );
}

async function emit(event, payload) {
  await invoke('plugin:event|emit', { event, payload });
}

async function emitTo(target, event, payload) {
  await invoke('plugin:event|emit_to', { target: eventTarget(target), event, payload });
}

return { VincaEvent, emit, emitTo, listen, once };
