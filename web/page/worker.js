// The page's worker: runs the core's creation run, encodes the core's
// rasters of PNG files, zips several files into one, and reports progress.
// The page ends a run that is cancelled by ending the worker.
'use strict';

/* global MazeMakerModule, RunArchive, fflate */
if (typeof MazeMakerModule === 'undefined') importScripts('fflate.js', 'archive.js', 'mazemaker.js');

const InchesPerMetre = 1 / 0.0254;

const modulePromise = MazeMakerModule();

// ---------------------------------------------------------------- PNG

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

// A PNG chunk: its length, its type, its data and the CRC of type and data.
function pngChunk(type, data) {
  const chunk = new Uint8Array(12 + data.length);
  const view = new DataView(chunk.buffer);
  view.setUint32(0, data.length);
  for (let i = 0; i < 4; i++) chunk[4 + i] = type.charCodeAt(i);
  chunk.set(data, 8);
  view.setUint32(8 + data.length, crc32(chunk.subarray(4, 8 + data.length)));
  return chunk;
}

// The core's raster of a PNG as the file mazegen writes: the indexed header,
// the palette (with its alphas on a transparent background), pHYs, the
// title in an uncompressed iTXt chunk, then the scanlines the core hands
// over band by band, deflated as they come (fflate's zlib stream, at
// libpng's level) into IDAT chunks. Returns the sink the core writes into;
// done(bytes) has the file.
function pngEncoder(png, done) {
  const parts = [new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a])];
  const header = new Uint8Array(13);
  const view = new DataView(header.buffer);
  view.setUint32(0, png.width);
  view.setUint32(4, png.height);
  header.set([png.bits, 3, 0, 0, 0], 8);  // depth, indexed colour, deflate, no filter set, not interlaced
  parts.push(pngChunk('IHDR', header));
  const colours = png.palette.length / 4;
  const rgb = new Uint8Array(3 * colours);
  const alpha = new Uint8Array(colours);
  for (let i = 0; i < colours; i++) {
    rgb.set(png.palette.slice(4 * i, 4 * i + 3), 3 * i);
    alpha[i] = png.palette[4 * i + 3];
  }
  parts.push(pngChunk('PLTE', rgb));
  if (png.transparent) parts.push(pngChunk('tRNS', alpha));
  const phys = new Uint8Array(9);
  const perMetre = Math.round(png.dpi * InchesPerMetre);
  new DataView(phys.buffer).setUint32(0, perMetre);
  new DataView(phys.buffer).setUint32(4, perMetre);
  phys[8] = 1;  // the unit is the metre
  parts.push(pngChunk('pHYs', phys));
  if (png.title) {
    // Its keyword "Title" and its end, then no compression (flag and method),
    // no language and no translated keyword, each ended.
    const keyword = new Uint8Array([0x54, 0x69, 0x74, 0x6c, 0x65, 0, 0, 0, 0, 0]);
    const text = fflate.strToU8(png.title);
    const data = new Uint8Array(keyword.length + text.length);
    data.set(keyword);
    data.set(text, keyword.length);
    parts.push(pngChunk('iTXt', data));
  }
  const deflate = new fflate.Zlib({level: 6}, (data, final) => {
    if (data.length) parts.push(pngChunk('IDAT', data));
    if (!final) return;
    parts.push(pngChunk('IEND', new Uint8Array(0)));
    const bytes = new Uint8Array(parts.reduce((n, part) => n + part.length, 0));
    let at = 0;
    for (const part of parts) {
      bytes.set(part, at);
      at += part.length;
    }
    done(bytes);
  });
  return {
    band: (lines) => deflate.push(lines.slice(), false),
    end: () => deflate.push(new Uint8Array(0), true),
  };
}

// ---------------------------------------------------------------- the run

// Runs the core and hands each file to onFile as {name, bytes} or, for a
// PNG's drawing alone (drawings), {name, drawing} with the drawing copied
// out of the module's memory; returns the run's stamp and seed.
async function runCore(settings, onFile, drawings = false) {
  const module = await modulePromise;
  // The views into the module's memory last only for the call: copy them.
  const result = module.run(settings, (file) => {
    if (file.bytes) {
      onFile({name: file.name, bytes: file.bytes.slice()});
    } else if (!drawings) {
      return pngEncoder(file.png, (bytes) => onFile({name: file.name, bytes}));
    } else {
      onFile({name: file.name, drawing: {
        rows: file.rows, columns: file.columns, runs: file.runs.slice(), answer: file.answer.slice(),
        marks: file.marks.slice()}});
    }
    return undefined;
  });
  if (result.error !== undefined) throw Object.assign(new Error('failed'), {core: result.error});
  return {stamp: result.stamp, seed: result.seed};
}

// A maze of another grid than the square as its SVG (mazegen's, which the
// large view shows) and what the print view draws of it there: the path data
// of its walls and of its answer, the answer's paths joined end to end into
// one (each starts where the one before ends), and whether it has arrows,
// which the plan places.
function shapedDrawing(svg) {
  const layer = (id) => (new RegExp(`<g id="${id}"[^>]*>([^]*?)</g>`).exec(svg) || [null, ''])[1];
  const paths = (id) => [...layer(id).matchAll(/ d="([^"]*)"/g)].map((m) => m[1]);
  return {svg, walls: paths('walls').join(''),
          answer: paths('answer').map((d, i) => (i === 0 ? d : d.replace(/^M[^A-Z]*/, ''))).join(''),
          marks: layer('marks') !== ''};
}

// Every maze of the run and its answer as drawings, for the print view,
// with the core's plan of the booklet: which maze goes where on which page,
// and the words printed. A shaped maze is drawn from its SVG.
async function booklet(settings, stamp) {
  const mazes = [];
  const answers = [];
  const shaped = settings.shape && settings.shape !== 'square';
  await runCore({...settings, format: shaped ? 'svg' : 'png', answer: true, stats: false}, (file) => {
    const drawing = shaped ? shapedDrawing(new TextDecoder().decode(file.bytes)) : file.drawing;
    (file.name.includes('_answer.') ? answers : mazes).push(drawing);
  }, true);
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
  // Every file goes on as the core makes it, to the page or to the
  // archive, so that memory holds one at a time.
  let made;
  let archive = null;
  try {
    made = await runCore(settings, (file) => emit(file.name, file.bytes));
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
  if (message.type === 'drawing') return module.drawings(message.settings, message.number, Boolean(message.png));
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
