// mocks: stand-ins for the native side, for testing page code without it.
// They change what this API does in this document only; the bridge itself
// and its permission check are untouched.

// Every call through the API goes to handler(cmd, args, options) instead.
function mockIPC(handler) {
  internal.mockInvoke = async (cmd, args, options) => handler(cmd, args, options);
}

// The page believes it is in window `current`, beside the other labels.
function mockWindows(current, ...additionalWindows) {
  internal.mockMetadata = Object.freeze({
    currentWindow: { label: current },
    currentWebview: { windowLabel: current, label: current },
    windows: [current, ...additionalWindows]
  });
}

// File addresses as the named system would write them.
function mockConvertFileSrc(osName) {
  internal.mockConvertFileSrc = (filePath, protocol) => {
    const path = encodeURIComponent(filePath);
    return osName === 'windows' || osName === 'android'
      ? 'http://' + protocol + '.localhost/' + path
      : protocol + '://localhost/' + path;
  };
}

function clearMocks() {
  internal.mockInvoke = null;
  internal.mockMetadata = null;
  internal.mockConvertFileSrc = null;
}

return { clearMocks, mockConvertFileSrc, mockIPC, mockWindows };
