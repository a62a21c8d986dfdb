// Measures the results page as laid out in the window, once it has loaded,
// and appends the figures as <pre id="misure">NAME VALUE ; ...</pre>:
//   page      how far the document is wider than the window
//   standings how far the standings' table is wider than its box
//   chart     how far the chart is wider than its box, and how far its
//             right edge lies past its section's
//   sticky    whether the head-to-head scrolls sideways (1 or 0), and how
//             far its first name moved when scrolled to its right end
addEventListener('load', () => {
  const box = (selector) => document.querySelector(selector);
  const wider = (el) => (el ? el.scrollWidth - el.clientWidth : -1);
  let sticky = 'none';
  const pairs = box('#confronti .largo');
  if (pairs) {
    const name = pairs.querySelector('tbody th');
    const before = name.getBoundingClientRect().left;
    pairs.scrollLeft = pairs.scrollWidth;
    sticky = (pairs.scrollLeft > 0 ? 1 : 0) + ' ' + Math.round(name.getBoundingClientRect().left - before);
  }
  const chart = box('#grafico svg');
  const past = Math.round(chart.getBoundingClientRect().right - box('#grafico').getBoundingClientRect().right);
  const out = document.createElement('pre');
  out.id = 'misure';
  out.textContent = ['page ' + (document.documentElement.scrollWidth - innerWidth),
    'standings ' + wider(box('#classifica .largo')),
    'chart ' + wider(box('#grafico .largo')) + ' ' + past,
    'sticky ' + sticky].join(' ; ');
  document.body.appendChild(out);
});
