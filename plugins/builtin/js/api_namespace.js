Object.defineProperty(ns, __TEMPLATE_name__, {
  enumerable: true,
  value: Object.freeze(
    (function (ns, internal) {
      __TEMPLATE_body__
    })(ns, internal)
  )
});
