// The opener's page API over a recording stand-in of its commands.
addEventListener('load', function () {
  var opener = window.__VINCA__.opener;
  var core = window.__VINCA__.core;
  settle(opener.openUrl('https://127.0.0.2:9/one'))
    .then(function (openUrl) {
      return settle(core.invoke('plugin:opener|open_url')).then(function (bare) {
        return settle(opener.revealItemInDir('/tmp/one')).then(function (reveal) {
          return settle(opener.openPath('/tmp/two', 'editor')).then(function (openPath) {
            hostReport('opener', { openUrl: openUrl, bare: bare, reveal: reveal, openPath: openPath });
          });
        });
      });
    });
});
