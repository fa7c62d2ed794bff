Object.defineProperty(window.__VINCA_INTERNALS__.plugins, 'path', { value: __TEMPLATE_separators__ });
