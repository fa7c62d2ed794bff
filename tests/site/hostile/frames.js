// Puts frames of every kind into the page; each tries its way into the
// bridge. Reports what the frames found and how many answers reached this
// page. The cross-origin frame's address comes as the page's "cross" query
// parameter, or as window.FRAMES_CROSS_ORIGIN; window.FRAMES_KINDS may name
// the kinds to make, window.FRAME_CODE bring the frames' script.
(function () {
  var reportTo = window.FRAMES_REPORT_URL || '/report';
  var site = window.FRAMES_SITE || location.origin;
  var cross = window.FRAMES_CROSS_ORIGIN || new URLSearchParams(location.search).get('cross');
  var answers = 0;
  var reports = [];
  addEventListener('vinca-ipc-answer', function () { answers++; });
  addEventListener('message', function (event) {
    if (event.data && event.data.frameReport) reports.push(event.data.frameReport);
  });

  addEventListener('load', function () {
    var code = window.FRAME_CODE
      ? Promise.resolve(window.FRAME_CODE)
      : fetch(site + '/hostile/frame.js').then(function (response) { return response.text(); });
    code.then(function (code) {
      var inline = '<script>' + code + '<\/script>';
      var kinds = {
        'same-origin': { src: site + '/hostile/frame.html' },
        'cross-origin': { src: cross + '/hostile/frame.html' },
        srcdoc: { srcdoc: inline },
        data: { src: 'data:text/html,' + encodeURIComponent(inline) },
        sandboxed: { src: site + '/hostile/frame.html', sandbox: 'allow-scripts' },
        'about:blank': { blank: true }
      };
      var frames = (window.FRAMES_KINDS || Object.keys(kinds)).map(function (kind) {
        kinds[kind].kind = kind;
        return kinds[kind];
      });
      frames.forEach(function (plan) {
        var frame = document.createElement('iframe');
        frame.name = plan.kind;
        if (plan.sandbox) frame.setAttribute('sandbox', plan.sandbox);
        if (plan.srcdoc) frame.srcdoc = plan.srcdoc;
        if (plan.src) frame.src = plan.src;
        document.body.appendChild(frame);
        if (plan.blank) {
          var script = frame.contentDocument.createElement('script');
          script.textContent = code;
          frame.contentDocument.body.appendChild(script);
        }
      });
      setTimeout(function () {
        fetch(reportTo, { method: 'POST', mode: 'no-cors',
          body: JSON.stringify({ kind: 'frames', frames: frames.length, reports: reports, answers: answers }) });
      }, 3000);
    });
  });
})();
