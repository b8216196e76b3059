// The play view: a maze walked from its entrance to its exit by keys (the
// arrows, W A S D, a game pad's four directions), by a finger or the mouse
// dragged along the passages, or by an on-screen pad. The maze is the
// core's graph of it (mazegen's JSON: the cells' centres in picture units,
// the neighbours, the passages, the entrance and the exit) over its drawing,
// the whole picture scaled to fit the screen. The path walked is drawn
// behind the marker and walking back along it takes it back; the moves and
// the finish are told in a status region in the page's language.
'use strict';

/* global strokeMaze */
window.MazePlay = (() => {
  const Texts = {
    ja: {
      title: '迷路 No. {number}',
      help: '矢印キーか W A S D、または指やマウスで道をなぞって、出口まで進みましょう。',
      helpHex: '六角形の六つの辺へ Q W E D S A（左上から右回り）、左右は矢印キーでも。指やマウスで道をなぞっても進めます。',
      area: '迷路。矢印キーで動きます',
      runOn: '分かれ道まで進む',
      close: '閉じる',
      start: 'スタート。出口をめざしましょう。',
      moves: '{moves} 歩',
      solved: 'ゴール！ {moves} 歩、{minutes} 分 {seconds} 秒',
      another: '別の迷路',
      answer: '答えを見る',
      again: 'もう一度',
      up: '上', down: '下', left: '左', right: '右',
    },
    en: {
      title: 'Maze No. {number}',
      help: 'Move with the arrow keys or W A S D, or trace the path with a finger or the mouse, to the exit.',
      helpHex: 'Move across the hexagon\'s six sides by Q W E D S A (from the upper left, clockwise), left and right by the arrows too, or trace the path with a finger or the mouse, to the exit.',
      area: 'The maze. The arrow keys move.',
      runOn: 'Run on to the next junction',
      close: 'Close',
      start: 'Start. Find the way to the exit.',
      moves: '{moves} moves',
      move: '1 move',
      solved: 'Solved: {moves} moves, {minutes}:{seconds}',
      another: 'Another maze',
      answer: 'Show the answer',
      again: 'Play again',
      up: 'Up', down: 'Down', left: 'Left', right: 'Right',
    },
  };

  // The directions of the keys, in picture units (y runs down).
  const Directions = {
    ArrowUp: [0, -1], ArrowDown: [0, 1], ArrowLeft: [-1, 0], ArrowRight: [1, 0],
    w: [0, -1], s: [0, 1], a: [-1, 0], d: [1, 0],
  };
  // On hexagons with a side up-left, up-right, right, down-right, down-left
  // and left: Q W E D S A round the keyboard's block clockwise, and the
  // arrows left and right, the only ones that point at one side.
  const HexSlope = Math.sqrt(3) / 2;
  const HexDirections = {
    q: [-0.5, -HexSlope], w: [0.5, -HexSlope], e: [1, 0], d: [0.5, HexSlope], s: [-0.5, HexSlope], a: [-1, 0],
    ArrowLeft: [-1, 0], ArrowRight: [1, 0],
  };
  const PadKeys = [['up', 'ArrowUp', '▲'], ['left', 'ArrowLeft', '◀'], ['right', 'ArrowRight', '▶'], ['down', 'ArrowDown', '▼']];
  // A key's direction takes the neighbour within this angle of it.
  const MinCosine = Math.cos(Math.PI / 3);
  const StepMs = 90;        // the marker's glide from a cell to the next
  const PadRepeatMs = 180;  // a game pad's direction held

  const reducedMotion = window.matchMedia('(prefers-reduced-motion: reduce)');
  let view = null;   // the elements
  let game = null;   // the maze being played

  function format(text, values) {
    return text.replace(/\{(\w+)\}/g, (_, name) => String(values[name]));
  }

  function texts() {
    return Texts[game && game.language() === 'en' ? 'en' : 'ja'];
  }

  function element(tag, attributes = {}, children = []) {
    const e = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes)) {
      if (name === 'text') e.dataset.play = value;
      else e.setAttribute(name, value);
    }
    e.append(...children);
    return e;
  }

  // The view's elements, once: a dialog over the page with its bar, the
  // play area, the status, the finish's choices and the pad.
  function build() {
    const button = (id, text) => element('button', {type: 'button', id, text});
    const runOn = element('input', {type: 'checkbox', id: 'play-run-on'});
    const canvas = element('canvas', {id: 'play-canvas', width: '1', height: '1'});
    const pad = element('div', {id: 'play-pad'}, PadKeys.map(([name, key, arrow]) => {
      const b = element('button', {type: 'button', class: `pad-${name}`, 'data-key': key, 'data-label': name});
      b.textContent = arrow;
      return b;
    }));
    const section = element('section', {id: 'play', role: 'dialog', 'aria-modal': 'true', 'aria-labelledby': 'play-title',
                                        hidden: ''}, [
      element('div', {class: 'play-bar'}, [
        element('h2', {id: 'play-title'}),
        element('div', {class: 'check'}, [runOn, element('label', {for: 'play-run-on', text: 'runOn'})]),
        button('play-close', 'close'),
      ]),
      element('p', {id: 'play-help', class: 'hint', text: 'help'}),
      element('div', {id: 'play-area', tabindex: '0', role: 'application', 'aria-describedby': 'play-help'}, [canvas]),
      element('p', {id: 'play-status', role: 'status', 'aria-live': 'polite'}),
      element('div', {id: 'play-done', class: 'actions', hidden: ''},
              [button('play-another', 'another'), button('play-answer', 'answer'), button('play-again', 'again')]),
      pad,
    ]);
    document.body.append(section);
    view = {section, canvas, area: section.querySelector('#play-area'), status: section.querySelector('#play-status'),
            done: section.querySelector('#play-done'), runOn, pad};

    section.addEventListener('keydown', onKey);
    view.area.addEventListener('pointerdown', onPointerDown);
    view.area.addEventListener('pointermove', onPointerMove);
    view.area.addEventListener('pointerup', onPointerUp);
    view.area.addEventListener('pointercancel', onPointerUp);
    for (const b of pad.querySelectorAll('button')) b.addEventListener('click', () => move(Directions[b.dataset.key]));
    section.querySelector('#play-close').addEventListener('click', close);
    section.querySelector('#play-again').addEventListener('click', restart);
    section.querySelector('#play-answer').addEventListener('click', () => {
      game.showAnswer = true;
      draw();
    });
    section.querySelector('#play-another').addEventListener('click', () => {
      const another = game.onAnother;
      close();
      if (another) another();
    });
    // The picture follows its area: the screen turned, the finish's
    // choices shown.
    new ResizeObserver(() => {
      if (game) layout();
    }).observe(view.area);
  }

  // ---------------------------------------------------------------- the maze

  // The graph's cells with, for each, its neighbours and which of them a
  // passage joins.
  function readGraph(graph) {
    const cells = graph.cells.map(([x, y]) => ({x, y, neighbours: [], open: new Set()}));
    for (const [i, j] of graph.neighbours) {
      cells[i].neighbours.push(j);
      cells[j].neighbours.push(i);
    }
    for (const [i, j] of graph.passages) {
      cells[i].open.add(j);
      cells[j].open.add(i);
    }
    return cells;
  }

  function distance(cell, x, y) {
    return Math.hypot(cell.x - x, cell.y - y);
  }

  // ---------------------------------------------------------------- opening and closing

  // Opens the play view on a maze: {number, graph, drawing, answer (its
  // drawing with the answer), style, cellUnits, answerLine, language() ('ja'
  // or 'en'), onAnother(), opener (where the focus goes back to; by default
  // where it was)}. The view takes the keys at once.
  function open(options) {
    const opener = options.opener || document.activeElement;
    game = {...options, cells: readGraph(options.graph), opener, showAnswer: false};
    // A grid of another shape comes as the core's SVG, in the graph's units.
    if (options.drawing.svg) {
      const playing = game;
      game.pictures = {};
      for (const which of ['drawing', 'answer']) {
        const image = new Image();
        const url = URL.createObjectURL(new Blob([options[which].svg], {type: 'image/svg+xml'}));
        image.onload = image.onerror = () => {
          URL.revokeObjectURL(url);
          if (game === playing) draw();
        };
        image.src = url;
        game.pictures[which] = image;
      }
    }
    restart();
    relabel();
    view.section.hidden = false;
    document.body.classList.add('playing');
    layout();
    view.area.focus();
    startPad();
  }

  function close() {
    if (!game) return;
    const opener = game.opener;
    game = null;
    view.section.hidden = true;
    document.body.classList.remove('playing');
    if (opener && opener.isConnected) opener.focus();
  }

  // The same maze from its entrance, the clock and the moves from zero.
  function restart() {
    game.trail = [game.graph.entrance];
    game.moves = 0;
    game.started = 0;
    game.finished = false;
    game.showAnswer = false;
    game.glide = null;
    view.done.hidden = true;
    view.section.classList.remove('finished');
    tell(texts().start);
    draw();
    if (!view.section.hidden) view.area.focus();
  }

  // The view's words in the page's language, again after a switch.
  function relabel() {
    if (!game) return;
    const t = texts();
    for (const e of view.section.querySelectorAll('[data-play]')) e.textContent = t[e.dataset.play];
    view.section.querySelector('#play-help').textContent = game.graph.shape === 'hex' ? t.helpHex : t.help;
    view.section.querySelector('#play-title').textContent = format(t.title, {number: game.number});
    view.area.setAttribute('aria-label', t.area);
    for (const b of view.pad.querySelectorAll('button')) b.setAttribute('aria-label', t[b.dataset.label]);
    if (game.finished) tell(solvedText());
    else if (game.moves) tell(movesText());
    else tell(t.start);
  }

  // ---------------------------------------------------------------- moving

  function here() {
    return game.trail[game.trail.length - 1];
  }

  // One step to a neighbour through a passage: back along the trail takes
  // its last step back, anywhere else adds one.
  function step(to) {
    const from = here();
    if (game.trail.length >= 2 && game.trail[game.trail.length - 2] === to) game.trail.pop();
    else game.trail.push(to);
    game.moves++;
    if (!game.started) game.started = performance.now();
    game.glide = reducedMotion.matches ? null : {from, start: performance.now()};
    if (to === game.graph.exit) finish();
  }

  // A move by a key's direction: into the neighbour that lies that way, if
  // a passage leads there; a wall, or no cell, does not move and is not
  // counted. With the setting, it runs on along the corridor to the next
  // junction, dead end or the exit.
  function move(direction) {
    if (!game || game.finished) return;
    const cell = game.cells[here()];
    let best = -1;
    let bestCosine = MinCosine;
    for (const n of cell.neighbours) {
      const dx = game.cells[n].x - cell.x;
      const dy = game.cells[n].y - cell.y;
      const cosine = (dx * direction[0] + dy * direction[1]) / Math.hypot(dx, dy);
      if (cosine > bestCosine) {
        bestCosine = cosine;
        best = n;
      }
    }
    if (best < 0 || !cell.open.has(best)) return;
    let from = here();
    step(best);
    if (view.runOn.checked) {
      for (;;) {
        const at = game.cells[here()];
        if (game.finished || at.open.size !== 2) break;
        const next = [...at.open].find((n) => n !== from);
        from = here();
        step(next);
      }
    }
    afterMoves();
  }

  function afterMoves() {
    if (!game.finished) tell(movesText());
    draw();
  }

  function onKey(event) {
    if (event.key === 'Escape') {
      event.preventDefault();
      close();
      return;
    }
    const key = event.key.length === 1 ? event.key.toLowerCase() : event.key;
    const direction = (game && game.graph.shape === 'hex' ? HexDirections : Directions)[key];
    if (!direction || event.altKey || event.ctrlKey || event.metaKey) return;
    event.preventDefault();
    move(direction);
  }

  // A drag follows the passages: when the pointer comes into another cell
  // (the one whose centre is nearest, among those a few cells from the
  // marker), the marker walks there along the passages if a short way
  // leads there, so a quick drag round a corner takes every cell on the
  // way; across a wall it stays. The pointer's way between two events is
  // followed a third of a cell at a time, as the finger went. A drag starts
  // on or near the marker.
  const SeenCells = 3;   // how far from the marker the pointer's cell is looked for
  const WalkCells = 4;   // the longest way the marker walks to it at once
  let dragging = null;
  let dragAt = null;  // the pointer's last point, in picture units

  function picturePoint(event) {
    const r = view.canvas.getBoundingClientRect();
    return [(event.clientX - r.left) / game.scale, (event.clientY - r.top) / game.scale];
  }

  function onPointerDown(event) {
    if (!game || game.finished) return;
    const [x, y] = picturePoint(event);
    const reach = Math.max(1.5 * game.cellUnits, 24 / game.scale);
    if (distance(game.cells[here()], x, y) > reach) return;
    dragging = event.pointerId;
    dragAt = [x, y];
    view.area.setPointerCapture(event.pointerId);
    view.area.focus();
    event.preventDefault();
  }

  function onPointerMove(event) {
    if (!game || dragging !== event.pointerId || game.finished) return;
    const [x, y] = picturePoint(event);
    const [x0, y0] = dragAt;
    dragAt = [x, y];
    const parts = Math.max(1, Math.ceil(Math.hypot(x - x0, y - y0) / (game.cellUnits / 3)));
    let moved = false;
    for (let part = 1; part <= parts && !game.finished; part++) {
      const px = x0 + (x - x0) * part / parts;
      const py = y0 + (y - y0) * part / parts;
      const way = wayTo(pointerCell(px, py));
      for (const cell of way) if (!game.finished) step(cell);
      if (way.length) moved = true;
    }
    if (moved) afterMoves();
  }

  // Breadth first from the marker over the cells' links (neighbours or
  // passages) up to depth steps: each cell reached with the one it was
  // reached from.
  function around(links, depth) {
    const from = new Map([[here(), -1]]);
    let ring = [here()];
    for (let d = 0; d < depth && ring.length; d++) {
      const next = [];
      for (const c of ring) {
        for (const n of links(game.cells[c])) {
          if (from.has(n)) continue;
          from.set(n, c);
          next.push(n);
        }
      }
      ring = next;
    }
    return from;
  }

  // The cell the point is in: the nearest centre near the marker.
  function pointerCell(x, y) {
    let best = here();
    let bestDistance = distance(game.cells[best], x, y);
    for (const c of around((cell) => cell.neighbours, SeenCells).keys()) {
      const d = distance(game.cells[c], x, y);
      if (d < bestDistance) {
        bestDistance = d;
        best = c;
      }
    }
    return best;
  }

  // The cells from the marker to the target along passages, the target
  // last; none when no short way leads there.
  function wayTo(target) {
    if (target === here() || game.finished) return [];
    const from = around((cell) => cell.open, WalkCells);
    if (!from.has(target)) return [];
    const way = [];
    for (let c = target; c !== here(); c = from.get(c)) way.unshift(c);
    return way;
  }

  function onPointerUp(event) {
    if (dragging === event.pointerId) dragging = null;
  }

  // A game pad's four directions, where the browser offers the Gamepad
  // API: its d-pad (the standard mapping's buttons 12 to 15) or its first
  // stick, a move when pressed and again while held.
  let padFrame = 0;
  function startPad() {
    if (!navigator.getGamepads || padFrame) return;
    let held = null;
    let heldSince = 0;
    const poll = (now) => {
      padFrame = game ? requestAnimationFrame(poll) : 0;
      if (!game) return;
      const pad = [...navigator.getGamepads()].find((p) => p && p.connected);
      if (!pad) return;
      const pressed = (i) => pad.buttons[i] && pad.buttons[i].pressed;
      const [ax = 0, ay = 0] = pad.axes;
      const key = pressed(12) || ay < -0.5 ? 'ArrowUp' : pressed(13) || ay > 0.5 ? 'ArrowDown'
        : pressed(14) || ax < -0.5 ? 'ArrowLeft' : pressed(15) || ax > 0.5 ? 'ArrowRight' : null;
      if (key !== held || (key && now - heldSince >= PadRepeatMs)) {
        if (key) move(Directions[key]);
        held = key;
        heldSince = now;
      }
    };
    padFrame = requestAnimationFrame(poll);
  }

  // ---------------------------------------------------------------- telling

  function movesText() {
    const t = texts();
    return game.moves === 1 && t.move ? t.move : format(t.moves, {moves: game.moves});
  }

  function solvedText() {
    const seconds = Math.round(game.time / 1000);
    return format(texts().solved, {moves: game.moves, minutes: Math.floor(seconds / 60),
                                   seconds: String(seconds % 60).padStart(2, '0')});
  }

  function tell(text) {
    view.status.textContent = text;
  }

  function finish() {
    game.finished = true;
    game.time = performance.now() - game.started;
    dragging = null;
    tell(solvedText());
    view.done.hidden = false;
    view.section.classList.add('finished');
  }

  // ---------------------------------------------------------------- drawing

  // The canvas as large as the area lets the whole picture be, its units
  // scaled alike both ways.
  function layout() {
    const [width, height] = game.graph.picture;
    const room = view.area.getBoundingClientRect();
    game.scale = Math.max(0.01, Math.min(room.width / width, room.height / height));
    view.canvas.style.width = `${Math.floor(width * game.scale)}px`;
    view.canvas.style.height = `${Math.floor(height * game.scale)}px`;
    const ratio = window.devicePixelRatio || 1;
    view.canvas.width = Math.max(1, Math.floor(width * game.scale * ratio));
    view.canvas.height = Math.max(1, Math.floor(height * game.scale * ratio));
    draw();
  }

  // The maze, the answer when asked, the path walked and the marker; the
  // marker glides to its cell unless motion is to be reduced.
  function draw() {
    if (!game || !game.scale) return;
    const context = view.canvas.getContext('2d');
    const scale = view.canvas.width / game.graph.picture[0];
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.fillStyle = '#ffffff';
    context.fillRect(0, 0, view.canvas.width, view.canvas.height);
    context.setTransform(scale, 0, 0, scale, 0, 0);
    const style = game.style;
    if (game.pictures) {
      const picture = game.pictures[game.showAnswer ? 'answer' : 'drawing'];
      if (picture.complete && picture.naturalWidth)
        context.drawImage(picture, 0, 0, game.graph.picture[0], game.graph.picture[1]);
    } else {
      strokeMaze(context, game.showAnswer ? game.answer : game.drawing, style, Math.max(style.wallWidth, 1 / scale),
                 game.cellUnits, game.answerLine);
    }

    const unit = game.cellUnits;
    const point = (i) => [game.cells[i].x, game.cells[i].y];
    let glide = 1;
    if (game.glide) glide = Math.min(1, (performance.now() - game.glide.start) / StepMs);
    const [hx, hy] = point(here());
    let [mx, my] = [hx, hy];
    if (glide < 1) {
      const [fx, fy] = point(game.glide.from);
      mx = fx + (hx - fx) * glide;
      my = fy + (hy - fy) * glide;
    }
    // The path walked, from the entrance to the marker.
    context.beginPath();
    context.moveTo(...point(game.trail[0]));
    for (let k = 1; k < game.trail.length - 1; k++) context.lineTo(...point(game.trail[k]));
    context.lineTo(mx, my);
    context.lineCap = 'round';
    context.lineJoin = 'round';
    context.lineWidth = unit * 0.28;
    context.strokeStyle = 'rgba(31, 95, 191, 0.55)';
    context.stroke();
    // The marker: a disc with a ring that shows on any wall colour.
    context.beginPath();
    context.arc(mx, my, unit * 0.32, 0, 2 * Math.PI);
    context.fillStyle = game.finished ? '#2e9d3f' : '#f08c00';
    context.fill();
    context.lineWidth = Math.max(unit * 0.06, 1 / scale);
    context.strokeStyle = '#1d1d1f';
    context.stroke();
    if (glide >= 1) game.glide = null;
    else if (!game.frame) {
      game.frame = requestAnimationFrame(() => {
        if (!game) return;
        game.frame = 0;
        draw();
      });
    }
  }

  // The view is there, hidden, from the start: the page's script loads last.
  build();
  return {open, close, relabel, isOpen: () => game !== null};
})();
