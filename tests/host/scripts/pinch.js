// What the page sees while the host pinches on the touchpad: the visual
// viewport's scale (the engine's pinch zoom) and the zoom level as the page
// feels it (its width in CSS pixels and its device pixel ratio).
addEventListener('load', function () {
  var first = { innerWidth: innerWidth, devicePixelRatio: devicePixelRatio };
  var largestScale = visualViewport.scale;
  visualViewport.addEventListener('resize', function () {
    largestScale = Math.max(largestScale, visualViewport.scale);
  });
  setTimeout(function () {
    hostReport('pinch', {
      largestScale: largestScale,
      scale: visualViewport.scale,
      unchanged: innerWidth === first.innerWidth && devicePixelRatio === first.devicePixelRatio
    });
  }, 2000);
});
