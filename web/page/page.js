// The page: its settings form, the run in a worker, the preview, the
// downloads, the print booklet and the script interface MazeMaker.make.
'use strict';

/* global strokeMaze */
(() => {
  // The page's own limit: every file of a run is kept in the tab's memory.
  const MaxCount = 1000;
  // The core's translations of its own messages, mazegen's catalogue put in
  // by the page's assembly: English by the Japanese text as written.
  const CoreTranslations = /*@CORE_TRANSLATIONS@*/{};

  // ---------------------------------------------------------------- texts

  const Texts = {
    ja: {
      title: '迷路メーカー',
      language: 'English',
      width: '迷路幅', height: '迷路高', count: '作成数', color: '壁の色',
      seed: '乱数の種', seedHint: '空欄なら時刻から決めます',
      format: '形式', dpi: '解像度 (dpi)', background: '背景', white: '白', transparent: '透明',
      answer: '解答も作成', answerColor: '解答の色', wallWidth: '壁の太さ',
      paper: '印刷用紙', noPaper: 'なし', letter: 'レター', perPage: '1ページの迷路数',
      marks: '入口と出口に矢印', algorithm: '掘り方', difficulty: '難しさ', anyDifficulty: '指定なし', easiest: '1（易しい）', hardest: '5（難しい）',
      create: '迷路作成', cancel: '中止', download: 'ダウンロード', print: '印刷',
      showAnswer: '解答を表示', preview: 'プレビュー', previewLabel: '1つ目の迷路',
      working: '作成中… {done} / {total}', done: '作成しました。', cancelled: '中止しました。',
      failed: 'エラー: {text}',
      required: '入力してください。',
      range: '{min}から{max}までの整数を入力してください。',
      colour: '6桁の16進数 (RRGGBB) を入力してください。',
      choice: '{choices} のどれかを選んでください。',
      ratingSize: '難しさ {rating} の迷路は {side} × {side} から作れます。',
      carvingRated: '難しさを選ぶと、掘り方はそれに合わせて決まります。',
      tooLarge: '{reason}。{remedy}',
      lowerDpi: '解像度か大きさを下げてください。', smaller: '大きさを小さくしてください。',
      outOfMemory: 'メモリが足りないため作成できません。迷路を小さくするか、数を減らしてください。',
      fixErrors: '入力を確かめてください。',
      workerFailed: '{text}',
    },
    en: {
      title: 'Maze maker',
      language: '日本語',
      width: 'Maze width', height: 'Maze height', count: 'Number of mazes', color: 'Wall colour',
      seed: 'Seed', seedHint: 'left empty, the clock chooses it',
      format: 'Format', dpi: 'Resolution (dpi)', background: 'Background', white: 'White', transparent: 'Transparent',
      answer: 'Also make answer keys', answerColor: 'Answer colour', wallWidth: 'Wall width',
      paper: 'Paper for printing', noPaper: 'None', letter: 'Letter', perPage: 'Mazes a page',
      marks: 'Arrows at the entrance and the exit', algorithm: 'Carving', difficulty: 'Difficulty', anyDifficulty: 'Any', easiest: '1 (easy)', hardest: '5 (hard)',
      create: 'Create mazes', cancel: 'Cancel', download: 'Download', print: 'Print',
      showAnswer: 'Show the answer', preview: 'Preview', previewLabel: 'The first maze',
      working: 'Working… {done} / {total}', done: 'The mazes are made.', cancelled: 'Cancelled.',
      failed: 'Error: {text}',
      required: 'Enter a value.',
      range: 'Enter a whole number from {min} to {max}.',
      colour: 'Enter six hex digits, RRGGBB.',
      choice: 'Choose one of {choices}.',
      ratingSize: 'Mazes of difficulty {rating} can be made from {side} × {side} up.',
      carvingRated: 'With a difficulty the carving is chosen for it.',
      tooLarge: '{reason}. {remedy}',
      lowerDpi: 'Lower the resolution or the size.', smaller: 'Make the maze smaller.',
      outOfMemory: 'Not enough memory to make these mazes. Make them smaller or fewer.',
      fixErrors: 'Check the settings.',
      workerFailed: '{text}',
    },
  };

  function format(text, values) {
    return text.replace(/\{(\w+)\}/g, (_, key) => String(values[key]));
  }

  // A message of the core ({key, arguments}, its Japanese text and what
  // goes into its %1$s, %2$s, ...) in the page's language; one of the
  // page's own ({page, values}) from its table.
  function messageText(message, lang) {
    if (message.page) return format(Texts[lang][message.page], message.values || {});
    const pattern = lang === 'ja' ? message.key : CoreTranslations[message.key] || message.key;
    const text = pattern.replace(/%(\d+)\$s|%%/g, (whole, n) => (n ? String(message.arguments[n - 1] ?? whole) : '%'));
    return lang === 'en' ? text.charAt(0).toUpperCase() + text.slice(1) : text;
  }

  // An error of a field: a key of the page's texts with its values, or a
  // message of the core with what to do about it.
  function errorText(error, lang) {
    if (error.message)
      return format(Texts[lang].tooLarge, {reason: messageText(error.message, lang), remedy: Texts[lang][error.remedy]});
    return format(Texts[lang][error.key], error);
  }

  // ---------------------------------------------------------------- settings

  // mazegen's options in camelCase, with their defaults, their ranges and
  // their choices as the module tells them (describe()).
  let Core = null;
  let Fields = null;

  function buildFields(core) {
    const numbers = (name, fallback) => ({kind: 'int', min: core.ranges[name].min, max: core.ranges[name].max,
                                          default: fallback});
    const {min: easiest, max: hardest} = core.ranges.difficulty;
    const ratings = ['0'];
    for (let rating = easiest; rating <= hardest; rating++) ratings.push(String(rating));
    return {
      width: numbers('width', 10),
      height: numbers('height', 10),
      count: {kind: 'int', min: 1, max: MaxCount, default: 1},
      color: {kind: 'colour', default: '000000'},
      seed: {kind: 'seed', max: BigInt(core.seedMax), default: ''},
      format: {kind: 'choice', choices: core.formats.map((f) => f.name), default: 'wmf'},
      answer: {kind: 'flag', default: false},
      answerColor: {kind: 'colour', default: 'ff0000'},
      wallWidth: numbers('wallWidth', 1),
      dpi: numbers('dpi', core.referenceDpi),
      background: {kind: 'choice', choices: ['white', 'transparent'], default: 'white'},
      paper: {kind: 'choice', choices: ['', ...core.papers.map((p) => p.name)], default: ''},
      perPage: {kind: 'choice', choices: core.grids.map((g) => String(g.perPage)), default: String(core.grids[0].perPage)},
      algorithm: {kind: 'choice', choices: core.carvings, default: core.carvings[0]},
      difficulty: {kind: 'choice', choices: ratings, default: '0'},
      marks: {kind: 'flag', default: false},
    };
  }

  // Checks one field's text; returns [value, error], the error a key of
  // Texts with its values.
  function checkField(name, raw) {
    const field = Fields[name];
    const text = raw === undefined || raw === null ? '' : String(raw).trim();
    switch (field.kind) {
      case 'int': {
        if (text === '') return [null, {key: 'required'}];
        if (!/^[0-9]+$/.test(text) || Number(text) < field.min || Number(text) > field.max)
          return [null, {key: 'range', min: field.min, max: field.max}];
        return [Number(text), null];
      }
      case 'colour': {
        const digits = text.replace(/^#/, '');
        if (!/^[0-9a-fA-F]{6}$/.test(digits)) return [null, {key: 'colour'}];
        return [digits.toLowerCase(), null];
      }
      case 'seed': {
        if (text === '') return ['', null];
        if (!/^[0-9]+$/.test(text) || BigInt(text) > field.max)
          return [null, {key: 'range', min: 0, max: field.max.toString()}];
        return [BigInt(text).toString(), null];
      }
      case 'choice': {
        const value = text === '' ? field.default : text.toLowerCase();
        return field.choices.includes(value) ? [value, null]
                                             : [null, {key: 'choice', choices: field.choices.filter(Boolean).join(', ')}];
      }
      case 'flag':
        return [raw === true || ['1', 'true', 'on', 'yes'].includes(text.toLowerCase()), null];
    }
    return [null, {key: 'required'}];
  }

  // The settings from raw values (what is missing takes its default), and
  // the errors by field name: first each field's own, then, where those
  // pass, the core's reasons why the settings cannot be made.
  async function checkSettings(raw) {
    const settings = {};
    const errors = {};
    for (const name of Object.keys(Fields)) {
      const given = raw[name] !== undefined && raw[name] !== null;
      const [value, error] = given ? checkField(name, raw[name]) : [Fields[name].default, null];
      if (error) errors[name] = error;
      else settings[name] = value;
    }
    settings.perPage = Number(settings.perPage || 1);
    settings.difficulty = Number(settings.difficulty || 0);
    // As mazegen's --difficulty: the carving is the rating's to choose.
    if (settings.difficulty !== 0 && !errors.algorithm && settings.algorithm !== Fields.algorithm.default)
      errors.algorithm = {key: 'carvingRated'};
    if (!Object.keys(errors).length) {
      const refused = await ask('check', {settings});
      for (const [name, message] of Object.entries(refused)) {
        errors[name] = message.page ? {key: message.page, ...message.values}
                                    : {message, remedy: name === 'dpi' ? 'lowerDpi' : 'smaller'};
      }
    }
    return {settings, errors};
  }

  // The seed mazegen takes when none is given: the UTC time of day in
  // milliseconds.
  function clockSeed() {
    return String(Date.now() % 86400000);
  }

  function localMoment(date) {
    return {year: date.getFullYear(), month: date.getMonth() + 1, day: date.getDate(),
            hour: date.getHours(), minute: date.getMinutes(), second: date.getSeconds()};
  }

  // ---------------------------------------------------------------- the worker

  function workerSource() {
    // In the single file the worker's script is part of the page.
    const inline = document.getElementById('worker-source');
    if (inline) return URL.createObjectURL(new Blob([inline.textContent], {type: 'text/javascript'}));
    return 'worker.js';
  }

  // Two workers: one that answers the page's questions to the core at
  // once (what it offers, why settings cannot be made), and one for the
  // runs, which Cancel ends.
  let helper = null;
  const questions = new Map();
  let nextQuestion = 1;

  function ask(type, body) {
    if (!helper) {
      helper = new Worker(workerSource());
      helper.onmessage = (event) => {
        const waiter = questions.get(event.data.id);
        questions.delete(event.data.id);
        if (waiter) waiter(event.data.answer);
      };
    }
    const id = nextQuestion++;
    return new Promise((resolve) => {
      questions.set(id, resolve);
      helper.postMessage({type, id, ...body});
    });
  }

  let worker = null;
  let job = null;  // the run under way: {resolve, reject, onFile, onProgress}

  function startWorker() {
    worker = new Worker(workerSource());
    worker.onmessage = (event) => {
      const message = event.data;
      if (!job) return;
      if (message.type === 'file') job.onFile(message);
      else if (message.type === 'progress') job.onProgress(message.done, message.total);
      else if (message.type === 'done') finishJob(null, message);
      else if (message.type === 'error') finishJob(Object.assign(new Error('failed'), {core: message.error}));
    };
    worker.onerror = (event) => finishJob(new Error(event.message || 'worker'));
  }

  function finishJob(error, result) {
    const current = job;
    job = null;
    if (!current) return;
    if (error) current.reject(error);
    else current.resolve(result);
  }

  // Runs the settings in the worker; resolves to the worker's result with
  // the files (or, with zip, the archive) and the seed used.
  function runInWorker(settings, options) {
    if (job) return Promise.reject(new Error('busy'));
    if (!worker) startWorker();
    const seed = settings.seed === '' ? clockSeed() : settings.seed;
    const moment = localMoment(new Date());
    const files = [];
    return new Promise((resolve, reject) => {
      job = {resolve, reject, onFile: (file) => files.push({name: file.name, bytes: file.bytes}),
             onProgress: options.onProgress || (() => {})};
      worker.postMessage({settings: {...settings, seed, moment}, zip: options.zip, preview: options.preview});
    }).then((result) => ({...result, files, seed}));
  }

  // Ends the run under way: its worker goes, a fresh one starts on the next run.
  function cancelRun() {
    if (!job) return;
    worker.terminate();
    worker = null;
    finishJob(new Error('cancelled'));
  }

  // ---------------------------------------------------------------- the form

  const $ = (id) => document.getElementById(id);
  let language = 'ja';
  let lastResult = null;

  function texts() {
    return Texts[language];
  }

  function applyLanguage() {
    document.documentElement.lang = language;
    document.title = texts().title;
    for (const element of document.querySelectorAll('[data-text]')) element.textContent = texts()[element.dataset.text];
    for (const element of document.querySelectorAll('[data-label]'))
      element.setAttribute('aria-label', texts()[element.dataset.label]);
    showErrors(currentErrors);
    if (statusKey) $('status').textContent = statusText(statusKey);
  }

  let currentErrors = {};
  function showErrors(errors) {
    currentErrors = errors;
    for (const name of Object.keys(Fields)) {
      const input = $(name);
      const box = $(name + '-error');
      if (!input || !box) continue;
      const error = errors[name];
      box.textContent = error ? errorText(error, language) : '';
      if (error) input.setAttribute('aria-invalid', 'true');
      else input.removeAttribute('aria-invalid');
    }
  }

  // The status line, kept as its key and values so that a switch of the
  // language tells it again; a core's error goes in as a message.
  let statusKey = null;
  function statusText(status) {
    const values = status.core ? {text: messageText(status.core, language)} : status;
    return format(texts()[status.key], values);
  }
  function setStatus(key, values) {
    statusKey = key ? {key, ...values} : null;
    $('status').textContent = key ? statusText(statusKey) : '';
  }

  function formValues() {
    const raw = {};
    for (const name of Object.keys(Fields)) {
      const input = $(name);
      if (input.type === 'checkbox') raw[name] = input.checked;
      else raw[name] = input.value;
    }
    // A difficulty chooses the carving.
    if ($('algorithm').disabled) raw.algorithm = Fields.algorithm.default;
    return raw;
  }

  function setFormValues(values) {
    for (const [name, value] of Object.entries(values)) {
      const input = $(name);
      if (!input || value === undefined) continue;
      if (input.type === 'checkbox') input.checked = value === true || value === '1' || value === 'true';
      else if (input.type === 'color') input.value = '#' + String(value).replace(/^#/, '');
      else input.value = value;
    }
    updateDependentFields();
  }

  // Fields that only mean something with another are off without it.
  function updateDependentFields() {
    const png = $('format').value === 'png';
    $('dpi').disabled = !png;
    $('background').disabled = !png;
    $('answerColor').disabled = !$('answer').checked;
    $('perPage').disabled = $('paper').value === '';
    $('algorithm').disabled = $('difficulty').value !== '0';
  }

  // The address holds the settings and the seed, so that a link makes the
  // same mazes again.
  function writeAddress(settings) {
    const params = new URLSearchParams();
    for (const name of Object.keys(Fields)) {
      const value = settings[name];
      if (value === Fields[name].default || String(value) === String(Fields[name].default)) continue;
      params.set(name, value === true ? '1' : String(value));
    }
    if (language === 'en') params.set('lang', 'en');
    history.replaceState(null, '', '?' + params.toString());
  }

  function readAddress() {
    const params = new URLSearchParams(location.search);
    const values = {};
    for (const name of Object.keys(Fields)) if (params.has(name)) values[name] = params.get(name);
    return {values, auto: params.has('auto'), lang: params.get('lang')};
  }

  // ---------------------------------------------------------------- results

  function drawPreview() {
    const canvas = $('preview');
    const result = lastResult && lastResult.preview;
    const context = canvas.getContext('2d');
    context.clearRect(0, 0, canvas.width, canvas.height);
    if (!result) return;
    const drawing = $('showAnswer').checked ? result.answer : result.maze;
    const settings = lastResult.settings;
    const width = drawing.columns * Core.cellUnits;
    const height = drawing.rows * Core.cellUnits;
    const box = 480 * (window.devicePixelRatio || 1);
    const scale = Math.min(box / width, box / height);
    canvas.width = Math.ceil(width * scale);
    canvas.height = Math.ceil(height * scale);
    context.fillStyle = '#ffffff';
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.scale(scale, scale);
    // A line thinner than a pixel of the preview would vanish.
    strokeMaze(context, drawing, settings, Math.max(settings.wallWidth, 1 / scale), Core.cellUnits);
  }

  const svgNamespace = 'http://www.w3.org/2000/svg';
  let bookletUrls = [];

  // The print booklet: pages of the paper's size, each maze where the
  // core's layout puts it with its caption "No. N" (and the difficulty) under it,
  // the answer pages after, captioned as answers in the page's language;
  // the page number at every foot.
  function buildBooklet(result) {
    const booklet = $('booklet');
    for (const url of bookletUrls) URL.revokeObjectURL(url);
    bookletUrls = [];
    booklet.replaceChildren();
    const rule = $('page-rule');
    if (!result || !result.booklet || !result.booklet.layout) {
      booklet.hidden = true;
      document.body.classList.remove('has-booklet');
      return;
    }
    const {layout, words, mazes, answers} = result.booklet;
    const settings = result.settings;
    // The page's size for the print dialog, through the style sheet's
    // object model, which the page's policy allows.
    const sheet = rule.sheet;
    while (sheet.cssRules.length) sheet.deleteRule(0);
    sheet.insertRule(`@page { size: ${layout.width}pt ${layout.height}pt; margin: 0; }`);
    const pictures = [...mazes.map((bytes, i) => [bytes, i + 1]), ...answers.map((bytes, i) => [bytes, i + 1])];
    const perPage = layout.slots.length;
    const answerStart = mazes.length;
    let page = null;
    let captions = null;
    pictures.forEach(([bytes, number], index) => {
      const slotIndex = index < answerStart ? index % perPage : (index - answerStart) % perPage;
      if (slotIndex === 0) {
        page = document.createElement('div');
        page.className = 'sheet';
        page.style.width = layout.width + 'pt';
        page.style.height = layout.height + 'pt';
        captions = document.createElementNS(svgNamespace, 'svg');
        captions.setAttribute('class', 'captions');
        captions.setAttribute('viewBox', `0 0 ${layout.width} ${layout.height}`);
        page.append(captions);
        const foot = document.createElementNS(svgNamespace, 'text');
        foot.setAttribute('x', layout.width / 2);
        foot.setAttribute('y', layout.pageNumberBaseline);
        foot.setAttribute('font-size', layout.pageNumberPoints);
        foot.setAttribute('text-anchor', 'middle');
        foot.textContent = words.pageNumbers[language][booklet.children.length];
        captions.append(foot);
        // A maze page's codes, for the teacher, in small print over its number.
        const codes = index < answerStart ? words.footCodes[booklet.children.length] : '';
        if (codes) {
          const line = document.createElementNS(svgNamespace, 'text');
          line.setAttribute('x', layout.width / 2);
          line.setAttribute('y', layout.footCodeBaseline);
          line.setAttribute('font-size', layout.footCodePoints);
          line.setAttribute('text-anchor', 'middle');
          line.textContent = codes;
          line.dataset.room = layout.width - 2 * layout.slots[0].slot.left;
          line.dataset.points = layout.footCodePoints;
          captions.append(line);
        }
        booklet.append(page);
      }
      const slot = layout.slots[slotIndex];
      const url = URL.createObjectURL(new Blob([bytes], {type: 'image/svg+xml'}));
      bookletUrls.push(url);
      const image = document.createElement('img');
      image.src = url;
      image.alt = 'No. ' + number;
      // The SVG's whole picture, its blank border ring included, from the
      // layout's origin at its scale.
      image.style.left = slot.originX + 'pt';
      image.style.top = slot.originY + 'pt';
      image.style.width = slot.scale * settings.width * Core.cellUnits + 'pt';
      image.style.height = slot.scale * settings.height * Core.cellUnits + 'pt';
      page.append(image);
      const caption = document.createElementNS(svgNamespace, 'text');
      caption.setAttribute('x', slot.captionCentreX);
      caption.setAttribute('y', slot.captionBaseline);
      caption.setAttribute('font-size', layout.captionPoints);
      caption.setAttribute('text-anchor', 'middle');
      caption.textContent = index < answerStart ? words.mazes[language][number - 1] : words.answers[language][number - 1];
      caption.dataset.room = slot.slot.width;
      caption.dataset.points = layout.captionPoints;
      captions.append(caption);
    });
    booklet.hidden = false;
    document.body.classList.add('has-booklet');
    // A caption wider than its slot gets a smaller font, as in mazegen's
    // booklet, rather than running into its neighbour.
    for (const caption of booklet.querySelectorAll('text[data-room]')) {
      const length = caption.getComputedTextLength();
      const room = Number(caption.dataset.room);
      if (length > room) caption.setAttribute('font-size', Number(caption.dataset.points) * room / length);
    }
  }

  function saveBlob(blob, name) {
    const url = URL.createObjectURL(blob);
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  function download() {
    if (!lastResult) return;
    if (lastResult.archive) saveBlob(lastResult.archive, lastResult.stamp + '.zip');
    else if (lastResult.files.length === 1) saveBlob(new Blob([lastResult.files[0].bytes]), lastResult.files[0].name);
  }

  function showResult(result, settings) {
    lastResult = {...result, settings};
    $('seed').value = result.seed;
    $('result').hidden = false;
    drawPreview();
    buildBooklet(lastResult);
    $('print').hidden = !lastResult.booklet;
  }

  // ---------------------------------------------------------------- runs

  function setBusy(busy) {
    $('create').disabled = busy;
    $('progress-box').hidden = !busy;
    $('cancel').disabled = !busy;
  }

  // A run from the form: checks every field, then runs with a progress bar;
  // the result can be downloaded, previewed and printed.
  async function runFromForm() {
    const {settings, errors} = await checkSettings(formValues());
    showErrors(errors);
    if (Object.keys(errors).length) {
      setStatus('fixErrors');
      $(Object.keys(errors)[0]).focus();
      return;
    }
    await runSettings(settings, {zip: true, focus: true});
  }

  async function runSettings(settings, options) {
    setBusy(true);
    setStatus('working', {done: 0, total: settings.count * (settings.answer ? 2 : 1)});
    $('bar').value = 0;
    try {
      const several = settings.count * (settings.answer ? 2 : 1) > 1;
      const result = await runInWorker(settings, {
        zip: options.zip && several,
        preview: true,
        onProgress: (done, total) => {
          $('bar').value = done / total;
          setStatus('working', {done, total});
        },
      });
      showResult(result, {...settings, seed: result.seed});
      writeAddress({...settings, seed: result.seed});
      setStatus('done');
      if (options.focus) $('download').focus();
      return result;
    } catch (error) {
      if (error.message === 'cancelled') setStatus('cancelled');
      else if (error.core) setStatus('failed', {core: error.core});
      else setStatus('failed', {text: error.message});
      throw error;
    } finally {
      setBusy(false);
    }
  }

  // ---------------------------------------------------------------- script interface

  // MazeMaker.make(settings): the files mazegen would write for these
  // settings, each {name, bytes}. Bad settings are refused with the field's
  // name and its message in English.
  async function make(raw) {
    await ready;
    const values = {};
    for (const [name, value] of Object.entries(raw || {})) {
      if (!(name in Fields)) throw new Error(`unknown setting '${name}'`);
      values[name] = name === 'perPage' || typeof value === 'number' ? String(value) : value;
    }
    const {settings, errors} = await checkSettings(values);
    const names = Object.keys(errors);
    if (names.length) throw new Error(names.map((n) => `${n}: ${errorText(errors[n], 'en')}`).join(' '));
    setFormValues(settings);
    const result = await runSettings(settings, {zip: false});
    return result.files.map((file) => ({name: file.name, bytes: file.bytes}));
  }

  window.MazeMaker = {make};

  // ---------------------------------------------------------------- start

  // The form's ranges and choices as the core tells them: every number's
  // min and max, and the options of every list.
  function buildForm(core) {
    for (const [name, field] of Object.entries(Fields)) {
      const input = $(name);
      if (!input) continue;
      if (field.kind === 'int') {
        input.min = field.min;
        input.max = field.max;
        input.value = field.default;
      }
    }
    const options = (id, values, label = (value) => value) =>
      $(id).replaceChildren(...values.map((value) => new Option(label(value), value)));
    options('format', Fields.format.choices, (name) => name.toUpperCase());
    options('algorithm', core.carvings);
    options('perPage', Fields.perPage.choices);
    options('paper', Fields.paper.choices, (name) => name.toUpperCase());
    $('paper').options[0].dataset.text = 'noPaper';
    for (const option of $('paper').options) if (option.value === 'letter') option.dataset.text = 'letter';
    options('difficulty', Fields.difficulty.choices);
    const ratings = $('difficulty').options;
    ratings[0].dataset.text = 'anyDifficulty';
    ratings[1].dataset.text = 'easiest';
    ratings[ratings.length - 1].dataset.text = 'hardest';
  }

  // The module's description comes first: the fields are built from it.
  const ready = ask('describe', {}).then((core) => {
    Core = core;
    Fields = buildFields(core);
    buildForm(core);
  });

  async function start() {
    await ready;
    const address = readAddress();
    const asked = (navigator.languages && navigator.languages[0]) || navigator.language || 'ja';
    language = address.lang === 'en' || address.lang === 'ja' ? address.lang : asked.toLowerCase().startsWith('en') ? 'en' : 'ja';
    setFormValues(address.values);
    applyLanguage();
    $('settings').addEventListener('submit', (event) => {
      event.preventDefault();
      runFromForm().catch(() => {});
    });
    $('settings').addEventListener('change', updateDependentFields);
    $('cancel').addEventListener('click', cancelRun);
    $('download').addEventListener('click', download);
    $('print').addEventListener('click', () => window.print());
    $('showAnswer').addEventListener('change', drawPreview);
    $('language').addEventListener('click', () => {
      language = language === 'ja' ? 'en' : 'ja';
      applyLanguage();
    });
    document.body.dataset.ready = 'true';
    if (address.auto) runFromForm().catch(() => {});
  }

  start();
})();
