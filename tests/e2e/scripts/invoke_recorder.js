// Stands in for the bridge's invoke: keeps each call, as the native side would
// receive it, in window.__openerCalls, and refuses it as the permission check
// refuses the site's calls.
window.__openerCalls = [];
window.__VINCA_INTERNALS__ = {
  invoke: function (cmd, args) {
    window.__openerCalls.push({ cmd: cmd, args: JSON.parse(JSON.stringify(args)) });
    return Promise.reject('Command ' + cmd + ' not allowed by ACL');
  }
};
