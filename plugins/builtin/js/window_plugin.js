// Drag regions: a press on an element marked with data-vinca-drag-region
// moves the window, a double click toggles its maximised state.
var osName = __TEMPLATE_os_name__;
var clickableTags = ['A', 'BUTTON', 'INPUT', 'SELECT', 'TEXTAREA', 'LABEL', 'SUMMARY'];
var clickableRoles = ['button', 'link', 'menuitem', 'tab', 'checkbox', 'radio', 'switch', 'option'];
var doubleClickAt = null;

function isClickable(element) {
  if (clickableTags.indexOf(element.tagName) !== -1) return true;
  var editable = element.getAttribute('contenteditable');
  if (editable !== null && editable !== 'false') return true;
  var tabindex = element.getAttribute('tabindex');
  if (tabindex !== null && tabindex !== '-1') return true;
  return clickableRoles.indexOf(element.getAttribute('role')) !== -1;
}

function inDragRegion(event) {
  var path = event.composedPath();
  for (var i = 0; i < path.length; i++) {
    var element = path[i];
    if (!(element instanceof HTMLElement)) continue;
    var value = element.getAttribute('data-vinca-drag-region');
    if (value === null) {
      if (isClickable(element)) return false;
    } else if (value === 'false') {
      return false;
    } else if (value === 'deep') {
      return true;
    } else if (value === '' || value === 'true') {
      return element === event.target;
    }
  }
  return false;
}

function send(cmd) {
  // Refusals are not the page's concern: the window simply does not move.
  window.__VINCA_INTERNALS__.invoke(cmd).catch(function () {});
}

document.addEventListener('mousedown', function (event) {
  if (event.button !== 0 || (event.detail !== 1 && event.detail !== 2) || !inDragRegion(event)) return;
  if (event.detail === 2) {
    // macOS toggles on the release of the second click, other systems on its press.
    if (osName === 'macos') doubleClickAt = { x: event.clientX, y: event.clientY };
    else send('plugin:window|internal_toggle_maximize');
    return;
  }
  event.preventDefault();
  event.stopImmediatePropagation();
  send('plugin:window|start_dragging');
});

document.addEventListener('mouseup', function (event) {
  var pressedAt = doubleClickAt;
  doubleClickAt = null;
  if (event.button !== 0 || event.detail !== 2 || !pressedAt) return;
  if (pressedAt.x === event.clientX && pressedAt.y === event.clientY && inDragRegion(event)) {
    send('plugin:window|internal_toggle_maximize');
  }
});
