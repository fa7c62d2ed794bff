// Which presses the drag-region script takes for itself: it stops the event
// before any listener the page adds later.
addEventListener('load', function () {
  document.body.innerHTML =
    '<div id="bar" data-vinca-drag-region><span id="title">title</span><button id="button">b</button></div>' +
    '<div id="deep" data-vinca-drag-region="deep"><span id="deep-child">child</span>' +
    '<a id="deep-link" href="#">link</a></div>' +
    '<div id="off" data-vinca-drag-region="false"><span id="off-child">x</span></div>' +
    '<div data-vinca-drag-region="deep"><div id="role" role="button">r</div><div id="editable" contenteditable>e</div>' +
    '<div id="tabbable" tabindex="0">t</div><div id="untabbable" tabindex="-1">u</div></div>' +
    '<div id="plain">plain</div>';
  var reached = null;
  document.addEventListener('mousedown', function (event) { reached = event.target.id; });
  function taken(id, detail, button) {
    reached = null;
    var event = new MouseEvent('mousedown', { bubbles: true, cancelable: true, composed: true,
      button: button || 0, detail: detail || 1 });
    document.getElementById(id).dispatchEvent(event);
    return reached === null && event.defaultPrevented;
  }
  var ids = ['bar', 'title', 'button', 'deep', 'deep-child', 'deep-link', 'off', 'off-child', 'role', 'editable',
    'tabbable', 'untabbable', 'plain'];
  var results = {};
  ids.forEach(function (id) { results[id] = taken(id); });
  hostReport('drag-regions', {
    results: results,
    rightButton: taken('bar', 1, 2),
    doubleClick: taken('bar', 2)
  });
});
