// The page's worker: runs the core's creation run, turns the drawings of
// PNG files into images, zips several files into one, and reports progress.
// The page ends a run that is cancelled by ending the worker.
'use strict';

/* global MazeMakerModule, RunArchive, strokeMaze */
if (typeof MazeMakerModule === 'undefined') importScripts('fflate.js', 'archive.js', 'mazemaker.js', 'drawing.js');

const InchesPerMetre = 1 / 0.0254;

const modulePromise = MazeMakerModule();

// ---------------------------------------------------------------- PNG

// Draws a maze as the core's PNG writer does: the picture's units scaled by
// dpi / 96, shifted half a pixel so that a one-unit line at 96 dpi covers one
// row of pixels; walls with square caps, the answer with round ones.
function drawPicture(context, drawing, style, scale, core) {
  context.save();
  context.translate(0.5, 0.5);
  context.scale(scale, scale);
  const answerLine = {...core.answerLines[style.wallWidth], dashed: core.answerLines[style.wallWidth].dashed ||
                      style.answerStyle === 'dashed'};
  strokeMaze(context, drawing, style, style.wallWidth, core.cellUnits, answerLine);
  context.restore();
}

const crcTable = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

function crc32(bytes) {
  let c = 0xffffffff;
  for (let i = 0; i < bytes.length; i++) c = crcTable[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// The PNG with a pHYs chunk (pixels per metre, both ways) right after its
// IHDR, which is where the format wants it: before the image data.
function withPhysicalSize(png, dpi) {
  const ihdrEnd = 8 + 4 + 4 + 13 + 4;  // signature, then length, type, data and CRC of IHDR
  const chunk = new Uint8Array(4 + 4 + 9 + 4);
  const view = new DataView(chunk.buffer);
  const perMetre = Math.round(dpi * InchesPerMetre);
  view.setUint32(0, 9);                      // length
  chunk.set([0x70, 0x48, 0x59, 0x73], 4);    // "pHYs"
  view.setUint32(8, perMetre);               // pixels per unit, x
  view.setUint32(12, perMetre);              // pixels per unit, y
  chunk[16] = 1;                             // the unit is the metre
  view.setUint32(17, crc32(chunk.subarray(4, 17)));
  const out = new Uint8Array(png.length + chunk.length);
  out.set(png.subarray(0, ihdrEnd), 0);
  out.set(chunk, ihdrEnd);
  out.set(png.subarray(ihdrEnd), ihdrEnd + chunk.length);
  return out;
}

async function encodePng(drawing, settings) {
  const module = await modulePromise;
  const {width, height} = module.pngPixelSize(drawing.rows, drawing.columns, settings.dpi);
  const core = module.describe();
  const canvas = new OffscreenCanvas(width, height);
  const context = canvas.getContext('2d');
  if (settings.background !== 'transparent') {
    context.fillStyle = '#ffffff';
    context.fillRect(0, 0, width, height);
  }
  drawPicture(context, drawing, settings, settings.dpi / core.referenceDpi, core);
  const blob = await canvas.convertToBlob({type: 'image/png'});
  return withPhysicalSize(new Uint8Array(await blob.arrayBuffer()), settings.dpi);
}

// ---------------------------------------------------------------- the run

// Runs the core and hands each file to onFile as {name, bytes} or, for a
// PNG, {name, drawing} with the drawing copied out of the module's memory;
// returns the run's stamp and seed.
async function runCore(settings, onFile) {
  const module = await modulePromise;
  // The views into the module's memory last only for the call: copy them.
  const result = module.run(settings, (file) => {
    if (file.bytes) {
      onFile({name: file.name, bytes: file.bytes.slice()});
    } else {
      onFile({name: file.name, drawing: {
        rows: file.rows, columns: file.columns, runs: file.runs.slice(), answer: file.answer.slice(),
        marks: file.marks.slice()}});
    }
  });
  if (result.error !== undefined) throw Object.assign(new Error('failed'), {core: result.error});
  return {stamp: result.stamp, seed: result.seed};
}

// Every maze of the run and its answer as drawings, for the print view,
// with the core's plan of the booklet: which maze goes where on which page,
// and the words printed.
async function booklet(settings, stamp) {
  const mazes = [];
  const answers = [];
  await runCore({...settings, format: 'png', answer: true, stats: false}, (file) => {
    (file.name.includes('_answer.') ? answers : mazes).push(file.drawing);
  });
  const module = await modulePromise;
  return {plan: module.bookletPlan(settings, stamp), mazes, answers};
}

async function run(message) {
  const settings = message.settings;
  // A code's run makes its one maze; the table of measures is a file too.
  // A JSON file holds its maze's answer itself.
  const answers = settings.answer && settings.format !== 'json';
  const total = (settings.code ? 1 : settings.count) * (answers ? 2 : 1) + (settings.stats ? 1 : 0);
  let done = 0;
  // A file counts as done once it is in the archive, where there is one.
  const progress = () => postMessage({type: 'progress', done: ++done, total});
  const zip = message.zip ? new RunArchive({onEntry: progress}) : null;
  // The numbers of the run's mazes, from their files' names.
  let first = Infinity;
  let last = 0;
  const emit = (name, bytes) => {
    const number = /_(\d+)(?:_answer)?\.\w+$/.exec(name);
    if (number) {
      first = Math.min(first, Number(number[1]));
      last = Math.max(last, Number(number[1]));
    }
    if (zip) {
      zip.add(name, bytes);
    } else {
      postMessage({type: 'file', name, bytes}, [bytes.buffer]);
      progress();
    }
  };
  // WMF and SVG go on as the core makes them, to the page or to the
  // archive; a PNG's drawing waits for the run's end to become an image,
  // since the canvas encodes only asynchronously.
  const drawings = [];
  let made;
  let archive = null;
  try {
    made = await runCore(settings, (file) => {
      if (file.drawing) drawings.push(file);
      else emit(file.name, file.bytes);
    });
    for (const file of drawings) {
      emit(file.name, await encodePng(file.drawing, settings));
      file.drawing = null;
    }
    if (zip) archive = await zip.finish();
  } catch (error) {
    // A failed run's archive ends its workers.
    zip?.terminate();
    throw error;
  }
  const result = {type: 'done', stamp: made.stamp, seed: made.seed, archive, first, last};
  if (message.booklet) result.booklet = await booklet(settings, made.stamp);
  postMessage(result);
}

// The page's questions to the core, answered at once by the worker that
// runs no mazes.
async function answer(message) {
  const module = await modulePromise;
  if (message.type === 'describe') return module.describe();
  if (message.type === 'check') return module.check(message.settings);
  if (message.type === 'decodeCode') return module.decodeCode(message.text);
  if (message.type === 'drawing') return module.drawings(message.settings, message.number);
  if (message.type === 'graph') return JSON.parse(module.graph(message.settings, message.number));
  if (message.type === 'nameLine')
    return module.placeNameLine(message.paperWidth, message.baseline, message.language, message.advances);
  throw new Error(`no question '${message.type}'`);
}

onmessage = (event) => {
  const message = event.data;
  if (message.id !== undefined) {
    answer(message).then((result) => postMessage({id: message.id, answer: result}),
                         (error) => postMessage({id: message.id, error: String(error.message || error)}));
    return;
  }
  run(message).catch((error) => postMessage({type: 'error', error: error.core || {page: 'workerFailed',
                                                                                  values: {text: String(error.message || error)}}}));
};
