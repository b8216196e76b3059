// The page's icons for its web app manifest, from the window's icon: the
// 32 × 32 XPM image of ui/rules/mainicon_xpm.h (the one source of its
// artwork) scaled up by whole pixels and written as an indexed PNG, its
// surround transparent.
import {readFileSync} from 'node:fs';
import {deflateSync} from 'node:zlib';

// The XPM image of that name in the header, as {width, height, colours
// (RRGGBB or null for None, by key), rows}.
export function readXpm(headerPath, name = 'Image32') {
  const header = readFileSync(headerPath, 'utf8');
  const body = new RegExp(`${name}\\[\\]\\s*=\\s*\\{([^}]*)\\}`).exec(header);
  if (!body) throw new Error(`no image ${name} in ${headerPath}`);
  const lines = [...body[1].matchAll(/"([^"]*)"/g)].map((match) => match[1]);
  const [width, height, count, perPixel] = lines[0].split(/\s+/).map(Number);
  if (perPixel !== 1 || lines.length !== 1 + count + height) throw new Error(`unsupported XPM header in ${name}`);
  const colours = new Map();
  for (const line of lines.slice(1, 1 + count)) {
    const [kind, value] = line.slice(1).trim().split(/\s+/);
    if (kind !== 'c' || !/^(None|#[0-9A-Fa-f]{6})$/.test(value)) throw new Error(`unsupported XPM colour line ${line}`);
    colours.set(line[0], value === 'None' ? null : value.slice(1));
  }
  const rows = lines.slice(1 + count);
  if (rows.some((row) => row.length !== width)) throw new Error(`XPM row of wrong width in ${name}`);
  return {width, height, colours, rows};
}

const crcTable = Array.from({length: 256}, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// One chunk: length, type, data, CRC of type and data.
function chunk(type, data) {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, 'latin1');
  data.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
}

// The image scaled to size × size pixels (a whole multiple of its side) as
// an 8-bit indexed PNG: PLTE holds its colours, tRNS their opacity.
export function iconPng(image, size) {
  const scale = size / image.width;
  if (image.width !== image.height || !Number.isInteger(scale)) throw new Error(`${size} is no multiple of ${image.width}`);
  const keys = [...image.colours.keys()];
  const palette = Buffer.alloc(3 * keys.length);
  const opacity = Buffer.alloc(keys.length);
  keys.forEach((key, index) => {
    const rgb = image.colours.get(key);
    if (rgb) palette.writeUIntBE(parseInt(rgb, 16), 3 * index, 3);
    opacity[index] = rgb ? 255 : 0;
  });
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);   // width
  header.writeUInt32BE(size, 4);   // height
  header[8] = 8;                   // bit depth
  header[9] = 3;                   // colour type: indexed
  header[10] = 0;                  // compression: deflate
  header[11] = 0;                  // filter method
  header[12] = 0;                  // interlace: none
  const rowBytes = 1 + size;       // each row's filter byte (none), then its indices
  const pixels = Buffer.alloc(rowBytes * size);
  for (let y = 0; y < size; y++) {
    const row = image.rows[Math.floor(y / scale)];
    for (let x = 0; x < size; x++) pixels[y * rowBytes + 1 + x] = keys.indexOf(row[Math.floor(x / scale)]);
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('PLTE', palette),
    chunk('tRNS', opacity),
    chunk('IDAT', deflateSync(pixels, {level: 9})),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}
