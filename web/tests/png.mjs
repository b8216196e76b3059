// A PNG reader for the tests (8-bit grey, RGB or RGBA, indexed of 1 to 8
// bits, not interlaced) and
// the maze's walls read from its SVG, the oracle the pictures are checked
// against.
import {inflateSync} from 'node:zlib';

export function readPng(bytes) {
  const signature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
  if (!signature.every((b, i) => bytes[i] === b)) throw new Error('not a PNG');
  const chunks = [];
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    chunks.push({type: bytes.toString('latin1', at + 4, at + 8), data: bytes.subarray(at + 8, at + 8 + length)});
    at += 12 + length;
  }
  const header = chunks[0].data;
  const width = header.readUInt32BE(0);
  const height = header.readUInt32BE(4);
  const [depth, colourType, , , interlace] = header.subarray(8, 13);
  const indexed = colourType === 3;
  const channels = {0: 1, 2: 3, 3: 1, 6: 4}[colourType];
  if (!channels || interlace !== 0 || (indexed ? ![1, 2, 4, 8].includes(depth) : depth !== 8))
    throw new Error(`unread PNG kind ${depth}/${colourType}/${interlace}`);
  const raw = inflateSync(Buffer.concat(chunks.filter((c) => c.type === 'IDAT').map((c) => c.data)));
  // The filters work on whole bytes: a row of packed indices is unfiltered
  // as bytes, one byte a step.
  const stride = indexed ? Math.ceil(width * depth / 8) : width * channels;
  const step = indexed ? 1 : channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= step ? rows[y * stride + x - step] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= step && y > 0 ? rows[(y - 1) * stride + x - step] : 0;
      const p = a + b - c;
      const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      rows[y * stride + x] = (line[x] + predictor) & 0xff;
    }
  }
  const palette = chunks.find((c) => c.type === 'PLTE')?.data;
  const alpha = chunks.find((c) => c.type === 'tRNS')?.data;
  const phys = chunks.find((c) => c.type === 'pHYs');
  const order = chunks.map((c) => c.type);
  return {
    width, height, channels, order, depth, colourType,
    // Red, green, blue and alpha of a pixel.
    phys: phys && {x: phys.data.readUInt32BE(0), y: phys.data.readUInt32BE(4), unit: phys.data[8]},
    // The palette index of a pixel of an indexed image.
    index(x, y) {
      const bit = x * depth;
      return (rows[y * stride + (bit >> 3)] >> (8 - depth - (bit & 7))) & ((1 << depth) - 1);
    },
    at(x, y) {
      if (indexed) {
        const bit = x * depth;
        const index = (rows[y * stride + (bit >> 3)] >> (8 - depth - (bit & 7))) & ((1 << depth) - 1);
        return [palette[3 * index], palette[3 * index + 1], palette[3 * index + 2],
                alpha && index < alpha.length ? alpha[index] : 255];
      }
      const i = (y * width + x) * channels;
      if (channels === 1) return [rows[i], rows[i], rows[i], 255];
      return [rows[i], rows[i + 1], rows[i + 2], channels === 4 ? rows[i + 3] : 255];
    },
  };
}

// The walls of a maze from its SVG's one path of absolute moves and lines,
// as unit sides of cells: "h r c" is the top side of cell (r, c), "v r c" its
// left side. Returns {rows, columns, walls: Set}.
export function wallsOfSvg(text) {
  const viewBox = /viewBox="0 0 (\d+) (\d+)"/.exec(text);
  const path = /<path [^>]*d="([^"]*)"/.exec(text)[1];
  const walls = new Set();
  for (const [, x0, y0, x1, y1] of path.matchAll(/M(\d+) (\d+)L(\d+) (\d+)/g)) {
    const [a, b, c, d] = [x0, y0, x1, y1].map((v) => Number(v) / 15);
    if (b === d) for (let x = Math.min(a, c); x < Math.max(a, c); x++) walls.add(`h ${b} ${x}`);
    else for (let y = Math.min(b, d); y < Math.max(b, d); y++) walls.add(`v ${y} ${a}`);
  }
  return {rows: Number(viewBox[2]) / 15, columns: Number(viewBox[1]) / 15, walls};
}

// Every unit side inside the maze's outline, each with its midpoint in
// picture units and whether a wall stands there.
export function* sides(maze) {
  for (let r = 1; r <= maze.rows - 1; r++) {
    for (let c = 1; c <= maze.columns - 1; c++) {
      if (c <= maze.columns - 2) yield {x: (c + 0.5) * 15, y: r * 15, wall: maze.walls.has(`h ${r} ${c}`)};
      if (r <= maze.rows - 2) yield {x: c * 15, y: (r + 0.5) * 15, wall: maze.walls.has(`v ${r} ${c}`)};
    }
  }
}
