// The run's zip (fflate's streaming Zip), its large entries deflated on a
// few workers at once: each takes a file, works out its CRC-32, deflates it
// with fflate and hands both back. The run's files go to them as the core
// makes them, so that they deflate while the run goes on. Small files are
// deflated here, where the trip would cost more than it saves; PNG is
// stored as it is, being compressed already. The entries keep the order
// they were added in. Loaded by the page's worker after fflate; in the
// single file, where no script has an address, fflate's text comes as
// self.fflateSource for the deflating workers.
'use strict';

/* global fflate */
/* exported RunArchive */
const RunArchive = (() => {
  // The fastest level: a large run's files are hundreds of megabytes.
  const Level = 1;
  // From this size a file goes to a deflating worker.
  const WorkerEntryBytes = 512 << 10;
  // The archive's bytes go into Blobs a few megabytes at a time: the browser
  // keeps large Blobs out of the script's memory (on disk when need be).
  const BlobBytes = 16 << 20;

  // A deflating worker's script, written out whole into its Blob: one file
  // a message, {id, bytes}, answered with {id, crc, size, data}.
  function deflater(level) {
    const crcTable = new Int32Array(256);
    for (let n = 0; n < 256; n++) {
      let c = n;
      for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      crcTable[n] = c;
    }
    const crc32 = (bytes) => {
      let c = -1;
      for (let i = 0; i < bytes.length; i++) c = crcTable[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
      return (c ^ -1) >>> 0;
    };
    onmessage = ({data: {id, bytes}}) => {
      const data = fflate.deflateSync(bytes, {level});
      postMessage({id, crc: crc32(bytes), size: bytes.length, data}, [data.buffer]);
    };
  }

  let deflaterUrl = null;

  // The Blob's address, made once. Served, the worker loads fflate from
  // beside this script.
  function deflaterAddress() {
    if (!deflaterUrl) {
      const fflateText = self.fflateSource ?? `importScripts(${JSON.stringify(new URL('fflate.js', self.location.href).href)});`;
      deflaterUrl = URL.createObjectURL(new Blob([fflateText, `\n;(${deflater})(${Level});\n`], {type: 'text/javascript'}));
    }
    return deflaterUrl;
  }

  return class RunArchive {
    // onEntry is called with each entry's name once its bytes are in the archive.
    constructor({workers = self.navigator?.hardwareConcurrency || 2, onEntry = () => {}} = {}) {
      this.workerCount = Math.max(1, Math.min(workers, 8));
      this.onEntry = onEntry;
      this.workers = [];          // {worker, bytes: what it has been given and not handed back}
      this.pending = new Map();   // id → {entry, name, place, bytes}
      this.nextId = 1;
      // The general purpose flag's bits for the level, as fflate's own
      // deflating entries set them.
      this.deflateFlag = new fflate.ZipDeflate('', {level: Level}).flag;
      this.parts = [];
      this.unsaved = [];
      this.unsavedBytes = 0;
      this.error = null;
      this.ended = false;
      this.finished = new Promise((resolve, reject) => {
        this.resolveFinished = resolve;
        this.rejectFinished = reject;
      });
      // Awaited by finish(); a failure before it is not an unhandled one.
      this.finished.catch(() => {});
      this.zip = new fflate.Zip((error, chunk, final) => this.take(error, chunk, final));
    }

    // Adds a file, whose bytes the archive may hand to a worker: the caller
    // keeps no use of them.
    add(name, bytes) {
      if (this.error) return;
      if (name.endsWith('.png')) {
        this.addHere(new fflate.ZipPassThrough(name), bytes);
      } else if (bytes.length < WorkerEntryBytes) {
        this.addHere(new fflate.ZipDeflate(name, {level: Level}), bytes);
      } else {
        this.addOnWorker(name, bytes);
      }
    }

    // Resolves to the archive as one Blob once every entry is in.
    finish() {
      if (!this.error) {
        this.ended = true;
        this.zip.end();
      }
      return this.finished;
    }

    // Ends the deflating workers.
    terminate() {
      for (const {worker} of this.workers) worker.terminate();
      this.workers = [];
      this.zip.terminate();
    }

    addHere(entry, bytes) {
      this.zip.add(entry);
      const intoZip = entry.ondata;
      entry.ondata = (error, chunk, final) => {
        intoZip(error, chunk, final);
        if (!error && final) this.onEntry(entry.filename);
      };
      entry.push(bytes, true);
    }

    // The entry goes into the zip at once, in its place; its bytes follow
    // when its worker hands them back.
    addOnWorker(name, bytes) {
      const entry = new fflate.ZipPassThrough(name);
      entry.compression = 8;
      entry.flag = this.deflateFlag;
      this.zip.add(entry);
      const place = this.leastBusy();
      const id = this.nextId++;
      this.pending.set(id, {entry, name, place, bytes: bytes.length});
      place.bytes += bytes.length;
      place.worker.postMessage({id, bytes}, [bytes.buffer]);
    }

    // The worker with the fewest bytes yet to deflate, a new one while there
    // are fewer than the cores.
    leastBusy() {
      if (this.workers.length < this.workerCount) {
        const worker = new Worker(deflaterAddress());
        worker.onmessage = (event) => this.deflated(event.data);
        worker.onerror = (event) => {
          event.preventDefault();
          this.fail(new Error(event.message || 'the zip\'s worker failed'));
        };
        const place = {worker, bytes: 0};
        this.workers.push(place);
        return place;
      }
      return this.workers.reduce((least, place) => (place.bytes < least.bytes ? place : least));
    }

    deflated({id, crc, size, data}) {
      const job = this.pending.get(id);
      this.pending.delete(id);
      if (!job || this.error) return;
      job.place.bytes -= job.bytes;
      // The zip reads the CRC and the size as the entry ends.
      job.entry.crc = crc;
      job.entry.size = size;
      job.entry.ondata(null, data, true);
      this.onEntry(job.name);
    }

    take(error, chunk, final) {
      if (error) {
        this.fail(error);
        return;
      }
      this.unsaved.push(chunk);
      this.unsavedBytes += chunk.length;
      if (this.unsavedBytes >= BlobBytes || final) this.save();
      if (final && this.ended) {
        for (const {worker} of this.workers) worker.terminate();
        this.workers = [];
        this.resolveFinished(new Blob(this.parts, {type: 'application/zip'}));
      }
    }

    save() {
      if (this.unsaved.length) this.parts.push(new Blob(this.unsaved));
      this.unsaved = [];
      this.unsavedBytes = 0;
    }

    fail(error) {
      if (this.error) return;
      this.error = error;
      this.terminate();
      this.rejectFinished(error);
    }
  };
})();
