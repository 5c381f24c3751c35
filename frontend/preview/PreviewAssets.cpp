#include "preview/PreviewAssets.h"

namespace TelmFrontEnd {

const char* const kPreviewStyle = R"css(
body { margin: 0; font: 13px/1.4 system-ui, "DejaVu Sans", sans-serif; color: #222; background: #fff; }
header { padding: 10px 16px 0; background: #f7f7f7; border-bottom: 1px solid #c8c8c8; }
h1 { margin: 0 0 4px; font-size: 17px; }
h2 { margin: 10px 0 4px; font-size: 14px; }
p { margin: 4px 0; }
.summary, .legend { color: #444; }
.legend span { display: inline-block; margin-right: 6px; padding: 0 6px; border: 1px solid #bfbfbf; }
#reports ol, #notes ul { margin: 2px 0 6px; padding-left: 22px; }
#reports li, #notes li { margin: 2px 0; }
.where { font-family: "DejaVu Sans Mono", monospace; }
.none { color: #2e6b30; }
nav#sheets ol { list-style: none; margin: 8px 0 0; padding: 0; display: flex; flex-wrap: wrap; gap: 2px; }
nav#sheets a { display: block; padding: 3px 9px; border: 1px solid #bbb; border-bottom: none;
  border-radius: 4px 4px 0 0; background: #e9e9e9; color: #222; text-decoration: none; }
nav#sheets a[aria-current] { background: #fff; font-weight: bold; }
nav#sheets .count { color: #666; font-size: 11px; }
section.sheet { padding: 8px 16px 24px; }
html.js section.sheet:not(.shown) { display: none; }
section.sheet h2 .object { color: #666; font-weight: normal; }
table.grid { border-collapse: collapse; font-size: 12px; }
table.grid th { position: sticky; background: #ececec; color: #555; font-weight: normal;
  border: 1px solid #d0d0d0; padding: 0 4px; min-width: 2.5em; }
table.grid thead th { top: 0; z-index: 2; }
table.grid tbody th { left: 0; z-index: 1; text-align: right; }
table.grid th.corner { left: 0; z-index: 3; }
table.grid td { border: 1px solid #e6e6e6; padding: 0 4px; height: 1.4em; min-width: 3em;
  max-width: 36em; overflow: hidden; text-overflow: ellipsis; white-space: pre; }
table.grid td.n { text-align: right; }
table.grid td.gap, table.grid tr.gap td { background: repeating-linear-gradient(135deg, #f4f4f4 0 4px, #fff 4px 8px); }
table.grid td[title] { cursor: help; }
table.grid td.marked { outline: 2px solid #c00000; outline-offset: -2px; }
)css";

const char* const kPreviewScript = R"js(
(function () {
  'use strict';
  var root = document.documentElement;
  root.classList.add('js');
  var sections = Array.prototype.slice.call(document.querySelectorAll('section.sheet'));
  var tabs = Array.prototype.slice.call(document.querySelectorAll('nav#sheets a'));

  function escaped(text) {
    return String(text).replace(/[&<>"']/g, function (c) { return '&#' + c.charCodeAt(0) + ';'; });
  }
  function letters(column) {
    var text = '';
    for (var n = column + 1; n > 0; n = Math.floor((n - 1) / 26)) {
      text = String.fromCharCode(65 + (n - 1) % 26) + text;
    }
    return text;
  }
  function gapTitle(what, first, last) {
    return what + ' ' + first + ' to ' + last + ' are empty';
  }
  // cell: [row, column, class, text, value or null, moniker, tip or -1, marks]
  function cellHtml(number, cell, sheet) {
    var reference = letters(cell[1]) + (cell[0] + 1);
    var html = '<td class="' + sheet.classes[cell[2]] + '"';
    if (cell[7] !== '') {
      html += ' id="s' + number + '-' + reference + '"';
    }
    html += ' data-ref="' + reference + '"';
    if (cell[4] !== null) {
      html += ' data-v="' + escaped(cell[4]) + '"';
    }
    var title = cell[5] !== '' ? cell[5] + '\n' + sheet.tips[cell[6]] : '';
    if (cell[7] !== '') {
      title += (title === '' ? '' : '\n') + cell[7];
    }
    if (title !== '') {
      html += ' title="' + escaped(title) + '"';
    }
    return html + '>' + escaped(cell[3]) + '</td>';
  }
  // The grid of a sheet kept as JSON, as the page holds it for smaller sheets.
  function draw(section) {
    var data = section.querySelector('script.cells');
    if (!data || section.hasAttribute('data-drawn')) {
      return;
    }
    var sheet = JSON.parse(data.textContent);
    var number = section.id.slice('sheet-'.length);
    var cells = new Map();
    sheet.cells.forEach(function (cell) { cells.set(cell[0] * 16384 + cell[1], cell); });
    var html = ['<table class="grid"><thead><tr><th class="corner"></th>'];
    sheet.cols.forEach(function (column) {
      html.push(typeof column === 'number' ? '<th>' + letters(column) + '</th>' :
        '<th class="gap" title="' + gapTitle('columns', letters(column[0]), letters(column[1])) +
        '">\u22ef</th>');
    });
    html.push('</tr></thead><tbody>');
    sheet.rows.forEach(function (row) {
      if (typeof row !== 'number') {
        html.push('<tr class="gap"><th title="' + gapTitle('rows', row[0] + 1, row[1] + 1) +
                  '">\u22ef</th><td colspan="' + sheet.cols.length + '"></td></tr>');
        return;
      }
      html.push('<tr><th>' + (row + 1) + '</th>');
      sheet.cols.forEach(function (column) {
        if (typeof column !== 'number') {
          html.push('<td class="gap"></td>');
          return;
        }
        var cell = cells.get(row * 16384 + column);
        html.push(cell ? cellHtml(number, cell, sheet) : '<td></td>');
      });
      html.push('</tr>');
    });
    html.push('</tbody></table>');
    section.querySelector('.grid-place').innerHTML = html.join('');
    section.setAttribute('data-drawn', '');
  }
  function show(number, cellId) {
    var chosen = null;
    sections.forEach(function (section) {
      if (section.id === 'sheet-' + number) {
        chosen = section;
      }
    });
    chosen = chosen || sections[0] || null;
    sections.forEach(function (section) { section.classList.toggle('shown', section === chosen); });
    tabs.forEach(function (tab) {
      if (chosen && tab.getAttribute('href') === '#' + chosen.id) {
        tab.setAttribute('aria-current', 'page');
      } else {
        tab.removeAttribute('aria-current');
      }
    });
    if (chosen) {
      draw(chosen);
    }
    var cell = cellId ? document.getElementById(cellId) : null;
    if (cell) {
      cell.scrollIntoView({block: 'center', inline: 'center'});
    }
  }
  function showFromAddress() {
    var found = /^#(?:sheet-(\d+)|s(\d+)-([A-Z]+[0-9]+))$/.exec(location.hash);
    if (!found) {
      return false;
    }
    show(found[1] || found[2], found[2] ? 's' + found[2] + '-' + found[3] : null);
    return true;
  }
  function shownSheet() {
    var section = document.querySelector('section.sheet.shown');
    return section ? section.id.slice('sheet-'.length) : '';
  }

  // Reloaded for a newer page, the address holds the sheet and the place it showed
  // (#sheet-3@0,120, which names no element, so the browser jumps nowhere first): the page
  // goes back there, and the address names the sheet alone again.
  if ('scrollRestoration' in history) {
    history.scrollRestoration = 'manual';
  }
  var left = /^#sheet-(\d+)@(\d+),(\d+)$/.exec(location.hash);
  if (left) {
    show(left[1], null);
    history.replaceState(null, '', '#sheet-' + left[1]);
    var place = function () { window.scrollTo(Number(left[2]), Number(left[3])); };
    place();
    window.addEventListener('load', place);  // again, once the window has its size
  } else if (!showFromAddress()) {
    show('', null);
  }
  window.addEventListener('hashchange', showFromAddress);

  // Under telm-workbook watch: reload once the stamp file says a newer page is written.
  // The stamp file's name is the run's own, never guessed from the page's: a file that someone
  // else put beside the page under a name they could foresee is never loaded.
  var stamp = root.getAttribute('data-stamp');
  var stampFile = root.getAttribute('data-stamp-file');
  if (stamp === null || stampFile === null || !/\.stamp-[0-9a-f]{32}\.js$/.test(stampFile)) {
    return;
  }
  var own = Number(stamp);
  function look() {
    var script = document.createElement('script');
    script.src = encodeURIComponent(stampFile) + '?' + Date.now();  // beside the page, whatever its name
    script.onload = script.onerror = function () {
      script.remove();
      if (typeof window.telmStamp === 'number' && window.telmStamp > own) {
        history.replaceState(null, '', '#sheet-' + shownSheet() + '@' +
                             Math.round(window.scrollX) + ',' + Math.round(window.scrollY));
        location.reload();
      } else {
        setTimeout(look, 1000);
      }
    };
    document.head.appendChild(script);
  }
  setTimeout(look, 1000);
})();
)js";

}  // namespace TelmFrontEnd
