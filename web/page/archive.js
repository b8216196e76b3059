// The run's zip, its large entries deflated on several workers at once by
// fflate's asynchronous zip entries (AsyncZipDeflate, each on a worker of
// its own), a few at a time; small ones deflated here, where a worker's
// start would cost more than it saves; PNG stored as it is, being
// compressed already. The entries stay in the order they were added.
// Loaded by the page's worker after fflate.
'use strict';

/* global fflate */
/* exported RunArchive */
const RunArchive = (() => {
  // The fastest level: a large run's files are hundreds of megabytes.
  const Level = 1;
  // Under this an entry is deflated at once in this thread.
  const WorkerEntryBytes = 512 << 10;
  // The archive's bytes go into Blobs a few megabytes at a time: the browser
  // keeps large Blobs out of the script's memory (on disk when need be).
  const BlobBytes = 16 << 20;

  return class RunArchive {
    // onEntry is called with each entry's name once its bytes are in the archive.
    constructor({workers = self.navigator?.hardwareConcurrency || 2, onEntry = () => {}} = {}) {
      this.workers = Math.max(1, Math.min(workers, 8));
      this.onEntry = onEntry;
      this.busy = 0;              // entries on a worker
      // The files waiting for a worker, in order. The core's run hands over
      // its files in one call, during which no worker's end is heard of: the
      // files it makes meanwhile wait here, in memory.
      this.waiting = [];          // {name, kind, bytes}
      this.parts = [];
      this.unsaved = [];
      this.unsavedBytes = 0;
      this.error = null;
      this.finished = new Promise((resolve, reject) => {
        this.resolveFinished = resolve;
        this.rejectFinished = reject;
      });
      // Awaited by finish(); a failure before it is not an unhandled one.
      this.finished.catch(() => {});
      this.zip = new fflate.Zip((error, chunk, final) => this.take(error, chunk, final));
      this.ended = false;
      this.drained = null;        // resolves when nothing waits any more
    }

    // Adds a file, whose bytes the archive may hand to a worker: the caller
    // keeps no use of them.
    add(name, bytes) {
      if (this.error) return;
      const file = {name, kind: this.kindOf(name, bytes.length), bytes};
      if (this.waiting.length || !this.canStart(file)) this.waiting.push(file);
      else this.start(file);
    }

    // Resolves to the archive as one Blob once every entry is in.
    async finish() {
      await this.drain();
      if (!this.error) {
        this.ended = true;
        this.zip.end();
      }
      return this.finished;
    }

    // Ends the workers of the entries under way.
    terminate() {
      this.zip.terminate();
      this.waiting = [];
    }

    // PNG is stored; a large file goes to a worker, a small one is deflated here.
    kindOf(name, size) {
      if (name.endsWith('.png')) return 'stored';
      return size >= WorkerEntryBytes ? 'worker' : 'here';
    }

    canStart(file) {
      return file.kind !== 'worker' || this.busy < this.workers;
    }

    start(file) {
      const {name, kind} = file;
      const entry = kind === 'stored' ? new fflate.ZipPassThrough(name)
        : kind === 'worker' ? new fflate.AsyncZipDeflate(name, {level: Level})
        : new fflate.ZipDeflate(name, {level: Level});
      if (kind === 'worker') this.busy++;
      this.zip.add(entry);
      // The zip's own handler of the entry's bytes, wrapped to learn when
      // the entry is done and its worker free. The other kinds are done
      // before push returns.
      const intoZip = entry.ondata;
      entry.ondata = (error, chunk, final) => {
        intoZip(error, chunk, final);
        if (error || !final) return;
        this.onEntry(name);
        if (kind === 'worker') {
          this.busy--;
          this.next();
        }
      };
      entry.push(file.bytes, true);
    }

    // Starts the waiting entries that can start, in order.
    next() {
      if (this.error) return;
      while (this.waiting.length) {
        if (!this.canStart(this.waiting[0])) return;
        this.start(this.waiting.shift());
      }
      if (this.drained) this.drained();
    }

    drain() {
      if (!this.waiting.length) return Promise.resolve();
      return new Promise((resolve) => {
        this.drained = resolve;
      });
    }

    take(error, chunk, final) {
      if (error) {
        this.fail(error);
        return;
      }
      this.unsaved.push(chunk);
      this.unsavedBytes += chunk.length;
      if (this.unsavedBytes >= BlobBytes || final) this.save();
      if (final && this.ended) this.resolveFinished(new Blob(this.parts, {type: 'application/zip'}));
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
      if (this.drained) this.drained();
      this.rejectFinished(error);
    }
  };
})();
