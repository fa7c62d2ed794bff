(function () {
  // Calls and answers pass between the page's script world and the bridge's
  // private one as events on the window both share. One event object serves
  // every crossing of a kind, since a new event per crossing made every round
  // trip measurably slower. An event still being dispatched (a call made from
  // a listener) cannot be set again, so such a crossing gets one of its own.
  // All that is used is taken now, before any page script runs.
  var EventType = window.CustomEvent;
  var dispatch = window.dispatchEvent.bind(window);
  var callOn = Function.prototype.call;
  var phaseOf = callOn.bind(Object.getOwnPropertyDescriptor(Event.prototype, 'eventPhase').get);
  var initialize = callOn.bind(EventType.prototype.initCustomEvent);
  var idle = Event.NONE;

  // A sender for events of one type: it dispatches a detail and returns false
  // when a listener canceled it.
  return function worldEvent(type, cancelable) {
    var event = null;
    return function send(detail) {
      if (event !== null && phaseOf(event) === idle) initialize(event, type, false, cancelable, detail);
      else event = new EventType(type, { detail: detail, cancelable: cancelable });
      return dispatch(event);
    };
  };
})()
