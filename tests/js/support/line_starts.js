'use strict';
// Line starts of a text under the line terminators a source map's lines are counted by: LF,
// CR LF, CR alone, U+2028 and U+2029. Offsets are UTF-16 indexes, as the map's columns are.
function lineStarts(text) {
  const starts = [0];
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (c === '\r' && text[i + 1] === '\n') i++;
    if (c === '\n' || c === '\r' || c === '\u2028' || c === '\u2029') starts.push(i + 1);
  }
  return starts;
}

module.exports = { lineStarts };
