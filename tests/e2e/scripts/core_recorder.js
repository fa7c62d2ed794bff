// Stands in for the bridge global object: core.invoke keeps each call with the
// JSON body it would send in window.__coreCalls, answers each command with a
// text of its own, and refuses ftp addresses as the opener's scope does.
window.__coreCalls = [];
window.__VINCA__ = {
  core: {
    invoke: function (cmd, args) {
      window.__coreCalls.push([cmd, JSON.stringify(args)]);
      if (args.url && args.url.startsWith('ftp:')) return Promise.reject('Not allowed to open url ' + args.url);
      return Promise.resolve('answer to ' + cmd.split('|')[1]);
    }
  }
};
