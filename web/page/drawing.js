// A maze's drawing stroked on a canvas, as the page's views show it at
// any scale (the PNG files are the core's raster): the wall runs, in cells, with square caps in
// the wall colour, the arrows at the entrance and the exit, when it has
// them, filled in that colour, and over them the answer, in picture units,
// with round caps in the core's answer line (its width, and its dashes
// where it has them). The context is scaled to picture units, cell a cell
// (the core's), and lineWidth, the walls' width, is in those units.
'use strict';

/* exported strokeMaze */
function strokeMaze(context, drawing, style, lineWidth, cell, answerLine) {
  context.beginPath();
  const runs = drawing.runs;
  for (let i = 0; i < runs.length; i += 4) {
    context.moveTo(runs[i] * cell, runs[i + 1] * cell);
    context.lineTo(runs[i + 2] * cell, runs[i + 3] * cell);
  }
  context.lineWidth = lineWidth;
  context.lineCap = 'square';
  context.lineJoin = 'miter';
  context.strokeStyle = '#' + style.color;
  context.stroke();
  const marks = drawing.marks;
  if (marks.length) {
    // Two arrows of eight corners each, each closed.
    context.beginPath();
    for (let i = 0; i < marks.length; i += 2) {
      if (i % 16 === 0) context.moveTo(marks[i], marks[i + 1]);
      else context.lineTo(marks[i], marks[i + 1]);
      if (i % 16 === 14) context.closePath();
    }
    context.fillStyle = '#' + style.color;
    context.fill();
  }
  const answer = drawing.answer;
  if (answer.length >= 2) {
    context.beginPath();
    context.moveTo(answer[0], answer[1]);
    for (let i = 2; i < answer.length; i += 2) context.lineTo(answer[i], answer[i + 1]);
    context.lineCap = 'round';
    context.lineJoin = 'round';
    context.lineWidth = Math.max(answerLine.width, lineWidth);
    if (answerLine.dashed) {
      context.setLineDash([answerLine.dash, answerLine.gap]);
      context.lineCap = 'butt';
    }
    context.strokeStyle = '#' + style.answerColor;
    context.stroke();
    context.setLineDash([]);
  }
}
