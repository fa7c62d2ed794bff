// Makes every top-level page of the main window behave like a native program.
// Runs at document start, after the bridge and the style delivery script and
// before any script of the page. The build replaces the site address below.
(function () {
  if (window.__LMA_LOCKED) return;
  window.__LMA_LOCKED = true;

  var SITE = '@LUMORA_SITE_URL@';
  var HELP_DOMAIN = 'help.lumora.cn';
  var PAYMENT_LABEL = '支付宝支付';
  var PAYMENT_FIRST = PAYMENT_LABEL.charAt(0);
  var RETRY_DELAYS = [100, 400, 900, 1600, 2600];
  var lmRaf = false;

  function isWebAddress(text) {
    return /^https?:/i.test(text);
  }

  // Taken before the page's scripts run, so the page cannot replace it.
  var parseUrl = window.URL;
  var SITE_ORIGIN = new parseUrl(SITE).origin;

  // Whole origins are compared: a prefix test would take
  // "https://<site host>.example.net" or "https://<site host>@example.net"
  // for the site and let the window leave it.
  function isSiteAddress(address) {
    try {
      return new parseUrl(address).origin === SITE_ORIGIN;
    } catch (error) {
      return false;
    }
  }

  function ignoreRejection(result) {
    // The permission check refuses the site's calls; an unhandled rejection
    // would reach the site's own error reporting for every foreign link. The
    // call has been made by now, so nothing here may change the outcome.
    try {
      if (result && typeof result.catch === 'function') result.catch(function () {});
    } catch (error) {}
  }

  function openInBrowser(address) {
    try {
      var bridge = window.__VINCA__;
      if (bridge && bridge.opener && typeof bridge.opener.openUrl === 'function') {
        ignoreRejection(bridge.opener.openUrl(address));
        return true;
      }
      if (bridge && bridge.core && typeof bridge.core.invoke === 'function') {
        ignoreRejection(bridge.core.invoke('plugin:opener|open_url', { url: address }));
        return true;
      }
    } catch (error) {}
    return false;
  }

  function noop() {}

  // The site opens its payment cashier with window.open and treats null as a
  // blocked pop-up; a stub window lets it carry on and poll for the order.
  window.open = function (url) {
    try {
      var address = url === null || url === undefined ? '' : String(url);
      if (isWebAddress(address) && openInBrowser(address)) {
        return { closed: false, focus: noop, blur: noop, close: noop, postMessage: noop };
      }
    } catch (error) {}
    return null;
  };

  // The engine answers confirm() with false without asking; the click on the
  // site's exit, delete or disable button is the confirmation.
  window.confirm = function () {
    return true;
  };

  function preventDefault(event) {
    event.preventDefault();
  }

  function isCommand(event) {
    return event.ctrlKey || event.metaKey;
  }

  window.addEventListener('contextmenu', preventDefault, true);
  window.addEventListener('dragstart', preventDefault, true);
  window.addEventListener('wheel', function (event) {
    if (isCommand(event)) event.preventDefault();
  }, { capture: true, passive: false });
  window.addEventListener('keydown', function (event) {
    var key = event.key ? String(event.key).toLowerCase() : '';
    var zoom = isCommand(event) && (key === '+' || key === '-' || key === '=' || key === '0');
    var devtools = event.key === 'F12' ||
      (isCommand(event) && event.shiftKey && (key === 'i' || key === 'j' || key === 'c'));
    if (zoom || devtools) event.preventDefault();
  }, true);
  document.addEventListener('gesturestart', preventDefault, true);
  document.addEventListener('gesturechange', preventDefault, true);
  document.addEventListener('gestureend', preventDefault, true);

  // The nearest link at or above the click, looking through open shadow trees.
  function clickedLink(event) {
    var path = typeof event.composedPath === 'function' ? event.composedPath() : [];
    for (var i = 0; i < path.length; i++) {
      if (path[i] && path[i].nodeType === 1 && path[i].localName === 'a') return path[i];
    }
    var target = event.target;
    return target && typeof target.closest === 'function' ? target.closest('a') : null;
  }

  // Foreign links never navigate the window; they go to the system browser.
  document.addEventListener('click', function (event) {
    var link = clickedLink(event);
    if (!link) return;
    var href = typeof link.href === 'string' ? link.href : '';
    if (isWebAddress(href) && !isSiteAddress(href)) {
      event.preventDefault();
      openInBrowser(href);
    }
  }, true);

  // The style element this script added, if any.
  var lockStyle = null;

  // The stylesheet as delivered, before any script of the page could change it.
  var DELIVERED_CSS = window.__LMA_CSS;

  // In the sheet the engine applies, the stylesheet's pseudo-element
  // selectors are left out. They change nothing it shows (the properties are
  // inherited by ::before and ::after, and generated content is never
  // selectable), yet they make it resolve the style of both pseudo-elements
  // of every element: a tenth more start-up on a page of 5,000 elements. The
  // element's text stays as delivered.
  function dropPseudoElementSelectors(sheet) {
    for (var i = 0; i < sheet.cssRules.length; i++) {
      var rule = sheet.cssRules[i];
      if (typeof rule.selectorText !== 'string') continue;
      var selectors = rule.selectorText.split(',');
      var kept = selectors.filter(function (selector) {
        return !/::?(before|after)$/i.test(selector.trim());
      });
      if (kept.length > 0 && kept.length < selectors.length) rule.selectorText = kept.join(',');
    }
  }

  // The page may have replaced the stylesheet with any value; one that cannot
  // become text must not keep the hide passes from starting.
  function injectCss() {
    try {
      var css = window.__LMA_CSS;
      if (!css || document.getElementById('lm-lock-css')) return;
      var parent = document.head || document.documentElement;
      if (!parent) return;
      var style = document.createElement('style');
      style.id = 'lm-lock-css';
      style.textContent = String(css);
      parent.appendChild(style);
      lockStyle = style;
      if (css === DELIVERED_CSS && style.sheet) dropPseudoElementSelectors(style.sheet);
    } catch (error) {}
  }

  // Runs task with the lock's stylesheet switched off and switches it on
  // again before returning. Only a script can be inside: no input is handled
  // while it runs, so the user never meets the page without the stylesheet.
  function withoutLockStyle(task) {
    var sheet = lockStyle && lockStyle.sheet;
    if (!sheet || sheet.disabled) return task();
    sheet.disabled = true;
    try {
      return task();
    } finally {
      sheet.disabled = false;
    }
  }

  // Code editors that draw their own text find the clicked character with
  // caretRangeFromPoint, which finds none in text the stylesheet makes
  // unselectable. For such a call the element at the point is made
  // selectable by an inline style, and only for the length of the call: no
  // input is handled meanwhile, so no hand can select it. Switching the whole
  // stylesheet off instead costs a restyle of the page on every mouse move.
  var caretRangeFromPoint = Document.prototype.caretRangeFromPoint;
  if (typeof caretRangeFromPoint === 'function') {
    Document.prototype.caretRangeFromPoint = function (x, y) {
      var range = caretRangeFromPoint.apply(this, arguments);
      if (range || !lockStyle || !lockStyle.sheet) return range;
      var element = this.elementFromPoint(x, y);
      if (!element || !element.style) return range;
      var inline = element.getAttribute('style');
      element.style.setProperty('-webkit-user-select', 'text', 'important');
      try {
        return caretRangeFromPoint.apply(this, arguments);
      } finally {
        if (inline === null) element.removeAttribute('style');
        else element.setAttribute('style', inline);
      }
    };
  }

  // Whether the text field that has the keyboard may have text selected. The
  // document's selection does not always show a field's selection, and some
  // kinds of input do not tell.
  function fieldMayHaveSelection() {
    var element = document.activeElement;
    while (element && element.shadowRoot && element.shadowRoot.activeElement) {
      element = element.shadowRoot.activeElement;
    }
    if (!element || (element.localName !== 'input' && element.localName !== 'textarea')) return false;
    var start = element.selectionStart;
    return start === null || start === undefined || start !== element.selectionEnd;
  }

  // A copy of nothing is cancelled: the engine would empty the clipboard. A
  // hand cannot select text under the stylesheet, so a selection whose text
  // the engine leaves out was made by a script (a copy button) and is copied
  // as it reads without the stylesheet. Anything else is the engine's to copy.
  window.addEventListener('copy', function (event) {
    try {
      var selection = window.getSelection();
      if (fieldMayHaveSelection() || (selection && String(selection))) return;
      if (!selection || selection.isCollapsed) {
        event.preventDefault();
        return;
      }
      var text = withoutLockStyle(function () { return String(selection); });
      if (!text || !event.clipboardData) return;
      event.clipboardData.setData('text/plain', text);
      event.preventDefault();
    } catch (error) {}
  }, true);

  function hide(element) {
    if (element.style.display !== 'none') element.style.display = 'none';
  }

  function isHelpLink(item) {
    if (item.localName !== 'a') return false;
    var href = item.getAttribute('href') || '';
    return href.indexOf(HELP_DOMAIN + '/h5') !== -1 || href.indexOf(HELP_DOMAIN + '/help') !== -1;
  }

  // Hides what has no use inside the shell: the payment button, however its
  // label is spaced, and the sidebar links to the help site. One walk of the
  // document finds both: the pass runs in every frame in which the page
  // changed. Text without the label's first character cannot hold the
  // label, so most elements are passed over without building a copy of
  // their text.
  function hideShellItems() {
    try {
      var items = document.querySelectorAll('button, a, [role="button"]');
      for (var i = 0; i < items.length; i++) {
        var text = items[i].textContent || '';
        var payment = text.indexOf(PAYMENT_FIRST) !== -1 && text.replace(/\s/g, '').indexOf(PAYMENT_LABEL) !== -1;
        if (payment || isHelpLink(items[i])) hide(items[i]);
      }
    } catch (error) {}
  }

  // At most one pass per animation frame, however many changes arrive.
  function scheduleShellHides() {
    if (lmRaf) return;
    lmRaf = true;
    var run = function () {
      lmRaf = false;
      hideShellItems();
    };
    if (typeof window.requestAnimationFrame === 'function') window.requestAnimationFrame(run);
    else setTimeout(run, 0);
  }

  // The site renders its interface late: the observer catches insertions,
  // the timers catch labels changed in place.
  function startShellHides() {
    hideShellItems();
    if (typeof MutationObserver === 'function' && document.documentElement) {
      new MutationObserver(scheduleShellHides).observe(document.documentElement, { childList: true, subtree: true });
    }
    for (var i = 0; i < RETRY_DELAYS.length; i++) setTimeout(hideShellItems, RETRY_DELAYS[i]);
  }

  function onReady() {
    injectCss();
    startShellHides();
  }

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', onReady);
  else onReady();
})();
