// A title bar the width of the page, for real double clicks from the test.
addEventListener('load', function () {
  document.body.style.margin = '0';
  document.body.innerHTML = '<div id="bar" data-vinca-drag-region style="height: 60px; background: #345"></div>';
  hostReport('drag-bar', { height: innerHeight });
});
