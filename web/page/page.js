// The page: its settings form, built from what the module describes; the
// runs in a worker; the result with its downloads, its gallery and its
// print view laid out by the core; and the script interface MazeMaker.make.
'use strict';

/* global strokeMaze */
(() => {
  // The page's own limit: every file of a run is kept in the tab's memory.
  const MaxCount = 1000;
  // The formats in the order the page offers them: first one that opens
  // on any computer.
  const FormatOrder = ['png', 'svg', 'wmf', 'json'];
  // The core's translations of its own messages, mazegen's catalogue put in
  // by the page's assembly: English by the Japanese text as written.
  const CoreTranslations = /*@CORE_TRANSLATIONS@*/{};

  // ---------------------------------------------------------------- texts

  const Texts = {
    ja: {
      title: '迷路メーカー',
      language: 'English',
      sheetGroup: 'プリント', lookGroup: '迷路の大きさと見た目', moreGroup: 'その他の設定',
      paper: '印刷用紙', noPaper: 'なし（ファイルだけ）', landscape: '横向き', perPage: '1ページの迷路数',
      count: '作成数', difficulty: 'むずかしさ', difficultyHint: '選ばなければ指定なし。2つ以上選ぶと順にくり返します。',
      titleField: '題名', nameLine: '名前と日付の欄', answer: '解答も作成', answersPerPage: '1ページの解答数',
      asPerPage: '迷路と同じ',
      width: '迷路幅', height: '迷路高', cellMm: 'マスの幅 (mm)', cellMmHint: '空欄ならページいっぱい',
      wallMm: '壁の太さ (mm)', wallMmHint: '空欄なら下の「壁の太さ」から',
      wallWidth: '壁の太さ', color: '壁の色', answerColor: '解答の色', answerStyle: '解答の線',
      solid: '実線', dashed: '破線', marks: '入口と出口に矢印',
      format: '形式', formatHint: 'PNG と SVG はどのパソコンでも開けます。WMF は Windows 用、JSON はプログラム用（迷路のグラフ）です。',
      dpi: '解像度 (dpi)', background: '背景', white: '白', transparent: '透明',
      shape: '格子の形', square: '四角', hex: '六角形', triangle: '三角形', circle: '円',
      algorithm: '掘り方', seed: '乱数の種', seedHint: '空欄なら押すたびに新しい迷路',
      code: '迷路のコード', codeHint: '解答ページに印刷されたコードで、その迷路を作り直します',
      stats: '測定値の表 (CSV)',
      create: '迷路作成', cancel: '中止', download: 'ダウンロード', downloadZip: 'ダウンロード (ZIP)',
      downloadStats: '表 (CSV)', print: '印刷', again: '同じ迷路をもう一度', usedSeed: '乱数の種',
      play: 'この迷路で遊ぶ', playCode: 'コードの迷路で遊ぶ',
      showAnswer: '解答を表示', preview: 'プレビュー', previewLabel: '迷路 No. {number}', gallery: '迷路の一覧',
      zoomHint: '迷路をタップすると拡大します', caption: 'No. {number}　乱数の種 {seed}',
      helpTitle: '使い方',
      help1: '用紙を選ぶと、プリントの形で印刷できます。「印刷」でブラウザーの印刷を開き、倍率は 100% にしてください。',
      help2: '押すたびに新しい迷路ができます。同じ迷路がほしいときは「同じ迷路をもう一度」を押すか、乱数の種を入力します。',
      help3: '解答ページに印刷されたコードを「その他の設定」の「迷路のコード」に入れると、その迷路を作り直せます。',
      help4: 'アドレスには設定が入ります。ブックマークやリンクで同じ設定のプリントを作れます。',
      working: '作成中… {done} / {total}', done: '作成しました。', cancelled: '中止しました。',
      failed: 'エラー: {text}', busy: '作成中です。終わるか中止してから作成してください。',
      required: '入力してください。',
      range: '{min}から{max}までの整数を入力してください。',
      decimalRange: '{min}から{max}までの数を入力してください。',
      colour: '6桁の16進数 (RRGGBB) を入力してください。',
      choice: '{choices} のどれかを選んでください。',
      flag: 'true か false を指定してください。',
      unsafe: '{value} は正確に扱える整数 (±{max}) を超えます。文字列で指定してください。',
      notCode: 'コードではありません（文字の誤り、不足、余分）。',
      withCode: 'コードがあるときは指定できません。大きさ、作成数、乱数の種、掘り方、むずかしさはコードのものです。',
      ratingSize: 'むずかしさ {rating} の迷路は {side} × {side} から作れます。',
      maskPicture: '絵の形の迷路', maskWord: '言葉の形の迷路', maskUnreadable: 'この絵は読めません。',
      maskPictureHint: '選んだ絵の暗い所（透明のある絵では不透明な所）が迷路になります。絵はこのページの中だけで読みます',
      maskWordHint: '言葉の字の形の迷路。絵を選んでいるときは絵の形です',
      maskEmpty: '形に迷路のマスになる所がありません（暗い所、透明のある絵では不透明な所）。',
      maskCarving: 'この掘り方は行と列で掘るので、形のある迷路には使えません。',
      shapeMask: '四角でない迷路には形（絵、言葉）を使えません。',
      shapeCarving: 'この掘り方は行と列で掘るので、四角でない迷路は掘れません。',
      shapeSize: 'この大きさの迷路の絵は 1 辺が {most} 単位を超えます。大きさを小さくしてください。',
      maskOfCode: 'このコードの迷路は別の形で作られています。',
      codeWithoutMask: 'このコードの迷路は形なしで作られています。',
      carvingRated: 'むずかしさを選ぶと、掘り方はそれに合わせて決まります。',
      tooLarge: '{reason}。{remedy}',
      lowerDpi: '解像度か大きさを下げてください。', smaller: '大きさを小さくしてください。',
      outOfMemory: 'メモリが足りないため作成できません。迷路を小さくするか、数を減らしてください。',
      fixErrors: '入力を確かめてください。',
      workerFailed: '{text}',
      papers: {a3: 'A3', a4: 'A4', a5: 'A5', b4: 'B4', b5: 'B5', letter: 'レター', legal: 'リーガル'},
      carvings: {
        'backtracker': ['深さ優先', '長く曲がりくねった道。行き止まりは少なめ'],
        'prim': ['プリム法', '短い枝分かれと行き止まりがたくさん'],
        'kruskal': ['クラスカル法', '短い行き止まりが全体に散らばる'],
        'wilson': ['ウィルソン法', 'かたよりのない迷路'],
        'aldous-broder': ['アルダス・ブローダー法', 'かたよりのない迷路。大きいと時間がかかる'],
        'hunt-and-kill': ['ハント・アンド・キル法', '深さ優先に似た長い道'],
        'growing-tree': ['成長木法', '深さ優先とプリム法の中間'],
        'sidewinder': ['サイドワインダー法', 'いちばん上の行がまっすぐな一本道'],
        'binary-tree': ['二分木法', '上と右の端がまっすぐな道。ななめにかたよる'],
        'eller': ['エラー法', '1行ずつ作る。横に長い道が多め'],
      },
    },
    en: {
      title: 'Maze maker',
      language: '日本語',
      sheetGroup: 'Worksheet', lookGroup: 'Size and look', moreGroup: 'More settings',
      paper: 'Paper for printing', noPaper: 'None (files only)', landscape: 'Landscape', perPage: 'Mazes a page',
      count: 'Number of mazes', difficulty: 'Difficulty',
      difficultyHint: 'None chosen: any. Two or more: they take turns.',
      titleField: 'Title', nameLine: 'A line for the name and date', answer: 'Also make answer keys',
      answersPerPage: 'Answers a page', asPerPage: 'As the mazes',
      width: 'Maze width', height: 'Maze height', cellMm: 'Cell width (mm)', cellMmHint: 'empty: the maze fills its place',
      wallMm: 'Wall width (mm)', wallMmHint: 'empty: from “Wall width” below',
      wallWidth: 'Wall width', color: 'Wall colour', answerColor: 'Answer colour', answerStyle: 'Answer line',
      solid: 'Solid', dashed: 'Dashed', marks: 'Arrows at the entrance and the exit',
      format: 'Format', formatHint: 'PNG and SVG open on any computer; WMF is for Windows, JSON for programs (the maze as a graph).',
      dpi: 'Resolution (dpi)', background: 'Background', white: 'White', transparent: 'Transparent',
      shape: 'Grid', square: 'Square', hex: 'Hexagons', triangle: 'Triangles', circle: 'Circle',
      algorithm: 'Carving', seed: 'Seed', seedHint: 'left empty, a new maze at every press',
      code: 'Maze code', codeHint: 'the code printed on the answer pages makes that maze again',
      stats: 'Table of measures (CSV)',
      create: 'Create mazes', cancel: 'Cancel', download: 'Download', downloadZip: 'Download (ZIP)',
      downloadStats: 'Table (CSV)', print: 'Print', again: 'Make the same mazes again', usedSeed: 'Seed',
      play: 'Play this maze', playCode: 'Play the maze of this code',
      showAnswer: 'Show the answer', preview: 'Preview', previewLabel: 'Maze No. {number}', gallery: 'The mazes',
      zoomHint: 'Tap the maze to zoom in', caption: 'No. {number}  seed {seed}',
      helpTitle: 'How to use it',
      help1: 'Choose a paper to print worksheets: Print opens the browser\'s print; keep its scale at 100 %.',
      help2: 'Every press makes new mazes. For the same ones again, press Make the same mazes again, or type a seed.',
      help3: 'The code printed on an answer page, typed into Maze code under More settings, makes that maze again.',
      help4: 'The address holds the settings: a bookmark or a link makes worksheets of the same settings.',
      working: 'Working… {done} / {total}', done: 'The mazes are made.', cancelled: 'Cancelled.',
      failed: 'Error: {text}', busy: 'Mazes are being made: wait for them or cancel first.',
      required: 'Enter a value.',
      range: 'Enter a whole number from {min} to {max}.',
      decimalRange: 'Enter a number from {min} to {max}.',
      colour: 'Enter six hex digits, RRGGBB.',
      choice: 'Choose one of {choices}.',
      flag: 'Give true or false.',
      unsafe: '{value} is beyond the whole numbers a script can hold exactly (±{max}): give it as a string.',
      notCode: 'This is not a maze code (a wrong, missing or extra character).',
      withCode: 'Not with a code: the size, the number of mazes, the seed, the carving and the difficulty are the code\'s.',
      ratingSize: 'Mazes of difficulty {rating} can be made from {side} × {side} up.',
      maskPicture: 'Maze in the shape of a picture', maskWord: 'Maze in the shape of a word',
      maskUnreadable: 'This picture cannot be read.',
      maskPictureHint: 'the dark parts (the opaque ones, in a picture with transparency) make the maze; the picture is read in this page alone',
      maskWordHint: 'the maze in the shape of the word\'s letters; a picture picked comes first',
      maskEmpty: 'The shape has no part to make a cell of (dark, or opaque in a picture with transparency).',
      maskCarving: 'This carving goes by rows and columns and cannot carve a shaped maze.',
      shapeMask: 'A maze of another grid than the square cannot take a shape (picture or word).',
      shapeCarving: 'This carving goes by rows and columns and cannot carve a grid other than the square.',
      shapeSize: 'The picture of a maze of this size is over {most} units a side. Make the maze smaller.',
      maskOfCode: 'The code\'s maze was made on another shape.',
      codeWithoutMask: 'The code\'s maze was made without a shape.',
      carvingRated: 'With a difficulty the carving is chosen for it.',
      tooLarge: '{reason}. {remedy}',
      lowerDpi: 'Lower the resolution or the size.', smaller: 'Make the maze smaller.',
      outOfMemory: 'Not enough memory to make these mazes. Make them smaller or fewer.',
      fixErrors: 'Check the settings.',
      workerFailed: '{text}',
      papers: {a3: 'A3', a4: 'A4', a5: 'A5', b4: 'B4 (JIS)', b5: 'B5 (JIS)', letter: 'Letter', legal: 'Legal'},
      carvings: {
        'backtracker': ['Depth-first', 'long winding corridors, few dead ends'],
        'prim': ['Prim\'s', 'many short branches and dead ends'],
        'kruskal': ['Kruskal\'s', 'short dead ends spread all over'],
        'wilson': ['Wilson\'s', 'no bias: every maze as likely'],
        'aldous-broder': ['Aldous–Broder', 'no bias; slow for large mazes'],
        'hunt-and-kill': ['Hunt-and-kill', 'long corridors, much like depth-first'],
        'growing-tree': ['Growing tree', 'between depth-first and Prim\'s'],
        'sidewinder': ['Sidewinder', 'the top row one straight corridor'],
        'binary-tree': ['Binary tree', 'straight corridors along the top and the right; a diagonal bias'],
        'eller': ['Eller\'s', 'made row by row, many long corridors across'],
      },
    },
  };

  function format(text, values) {
    return text.replace(/\{(\w+)\}/g, (_, key) => String(values[key]));
  }

  // A message of the core ({key, arguments}, its Japanese text and what
  // goes into its %1$s, %2$s, ...) in the page's language; one of the
  // page's own ({page, values}) from its table.
  function messageText(message, lang, inner = false) {
    if (message.page) return format(Texts[lang][message.page], message.values || {});
    const pattern = lang === 'ja' ? message.key : CoreTranslations[message.key] || message.key;
    // The messages inside it take the placeholders after its plain arguments.
    const values = [...message.arguments, ...(message.messages || []).map((inner) => messageText(inner, lang, true))];
    const text = pattern.replace(/%(\d+)\$s|%%/g, (whole, n) => (n ? String(values[n - 1] ?? whole) : '%'));
    return lang === 'en' && !inner ? text.charAt(0).toUpperCase() + text.slice(1) : text;
  }

  // An error of a field: a key of the page's texts with its values, or a
  // message of the core with what to do about it.
  function errorText(error, lang) {
    if (error.message) {
      const reason = messageText(error.message, lang);
      return error.remedy ? format(Texts[lang].tooLarge, {reason, remedy: Texts[lang][error.remedy]}) : reason;
    }
    if (error.key === 'choice') return format(Texts[lang].choice, {choices: choiceNames(error.field, lang)});
    return format(Texts[lang][error.key], error);
  }

  // A list's choices as the page names them, in its language.
  function choiceNames(name, lang) {
    // The carvings with the names a script gives them.
    const named = {paper: (v) => Texts[lang].papers[v] || v.toUpperCase(), format: (v) => v.toUpperCase(),
                   algorithm: (v) => `${(Texts[lang].carvings[v] || [v])[0]} (${v})`}[name] || ((v) => v);
    return Fields[name].choices.filter(Boolean).map(named).join(lang === 'ja' ? '、' : ', ');
  }

  // ---------------------------------------------------------------- settings

  // mazegen's options in camelCase, in the form's order, with their
  // defaults, their ranges and their choices as the module describes them.
  // needs: the setting means something only when that one is set.
  let Core = null;
  let Fields = null;

  function buildFields(core) {
    const r = core.ranges;
    const numbers = (name, fallback) => ({kind: 'int', min: r[name].min, max: r[name].max, default: fallback});
    const grids = core.grids.map((g) => String(g.perPage));
    const formats = FormatOrder.filter((name) => core.formats.some((f) => f.name === name))
      .concat(core.formats.map((f) => f.name).filter((name) => !FormatOrder.includes(name)));
    const fields = {
      paper: {kind: 'choice', choices: ['', ...core.papers.map((p) => p.name)], default: ''},
      landscape: {kind: 'flag', default: false, needs: 'paper'},
      perPage: {kind: 'choice', choices: grids, default: grids[0], needs: 'paper'},
      count: {kind: 'int', min: 1, max: MaxCount, default: 1},
      difficulty: {kind: 'ratings', min: r.difficulty.min, max: r.difficulty.max, default: []},
      title: {kind: 'text', default: '', needs: 'paper'},
      nameLine: {kind: 'flag', default: false, needs: 'paper'},
      answer: {kind: 'flag', default: false},
      answersPerPage: {kind: 'choice', choices: ['', ...core.answerGrids.map((g) => String(g.perPage))], default: '',
                       needs: 'paper'},
      width: numbers('width', 10),
      height: numbers('height', 10),
      cellMm: {kind: 'mm', min: r.cellMm.min, max: r.cellMm.max, default: '', needs: 'paper'},
      wallMm: {kind: 'mm', min: r.wallMm.min, max: r.wallMm.max, default: '', needs: 'paper'},
      wallWidth: numbers('wallWidth', 1),
      color: {kind: 'colour', default: '000000'},
      answerColor: {kind: 'colour', default: 'ff0000'},
      marks: {kind: 'flag', default: false},
      format: {kind: 'choice', choices: formats, default: formats[0]},
      dpi: numbers('dpi', core.referenceDpi),
      background: {kind: 'choice', choices: ['white', 'transparent'], default: 'white'},
      algorithm: {kind: 'choice', choices: core.carvings, default: core.carvings[0]},
      shape: {kind: 'choice', choices: (core.shapes || [{name: 'square'}]).map((s) => s.name), default: 'square'},
      seed: {kind: 'seed', max: BigInt(core.seedMax), default: ''},
      code: {kind: 'code', default: ''},
      stats: {kind: 'flag', default: false},
    };
    if (core.answerStyles && core.answerStyles.length)
      fields.answerStyle = {kind: 'choice', choices: core.answerStyles, default: core.answerStyles[0]};
    return fields;
  }

  // The settings a code decides, as mazegen's --code.
  const CodeDecides = ['width', 'height', 'count', 'seed', 'algorithm', 'difficulty', 'shape'];

  const Flags = {true: true, 1: true, yes: true, on: true, false: false, 0: false, no: false, off: false};

  // Checks one field's value, a text from the form or the address or a
  // value of a script (strict: its type must be the setting's); returns
  // [value, error], the error a key of Texts with its values.
  function checkField(name, raw, strict) {
    const field = Fields[name];
    if (strict && typeof raw === 'number' && !Number.isSafeInteger(raw) && field.kind !== 'mm')
      return [null, {key: 'unsafe', value: raw, max: Number.MAX_SAFE_INTEGER}];
    if (strict && field.kind === 'flag' && typeof raw !== 'boolean') return [null, {key: 'flag'}];
    if (strict && typeof raw === 'object' && !(field.kind === 'ratings' && Array.isArray(raw)))
      return [null, {key: 'required'}];
    const text = Array.isArray(raw) ? raw.join(',') : String(raw).trim();
    switch (field.kind) {
      case 'int': {
        if (text === '') return [null, {key: 'required'}];
        if (!/^[0-9]+$/.test(text) || Number(text) < field.min || Number(text) > field.max)
          return [null, {key: 'range', min: field.min, max: field.max}];
        return [Number(text), null];
      }
      case 'mm': {
        if (text === '') return ['', null];
        const value = Number(text);
        if (!/^[0-9]*\.?[0-9]+$/.test(text) || value < field.min || value > field.max)
          return [null, {key: 'decimalRange', min: field.min, max: field.max}];
        return [value, null];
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
        const value = text.toLowerCase();
        return field.choices.includes(value) ? [value, null] : [null, {key: 'choice', field: name}];
      }
      case 'ratings': {
        // "2,4" takes turns, "1-3" is 1, 2, 3; "" or "0" asks for none.
        if (text === '' || text === '0') return [[], null];
        const ratings = [];
        for (const part of text.split(',')) {
          const range = /^\s*(\d+)\s*(?:-\s*(\d+)\s*)?$/.exec(part);
          const first = range && Number(range[1]);
          const last = range && Number(range[2] ?? range[1]);
          if (!range || first < field.min || last > field.max || last < first)
            return [null, {key: 'range', min: field.min, max: field.max}];
          for (let rating = first; rating <= last; rating++) ratings.push(rating);
        }
        return [ratings, null];
      }
      case 'flag': {
        if (typeof raw === 'boolean') return [raw, null];
        const value = Flags[text.toLowerCase()];
        if (text === '') return [true, null];  // a flag named without a value, as ?answer
        return value === undefined ? [null, {key: 'flag'}] : [value, null];
      }
      case 'text':
        return [text, null];
      case 'code':
        return [text.toUpperCase(), null];
    }
    return [null, {key: 'required'}];
  }

  // The settings from raw values (what is missing takes its default), and
  // the errors by field name: first each field's own, then, where those
  // pass, the core's reasons why the settings cannot be made.
  async function checkSettings(raw, strict = false) {
    const settings = {};
    const errors = {};
    // A mask the page made (its pixels), which no field holds.
    if (raw.mask === Unreadable) errors.mask = {key: 'maskUnreadable'};
    else if (raw.mask) settings.mask = raw.mask;
    for (const name of Object.keys(Fields)) {
      const given = raw[name] !== undefined && raw[name] !== null;
      const [value, error] = given ? checkField(name, raw[name], strict) : [Fields[name].default, null];
      if (error) errors[name] = error;
      else settings[name] = value;
    }
    if (settings.code) {
      const code = await ask('decodeCode', {text: settings.code});
      if (!code) errors.code = {key: 'notCode'};
      const clash = CodeDecides.find((name) => raw[name] !== undefined && raw[name] !== '' && strict);
      if (code && clash) errors[clash] = {key: 'withCode'};
      if (code && !clash) Object.assign(settings, code, {difficulty: code.difficulty ? [code.difficulty] : []});
    }
    // A word is set at the grid's size, the code's where one is given.
    if (!settings.mask && typeof raw.maskWord === 'string' && raw.maskWord !== '' && !errors.width && !errors.height)
      settings.mask = wordPixels(raw.maskWord, settings.width, settings.height);
    // As mazegen's --difficulty: the carving is the rating's to choose.
    if (!settings.code && settings.difficulty && settings.difficulty.length && !errors.algorithm &&
        settings.algorithm !== Fields.algorithm.default)
      errors.algorithm = {key: 'carvingRated'};
    if (!Object.keys(errors).length) {
      const check = coreSettings(settings);
      if (check.title) check.titleMissing = undrawableCharacters(check.title);
      const refused = await ask('check', {settings: check});
      for (const [name, message] of Object.entries(refused)) {
        errors[name] = message.page ? {key: message.page, ...message.values}
                     : {message, remedy: name === 'dpi' ? 'lowerDpi' : name === 'width' ? 'smaller' : null};
      }
    }
    return {settings, errors};
  }

  // The code points of the text's characters that no font of the browser's
  // draws in the print view's sheets: the browser falls back to the
  // system's fonts by itself, as mazegen does through fontconfig, and a
  // character that none of them has is drawn as the missing glyph, the same
  // picture as a code point no font has (U+0378, unassigned). Spaces are
  // left alone: their picture is empty whatever the font.
  function undrawableCharacters(text) {
    const side = 64;
    const context = new OffscreenCanvas(side, side).getContext('2d', {willReadFrequently: true});
    context.font = '48px "IPAGothic", sans-serif';  // the sheets' words' font (page.css)
    context.textBaseline = 'middle';
    const picture = (character) => {
      context.clearRect(0, 0, side, side);
      context.fillText(character, 4, side / 2);
      return `${context.measureText(character).width} ${context.getImageData(0, 0, side, side).data.join()}`;
    };
    const none = picture('\u0378');
    const missing = [];
    for (const character of new Set(text)) {
      if (/\s/u.test(character)) continue;
      if (picture(character) === none) missing.push(character.codePointAt(0));
    }
    return missing;
  }

  // The settings as the module takes them: those that mean nothing without
  // another left out.
  function coreSettings(settings, extra = {}) {
    const out = {};
    for (const [name, value] of Object.entries(settings)) {
      const needs = Fields[name] && Fields[name].needs;
      if (needs && !settings[needs]) continue;
      out[name] = value;
    }
    if (!settings.answer) delete out.answersPerPage;
    if (out.perPage !== undefined) out.perPage = Number(out.perPage);
    if (out.answersPerPage !== undefined) out.answersPerPage = Number(out.answersPerPage || out.perPage);
    for (const name of ['cellMm', 'wallMm']) if (out[name] === '') delete out[name];
    return {...out, ...extra};
  }

  // The seed mazegen takes when none is given: the UTC time of day in
  // milliseconds; a press within the same millisecond takes the next.
  let lastClockSeed = -1;
  function clockSeed() {
    let seed = Date.now() % 86400000;
    if (seed === lastClockSeed) seed = (seed + 1) % 86400000;
    lastClockSeed = seed;
    return String(seed);
  }

  function localMoment(date) {
    return {year: date.getFullYear(), month: date.getMonth() + 1, day: date.getDate(),
            hour: date.getHours(), minute: date.getMinutes(), second: date.getSeconds()};
  }

  // ---------------------------------------------------------------- the workers

  function workerSource() {
    // In the single file the worker's script is part of the page.
    const inline = document.getElementById('worker-source');
    if (inline) return URL.createObjectURL(new Blob([inline.textContent], {type: 'text/javascript'}));
    return 'worker.js';
  }

  // Two workers: one that answers the page's questions to the core at
  // once (what it offers, why settings cannot be made, a maze to look at),
  // and one for the runs, which Cancel ends.
  let helper = null;
  const questions = new Map();
  let nextQuestion = 1;

  function ask(type, body) {
    if (!helper) {
      helper = new Worker(workerSource());
      helper.onmessage = (event) => {
        const waiter = questions.get(event.data.id);
        questions.delete(event.data.id);
        if (!waiter) return;
        if (event.data.error !== undefined) waiter.reject(new Error(event.data.error));
        else waiter.resolve(event.data.answer);
      };
      // A helper that cannot start (its module not to be had) answers no
      // question: each fails rather than waits.
      helper.onerror = (event) => {
        for (const waiter of questions.values()) waiter.reject(new Error(event.message || 'worker'));
        questions.clear();
        helper = null;
      };
    }
    const id = nextQuestion++;
    return new Promise((resolve, reject) => {
      questions.set(id, {resolve, reject});
      helper.postMessage({type, id, ...body});
    });
  }

  let worker = null;
  let job = null;  // the run under way: {resolve, reject, onFile, onProgress}

  function startWorker() {
    worker = new Worker(workerSource());
    let heard = false;
    worker.onmessage = (event) => {
      heard = true;
      const message = event.data;
      if (!job) return;
      if (message.type === 'file') job.onFile(message);
      else if (message.type === 'progress') job.onProgress(message.done, message.total);
      else if (message.type === 'done') finishJob(null, message);
      else if (message.type === 'error') finishJob(Object.assign(new Error('failed'), {core: message.error}));
    };
    worker.onerror = (event) => {
      // A worker whose scripts did not load is started once more: one
      // ended by Cancel while it loaded them can take that load down with it.
      if (!heard && job && !job.retried) {
        job.retried = true;
        worker.terminate();
        startWorker();
        worker.postMessage(job.message);
        return;
      }
      finishJob(new Error(event.message || 'worker'));
    };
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
    if (!worker) startWorker();
    const moment = localMoment(new Date());
    const files = [];
    return new Promise((resolve, reject) => {
      const message = {settings: {...settings, moment}, zip: options.zip, booklet: options.booklet};
      job = {resolve, reject, message, onFile: (file) => files.push({name: file.name, bytes: file.bytes}),
             onProgress: options.onProgress || (() => {})};
      worker.postMessage(message);
    }).then((result) => ({...result, files}));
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
    for (const option of $('paper').options) if (option.value) option.textContent = paperName(option.value);
    for (const option of $('algorithm').options) option.textContent = carvingWords(option.value)[0];
    describeCarving();
    $('preview').setAttribute('aria-label', format(texts().previewLabel, {number: viewing || 1}));
    showErrors(currentErrors);
    if (statusKey) $('status').textContent = statusText(statusKey);
    // Everything a run showed, in the new language: the viewer's and the
    // gallery's captions, and the print view's words.
    if (lastResult) {
      showViewer(viewing);
      labelGallery();
      buildBooklet(lastResult);
    }
  }

  function paperName(name) {
    return texts().papers[name] || name.toUpperCase();
  }

  function carvingWords(name) {
    return texts().carvings[name] || [name, ''];
  }

  // A small picture of a grid of the shape, drawn in the text's colour.
  function shapePicture(name) {
    const lines = {
      square: 'M2 2h16v16H2zM2 10h16M10 2v16',
      hex: 'M6 2.5h8l4 7.5-4 7.5H6L2 10zM2 10h16',
      triangle: 'M10 2l8 15H2zM6 9.5h8M10 17L6 9.5M10 17l4-7.5',
      circle: 'M10 2a8 8 0 1 0 0.01 0zM10 6a4 4 0 1 0 0.01 0zM10 2v4M18 10h-4M2 10h4',
    }[name] || '';
    return `<svg viewBox="0 0 20 20" width="20" height="20"><path d="${lines}" fill="none" stroke="currentColor" stroke-width="1.5"/></svg>`;
  }

  // The chosen shape's picture marked, and the carvings it cannot take off.
  function describeShape() {
    const shape = $('shape').value;
    for (const button of $('shape-pictures').children) button.classList.toggle('chosen', button.dataset.shape === shape);
    const taken = (Core.shapes || []).find((s) => s.name === shape);
    for (const option of $('algorithm').options)
      option.disabled = Boolean(taken) && !taken.carvings.includes(option.value);
  }

  function describeCarving() {
    $('algorithm-hint').textContent = carvingWords($('algorithm').value)[1];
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
      const target = name === 'difficulty' ? $('difficulty-choices') : input;
      if (error) target.setAttribute('aria-invalid', 'true');
      else target.removeAttribute('aria-invalid');
      // An error under "more" opens it.
      if (error && $('more').contains(input)) $('more').open = true;
    }
    $('mask-error').textContent = errors.mask ? errorText(errors.mask, language) : '';
    if (errors.mask) $('more').open = true;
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
      // What a code decides, or a difficulty, is off on the form.
      if (input.disabled && name !== 'difficulty') delete raw[name];
    }
    if (String(raw.code || '').trim()) for (const name of CodeDecides) delete raw[name];
    if (maskPicture) raw.mask = maskPicture;
    else if ($('mask-word').value !== '') raw.maskWord = $('mask-word').value;
    return raw;
  }

  // ---------------------------------------------------------------- masks

  // The picture picked for the maze's shape, decoded by the browser itself:
  // its pixels as they stand in the file, which never leave the page. Null
  // when none is picked.
  const Unreadable = 'unreadable';
  let maskPicture = null;
  let maskReading = Promise.resolve();
  async function readMaskPicture(file) {
    maskPicture = null;
    if (!file) return;
    const bitmap = await createImageBitmap(file, {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    maskPicture = {width: bitmap.width, height: bitmap.height,
                   pixels: context.getImageData(0, 0, bitmap.width, bitmap.height).data};
    bitmap.close();
  }

  // A word set in the page's font, bold, as large as the grid's interior
  // (width - 2 x height - 2 cells) holds it and centred, a pixel a cell:
  // the core takes the cells it covers by half or more, as mazegen's
  // --mask-text does with the captions' font.
  function wordPixels(word, width, height) {
    const columns = width - 2;
    const rows = height - 2;
    const context = new OffscreenCanvas(columns, rows).getContext('2d');
    const probe = 100;
    context.font = `bold ${probe}px ${getComputedStyle(document.body).fontFamily}`;
    const ink = context.measureText(word);
    const inkWidth = ink.actualBoundingBoxLeft + ink.actualBoundingBoxRight;
    const inkHeight = ink.actualBoundingBoxAscent + ink.actualBoundingBoxDescent;
    if (inkWidth > 0 && inkHeight > 0) {
      const scale = Math.min(columns / inkWidth, rows / inkHeight);
      context.translate((columns - inkWidth * scale) / 2, (rows - inkHeight * scale) / 2);
      context.scale(scale, scale);
      context.fillText(word, ink.actualBoundingBoxLeft, ink.actualBoundingBoxAscent);
    }
    return {width: columns, height: rows, pixels: context.getImageData(0, 0, columns, rows).data};
  }

  function setFormValues(values) {
    for (const [name, value] of Object.entries(values)) {
      const input = $(name);
      if (!input || value === undefined || value === null) continue;
      if (input.type === 'checkbox') input.checked = value === true || Flags[String(value).toLowerCase()] === true;
      else if (input.type === 'color') input.value = '#' + String(value).replace(/^#/, '');
      else input.value = Array.isArray(value) ? value.join(',') : value;
    }
    showRatings();
    updateDependentFields();
  }

  // The difficulty as five toggles, one for each rating, whose checked
  // ones are the list.
  function buildRatings() {
    const box = $('difficulty-choices');
    box.replaceChildren();
    for (let rating = Fields.difficulty.min; rating <= Fields.difficulty.max; rating++) {
      const id = `difficulty-${rating}`;
      const label = document.createElement('label');
      label.className = 'toggle';
      label.htmlFor = id;
      const input = document.createElement('input');
      input.type = 'checkbox';
      input.id = id;
      input.value = String(rating);
      input.addEventListener('change', readRatings);
      // The stars for the eye, the number for a screen reader.
      const stars = document.createElement('span');
      stars.textContent = '★'.repeat(rating);
      stars.setAttribute('aria-hidden', 'true');
      const number = document.createElement('span');
      number.className = 'unseen';
      number.textContent = String(rating);
      label.append(input, stars, number);
      box.append(label);
    }
  }

  function readRatings() {
    const chosen = [...$('difficulty-choices').querySelectorAll('input:checked')].map((i) => i.value);
    $('difficulty').value = chosen.join(',');
    updateDependentFields();
  }

  function showRatings() {
    const [ratings] = checkField('difficulty', $('difficulty').value, false);
    for (const input of $('difficulty-choices').querySelectorAll('input'))
      input.checked = (ratings || []).includes(Number(input.value));
  }

  // A code typed in shows what it decides in the fields it rules out.
  async function showCode() {
    const code = await ask('decodeCode', {text: $('code').value.trim()});
    if (!code) return;
    setFormValues({width: code.width, height: code.height, seed: code.seed, count: code.number,
                   algorithm: code.algorithm, difficulty: code.difficulty ? String(code.difficulty) : '',
                   shape: code.shape});
    describeShape();
  }

  // Fields that only mean something with another are off without it.
  function updateDependentFields() {
    const paper = $('paper').value !== '';
    for (const [name, field] of Object.entries(Fields)) if (field.needs === 'paper') $(name).disabled = !paper;
    const raster = Core.formats.some((f) => f.name === $('format').value && f.raster);
    $('dpi').disabled = !raster;
    $('background').disabled = !raster;
    const answer = $('answer').checked;
    $('answerColor').disabled = !answer;
    if (Fields.answerStyle) $('answerStyle').disabled = !answer;
    $('answersPerPage').disabled = !paper || !answer;
    const code = $('code').value.trim() !== '';
    for (const name of CodeDecides) if (name !== 'difficulty') $(name).disabled = code;
    for (const button of $('shape-pictures').children) button.disabled = code;
    for (const input of $('difficulty-choices').querySelectorAll('input')) input.disabled = code;
    if (!code) $('algorithm').disabled = $('difficulty').value !== '' && $('difficulty').value !== '0';
    // What belongs to a paper or to a raster format is out of the way
    // without it; the rest shows greyed when it is off.
    for (const [name, field] of Object.entries(Fields)) {
      const box = $(name).closest('.field');
      if (!box) continue;
      box.classList.toggle('off', $(name).disabled && name !== 'difficulty');
      box.hidden = (field.needs === 'paper' && !paper) || ((name === 'dpi' || name === 'background') && !raster);
    }
  }

  // The address holds the settings, and the seed only where the user fixed
  // one, so that a link or a reload makes mazes of the same settings (the
  // same mazes with a fixed seed).
  function writeAddress(settings) {
    const params = new URLSearchParams();
    for (const name of Object.keys(Fields)) {
      let value = settings[name];
      if (value === undefined || value === null) continue;
      if (Array.isArray(value)) value = value.join(',');
      if (name === 'code' ? !value : String(value) === String(Fields[name].default)) continue;
      if (settings.code && CodeDecides.includes(name)) continue;
      params.set(name, value === true ? '1' : value === false ? '0' : String(value));
    }
    if (language === 'en') params.set('lang', 'en');
    history.replaceState(null, '', '?' + params.toString());
  }

  function readAddress() {
    const params = new URLSearchParams(location.search);
    const values = {};
    for (const name of Object.keys(Fields)) if (params.has(name)) values[name] = params.get(name);
    return {values, auto: params.has('auto'), play: params.has('play'), lang: params.get('lang')};
  }

  // ---------------------------------------------------------------- the result

  // The drawings of the run's mazes, by number: {maze, answer}, those the
  // print view came with, or the one in the large view, asked of the helper
  // as it is looked at; a thumbnail's is drawn and let go.
  let drawings = new Map();
  let viewing = 0;
  // Mazes of more cells than this show as numbers alone in the gallery: at
  // a thumbnail's size they would be grey.
  const ThumbnailCells = 250000;
  // A thumbnail's side in CSS pixels, as the style sheet gives it.
  const ThumbnailSide = 96;

  function drawingOf(number, keep = true) {
    if (drawings.has(number)) return drawings.get(number);
    const result = lastResult;
    // The large view shows a PNG's own pixels where they fit.
    const asked = ask('drawing', {settings: coreSettings(result.settings, {seed: result.seed}), number, png: keep});
    if (keep) {
      // The large view keeps one maze's drawing besides the print view's.
      if (!result.booklet) drawings.clear();
      drawings.set(number, asked);
    }
    return asked;
  }

  // Draws a maze (or its answer) to fit a canvas box of side pixels: a
  // PNG's raster from the core, where it comes with one and fits, as its
  // own pixels each a whole number of the canvas's; else its drawing scaled.
  function paint(canvas, drawing, settings, side) {
    if (drawing.svg) return paintSvg(canvas, drawing.svg, side);
    const context = canvas.getContext('2d');
    const width = drawing.columns * Core.cellUnits;
    const height = drawing.rows * Core.cellUnits;
    const box = side * (window.devicePixelRatio || 1);
    const png = drawing.png;
    const times = png ? Math.floor(Math.min(box / png.width, box / png.height)) : 0;
    canvas.style.imageRendering = times >= 1 ? 'pixelated' : '';
    if (times >= 1) {
      paintPng(canvas, png, times);
      return;
    }
    const scale = Math.min(box / width, box / height);
    canvas.width = Math.max(1, Math.ceil(width * scale));
    canvas.height = Math.max(1, Math.ceil(height * scale));
    context.fillStyle = '#ffffff';
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.scale(scale, scale);
    // A line thinner than a pixel would vanish.
    strokeMaze(context, drawing, settings, Math.max(settings.wallWidth, 1 / scale), Core.cellUnits,
               answerLineOf(settings));
  }

  // The core's SVG of a maze scaled to fit a box of side pixels, over white.
  async function paintSvg(canvas, svg, side) {
    const image = new Image();
    const url = URL.createObjectURL(new Blob([svg], {type: 'image/svg+xml'}));
    try {
      image.src = url;
      await image.decode();
    } finally {
      URL.revokeObjectURL(url);
    }
    const box = side * (window.devicePixelRatio || 1);
    const scale = Math.min(box / image.naturalWidth, box / image.naturalHeight);
    canvas.style.imageRendering = '';
    canvas.width = Math.max(1, Math.ceil(image.naturalWidth * scale));
    canvas.height = Math.max(1, Math.ceil(image.naturalHeight * scale));
    const context = canvas.getContext('2d');
    context.fillStyle = '#ffffff';
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.drawImage(image, 0, 0, canvas.width, canvas.height);
  }

  // A PNG's scanlines of palette indices as the canvas's pixels, each pixel
  // times × times, over white.
  function paintPng(canvas, png, times) {
    const image = new ImageData(png.width, png.height);
    const stride = Math.ceil(png.width * png.bits / 8) + 1;  // a filter byte, then the packed indices
    const mask = (1 << png.bits) - 1;
    for (let y = 0; y < png.height; y++) {
      for (let x = 0; x < png.width; x++) {
        const bit = x * png.bits;
        const index = (png.lines[y * stride + 1 + (bit >> 3)] >> (8 - png.bits - (bit & 7))) & mask;
        image.data.set(png.palette.slice(4 * index, 4 * index + 4), 4 * (y * png.width + x));
      }
    }
    const source = new OffscreenCanvas(png.width, png.height);
    source.getContext('2d').putImageData(image, 0, 0);
    canvas.width = png.width * times;
    canvas.height = png.height * times;
    const context = canvas.getContext('2d');
    context.fillStyle = '#ffffff';
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.imageSmoothingEnabled = false;
    context.drawImage(source, 0, 0, canvas.width, canvas.height);
  }

  // The answer's line in the files of these settings, as the core draws it.
  function answerLineOf(settings) {
    const line = Core.answerLines[settings.wallWidth];
    return {...line, dashed: line.dashed || settings.answerStyle === 'dashed'};
  }

  // The large view of maze number, with its answer on request; a tap
  // zooms it.
  async function showViewer(number) {
    viewing = number;
    const result = lastResult;
    const canvas = $('preview');
    canvas.setAttribute('aria-label', format(texts().previewLabel, {number}));
    $('viewer-caption').textContent = format(texts().caption, {number, seed: result.seed});
    const pair = await drawingOf(number);
    if (result !== lastResult || viewing !== number) return;
    const zoomed = $('zoom-box').classList.contains('zoomed');
    const side = Math.min($('viewer').clientWidth || 480, 480) * (zoomed ? 3 : 1);
    paint(canvas, $('showAnswer').checked ? pair.answer : pair.maze, result.settings, side);
    for (const item of $('gallery').children) item.querySelector('button').ariaPressed = String(item.dataset.number == number);
  }

  // Thumbnails of every maze of the run, each drawn when it comes into view.
  let galleryWatch = null;
  function buildGallery() {
    const gallery = $('gallery');
    if (galleryWatch) galleryWatch.disconnect();
    gallery.replaceChildren();
    if (!lastResult) return;
    const result = lastResult;
    // Drawn a little before they scroll into view.
    galleryWatch = new IntersectionObserver((entries) => {
      for (const entry of entries) {
        if (!entry.isIntersecting) continue;
        galleryWatch.unobserve(entry.target);
        const number = Number(entry.target.dataset.number);
        drawingOf(number, false).then((pair) => {
          if (result === lastResult) paint(entry.target.querySelector('canvas'), pair.maze, result.settings, ThumbnailSide);
        });
      }
    }, {rootMargin: '200px'});
    for (let number = result.first; number <= result.last; number++) {
      const item = document.createElement('li');
      item.dataset.number = String(number);
      const button = document.createElement('button');
      button.type = 'button';
      const canvas = document.createElement('canvas');
      canvas.width = canvas.height = 1;
      const label = document.createElement('span');
      button.append(canvas, label);
      button.addEventListener('click', () => {
        showViewer(number);
        $('viewer').scrollIntoView({block: 'nearest'});
      });
      item.append(button);
      gallery.append(item);
      if (result.settings.width * result.settings.height <= ThumbnailCells) galleryWatch.observe(item);
      else canvas.hidden = true;
    }
    labelGallery();
  }

  function labelGallery() {
    for (const item of $('gallery').children) item.querySelector('span').textContent = 'No. ' + item.dataset.number;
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

  function downloadStats() {
    const table = lastResult && lastResult.stats;
    if (table) saveBlob(new Blob([table.bytes], {type: 'text/csv'}), table.name);
  }

  function clearResult() {
    lastResult = null;
    drawings = new Map();
    $('result').hidden = true;
    $('gallery').replaceChildren();
    buildBooklet(null);
  }

  function showResult(result, settings) {
    const stats = result.files.find((f) => f.name.endsWith('.csv'));
    lastResult = {...result, settings, stats};
    drawings = new Map();
    if (result.booklet) {
      result.booklet.mazes.forEach((maze, i) => drawings.set(lastResult.first + i, Promise.resolve({
        maze, answer: result.booklet.answers[i] || maze})));
    }
    $('seed-used').textContent = result.seed;
    $('result').hidden = false;
    $('download').textContent = result.archive ? texts().downloadZip : texts().download;
    $('download').dataset.text = result.archive ? 'downloadZip' : 'download';
    $('download-stats').hidden = !stats;
    $('print').hidden = !result.booklet;
    // With a paper the print view is what the run is for: its button first.
    $('print').classList.toggle('primary', Boolean(result.booklet));
    $('download').classList.toggle('primary', !result.booklet);
    showViewer(lastResult.first);
    buildGallery();
    buildBooklet(lastResult);
  }

  // ---------------------------------------------------------------- play

  // The page's own address, when it is served, for the answer pages to
  // tell where their mazes can be played; none from a file, whose address
  // is of no use on another computer.
  function playAddress() {
    return location.protocol === 'http:' || location.protocol === 'https:' ? location.origin + location.pathname : '';
  }

  // Maze number of the last run in the play view: its drawing, and the
  // core's graph of it (mazegen's JSON with the answer) to walk.
  async function openPlay(number, opener = $('play-maze')) {
    const result = lastResult;
    if (!result) return;
    const settings = coreSettings(result.settings, {seed: result.seed});
    const [pair, graph] = await Promise.all([drawingOf(number), ask('graph', {settings, number})]);
    if (result !== lastResult) return;
    MazePlay.open({number, graph, drawing: pair.maze, answer: pair.answer, style: result.settings,
                   cellUnits: Core.cellUnits, answerLine: answerLineOf(result.settings), language: () => language,
                   onAnother: () => playAnother(result.settings), opener});
  }

  // Another maze of the same settings to play: a new seed, one maze, no
  // code (a code's maze keeps the size and the carving its code gave).
  async function playAnother(settings) {
    if (running) return;
    const made = await runSettings({...settings, code: '', seed: '', count: 1}, {zip: true}).catch(() => null);
    if (made) openPlay(lastResult.first, $('play-code'));
  }

  // The code in its field, made and opened to play.
  async function playCode() {
    if (running) return;
    const {settings, errors} = await checkSettings({...formValues(), code: $('code').value.trim()});
    showErrors(errors);
    if (Object.keys(errors).length || !settings.code) {
      if (!settings.code) showErrors({code: {key: 'notCode'}});
      setStatus('fixErrors');
      $('code').focus();
      return;
    }
    const made = await runSettings(settings, {zip: true, address: settings}).catch(() => null);
    if (made) openPlay(lastResult.first, $('play-code'));
  }

  // ---------------------------------------------------------------- the print view

  const svgNamespace = 'http://www.w3.org/2000/svg';

  function svg(name, attributes = {}, text = null) {
    const element = document.createElementNS(svgNamespace, name);
    for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, String(value));
    if (text !== null) element.textContent = text;
    return element;
  }

  // A maze's drawing as SVG, in picture units: the walls stroked with
  // square caps, the arrows filled in the walls' colour, the answer over
  // them with round caps, the widths the layout gives.
  // A maze of another grid than the square (its path data, from its SVG)
  // has its walls and its answer joined round, as its SVG has.
  function mazeShapes(drawing, settings, place) {
    const cell = Core.cellUnits;
    const group = svg('g', {transform: `translate(${place.originX} ${place.originY}) scale(${place.scale})`});
    const shaped = typeof drawing.walls === 'string';
    let walls = '';
    if (shaped) {
      walls = drawing.walls;
    } else {
      const runs = drawing.runs;
      for (let i = 0; i < runs.length; i += 4)
        walls += `M${runs[i] * cell} ${runs[i + 1] * cell}L${runs[i + 2] * cell} ${runs[i + 3] * cell}`;
    }
    group.append(svg('path', {class: 'walls', d: walls, fill: 'none', stroke: '#' + settings.color,
                              'stroke-width': place.wallUnits, 'stroke-linecap': shaped ? 'round' : 'square',
                              'stroke-linejoin': shaped ? 'round' : 'miter'}));
    // The arrows as the booklet places them, stretched where its cells are small.
    const marks = (shaped ? drawing.marks : drawing.marks.length) ? place.marks : [];
    if (marks.length) {
      let arrows = '';
      for (let i = 0; i < marks.length; i += 2) arrows += `${i % 16 === 0 ? 'M' : 'L'}${marks[i]} ${marks[i + 1]}${i % 16 === 14 ? 'Z' : ''}`;
      group.append(svg('path', {class: 'marks', d: arrows, fill: '#' + settings.color}));
    }
    const answer = drawing.answer;
    let line = shaped ? answer : '';
    if (!shaped && answer.length >= 2) {
      line = `M${answer[0]} ${answer[1]}`;
      for (let i = 2; i < answer.length; i += 2) line += `L${answer[i]} ${answer[i + 1]}`;
    }
    if (line) {
      const attributes = {class: 'answer', d: line, fill: 'none', stroke: '#' + settings.answerColor,
                          'stroke-width': place.answer.width, 'stroke-linecap': 'round', 'stroke-linejoin': 'round'};
      // Dashes end square on, as the booklet's.
      if (place.answer.dashed) {
        attributes['stroke-dasharray'] = `${place.answer.dash} ${place.answer.gap}`;
        attributes['stroke-linecap'] = 'butt';
      }
      group.append(svg('path', attributes));
    }
    return group;
  }

  // A text centred on x, made smaller where it is wider than its room, as
  // the booklet shows it.
  function centred(text, x, baseline, points, room) {
    return svg('text', {x, y: baseline, 'font-size': points, 'text-anchor': 'middle', 'data-room': room}, text);
  }

  // The print view: the core's plan of the booklet (the paper, each page's
  // slots, heading, captions and number), drawn page by page as SVG with the
  // mazes' drawings, in the page's language.
  function buildBooklet(result) {
    const booklet = $('booklet');
    booklet.replaceChildren();
    const plan = result && result.booklet && result.booklet.plan;
    if (!plan) {
      booklet.hidden = true;
      document.body.classList.remove('has-booklet');
      return;
    }
    const {mazes, answers} = result.booklet;
    const settings = result.settings;
    // The page's size for the print dialog, through the style sheet's
    // object model, which the page's policy allows.
    const sheet = $('page-rule').sheet;
    while (sheet.cssRules.length) sheet.deleteRule(0);
    sheet.insertRule(`@page { size: ${plan.width}pt ${plan.height}pt; margin: 0; }`);
    const words = plan.words[language];
    for (const page of plan.pages) {
      const paper = svg('svg', {class: 'sheet', viewBox: `0 0 ${plan.width} ${plan.height}`,
                                width: `${plan.width}pt`, height: `${plan.height}pt`, role: 'img'});
      paper.style.setProperty('--paper-width', `${plan.width}pt`);
      paper.append(svg('rect', {width: plan.width, height: plan.height, fill: '#fff'}));
      const heading = page.answer ? plan.answerHeading : plan.mazeHeading;
      if (heading.title)
        paper.append(centred(plan.title, plan.width / 2, heading.title.baseline, heading.title.points, heading.title.room));
      if (heading.nameLine) paper.append(nameLine(heading.nameLine, plan.nameLines[language]));
      page.slots.forEach((number, slot) => {
        const place = (page.answer ? plan.answerSlots : plan.mazeSlots)[slot];
        const index = number - result.first;
        const drawing = page.answer ? answers[index] : mazes[index];
        const group = mazeShapes(drawing, settings, place);
        group.dataset.number = String(number);
        group.dataset.left = String(place.originX);
        group.dataset.top = String(place.originY);
        group.dataset.scale = String(place.scale);
        paper.append(group);
        const caption = (page.answer ? words.answers : words.mazes)[index];
        paper.append(centred(caption, place.captionCentreX, place.captionBaseline, plan.captionPoints, place.slot.width));
      });
      // A maze page's codes, for the teacher, in small print over its number.
      // A maze page's codes; an answer page's address to play its mazes at.
      const foot = page.answer ? words.playLines[page.index] : page.foot;
      if (foot) paper.append(centred(foot, plan.width / 2, plan.footBaseline, plan.footPoints, plan.mazeHeading.room));
      paper.append(svg('text', {x: plan.width / 2, y: plan.pageNumberBaseline, 'font-size': plan.pageNumberPoints,
                                'text-anchor': 'middle'}, words.pageNumbers[page.index]));
      booklet.append(paper);
    }
    booklet.hidden = false;
    document.body.classList.add('has-booklet');
    // A text wider than its room gets a smaller font, as in mazegen's
    // booklet, rather than running into its neighbour.
    for (const text of booklet.querySelectorAll('text[data-room]')) {
      const length = text.getComputedTextLength();
      const room = Number(text.dataset.room);
      if (length > room) text.setAttribute('font-size', Number(text.getAttribute('font-size')) * room / length);
    }
  }

  // なまえ ____________   __ 月 __ 日, or Name ________  Date ______: the
  // words and rules where the core places them for the page's font.
  function nameLine(line, places) {
    const group = svg('g', {class: 'name-line'});
    for (const piece of places.pieces) {
      if (piece.text) group.append(svg('text', {x: piece.x, y: line.baseline, 'font-size': line.points}, piece.text));
      else group.append(svg('line', {x1: piece.x, x2: piece.to, y1: places.under, y2: places.under, stroke: '#000',
                                     'stroke-width': line.ruleWidth}));
    }
    return group;
  }

  // The name line's places in both languages, from its words' widths in the
  // font the print view draws them with.
  async function placeNameLines(plan) {
    const line = plan.mazeHeading.nameLine;
    if (!line) return null;
    const measure = (text) => {
      const probe = svg('text', {'font-size': line.points}, text);
      $('measure').append(probe);
      const width = probe.getComputedTextLength();
      probe.remove();
      return width;
    };
    const places = {};
    for (const lang of Object.keys(plan.words)) {
      const words = plan.words[lang].nameLine;
      const advances = {};
      for (const word of [words.name, words.month, words.day]) if (word) advances[word] = measure(word);
      places[lang] = await ask('nameLine', {paperWidth: plan.width, baseline: line.baseline, language: lang, advances});
    }
    return places;
  }

  // ---------------------------------------------------------------- runs

  let running = 0;  // the number of the run under way, 0 for none

  function setBusy(busy) {
    $('create').disabled = busy;
    $('progress-box').hidden = !busy;
    $('cancel').disabled = !busy;
    $('again').disabled = busy;
  }

  // A run from the form: checks every field, then runs with a progress bar;
  // the result can be downloaded, looked at and printed.
  async function runFromForm(extra = {}) {
    if (running) {
      setStatus('busy');
      return;
    }
    let checked;
    try {
      await maskReading.catch(() => {});
      checked = await checkSettings(formValues());
    } catch (error) {
      setStatus('failed', {text: error.message});
      return;
    }
    const {settings, errors} = checked;
    showErrors(errors);
    if (Object.keys(errors).length) {
      setStatus('fixErrors');
      const name = Object.keys(errors)[0];
      (name === 'difficulty' ? $('difficulty-choices').querySelector('input') : name === 'mask' ? $('mask-picture') : $(name)).focus();
      return;
    }
    await runSettings({...settings, ...extra}, {zip: true, focus: true, address: settings});
  }

  async function runSettings(settings, options) {
    const run = ++lastRun;
    running = run;
    writeAddress(options.address || settings);
    setBusy(true);
    clearResult();
    const total = (settings.code ? 1 : settings.count) * (settings.answer && settings.format !== 'json' ? 2 : 1);
    setStatus('working', {done: 0, total});
    $('bar').value = 0;
    const seed = settings.seed === '' ? clockSeed() : settings.seed;
    try {
      const several = total + (settings.stats ? 1 : 0) > 1;
      const result = await runInWorker(coreSettings(settings, {seed, playUrl: playAddress()}), {
        zip: options.zip && several,
        booklet: Boolean(settings.paper),
        onProgress: (done, all) => {
          if (running !== run) return;
          $('bar').value = done / all;
          setStatus('working', {done, total: all});
        },
      });
      if (result.booklet && result.booklet.plan) result.booklet.plan.nameLines = await placeNameLines(result.booklet.plan);
      if (running !== run) throw new Error('cancelled');
      showResult(result, settings);
      setStatus('done');
      if (options.focus) (result.booklet ? $('print') : $('download')).focus();
      return result;
    } catch (error) {
      // A run ended by Cancel, whose place another may have taken already.
      if (running !== run) throw error;
      clearResult();
      if (error.message === 'cancelled') setStatus('cancelled');
      else if (error.core) setStatus('failed', {core: error.core});
      else setStatus('failed', {text: error.message});
      throw error;
    } finally {
      if (running === run) {
        running = 0;
        setBusy(false);
      }
    }
  }
  let lastRun = 0;

  // Cancel ends the run at once: the page is free for the next.
  function cancel() {
    if (!running) return;
    running = 0;
    cancelRun();
    setBusy(false);
    clearResult();
    setStatus('cancelled');
  }

  // ---------------------------------------------------------------- script interface

  // MazeMaker.make(settings): the files mazegen would write for these
  // settings, each {name, bytes}, under mazegen's option names in camelCase.
  // Bad settings are refused, with each field's name and its message in
  // English and beside the field in the page's language, and nothing is
  // made; so is a make() while a run is under way.
  async function make(raw) {
    await ready;
    if (running) throw new Error('busy: mazes are being made');
    const values = {};
    for (const [name, value] of Object.entries(raw || {})) {
      if (!(name in Fields) && name !== 'mask' && name !== 'maskWord') throw new Error(`unknown setting '${name}'`);
      values[name] = value;
    }
    const {settings, errors} = await checkSettings(values, true);
    const names = Object.keys(errors);
    if (names.length) {
      showErrors(errors);
      throw new Error(names.map((n) => `${n}: ${errorText(errors[n], 'en')}`).join(' '));
    }
    if (running) throw new Error('busy: mazes are being made');
    showErrors({});
    setFormValues(settings);
    const result = await runSettings(settings, {zip: false});
    return result.files.map((file) => ({name: file.name, bytes: file.bytes}));
  }

  window.MazeMaker = {make};

  // ---------------------------------------------------------------- start

  // The form's ranges and choices as the core tells them: every number's
  // min and max, and the options of every list.
  function buildForm() {
    for (const [name, field] of Object.entries(Fields)) {
      const input = $(name);
      if (field.kind === 'int' || field.kind === 'mm') {
        input.min = field.min;
        input.max = field.max;
        input.value = field.default;
      }
    }
    const options = (id, values, label) =>
      $(id).replaceChildren(...values.map((value) => {
        const option = new Option(label(value), value);
        return option;
      }));
    options('paper', Fields.paper.choices, (name) => name);
    $('paper').options[0].dataset.text = 'noPaper';
    options('perPage', Fields.perPage.choices, (n) => n);
    options('answersPerPage', Fields.answersPerPage.choices, (n) => n);
    $('answersPerPage').options[0].dataset.text = 'asPerPage';
    options('format', Fields.format.choices, (name) => name.toUpperCase());
    options('background', Fields.background.choices, (name) => name);
    for (const option of $('background').options) option.dataset.text = option.value;
    options('algorithm', Fields.algorithm.choices, (name) => name);
    options('shape', Fields.shape.choices, (name) => name);
    for (const option of $('shape').options) option.dataset.text = option.value;
    $('shape-pictures').replaceChildren(...Fields.shape.choices.map((name) => {
      const button = document.createElement('button');
      button.type = 'button';
      button.dataset.shape = name;
      button.tabIndex = -1;
      button.setAttribute('aria-hidden', 'true');
      button.innerHTML = shapePicture(name);
      button.addEventListener('click', () => {
        $('shape').value = name;
        $('shape').dispatchEvent(new Event('change', {bubbles: true}));
      });
      return button;
    }));
    if (Fields.answerStyle) {
      options('answerStyle', Fields.answerStyle.choices, (name) => name);
      for (const option of $('answerStyle').options) option.dataset.text = option.value;
    } else {
      $('answerStyle-field').remove();
    }
    buildRatings();
  }

  // The module's description comes first: the fields are built from it.
  const ready = ask('describe', {}).then((core) => {
    Core = core;
    Fields = buildFields(core);
    buildForm();
  });

  async function start() {
    await ready;
    const address = readAddress();
    const asked = (navigator.languages && navigator.languages[0]) || navigator.language || 'ja';
    language = address.lang === 'en' || address.lang === 'ja' ? address.lang : asked.toLowerCase().startsWith('en') ? 'en' : 'ja';
    setFormValues(address.values);
    // Settings of "more" that the address gives show.
    if (['shape', 'algorithm', 'seed', 'code', 'stats'].some((name) => name in address.values)) $('more').open = true;
    applyLanguage();
    $('settings').addEventListener('submit', (event) => {
      event.preventDefault();
      runFromForm().catch(() => {});
    });
    $('settings').addEventListener('change', updateDependentFields);
    $('algorithm').addEventListener('change', describeCarving);
    $('shape').addEventListener('change', describeShape);
    describeShape();
    $('code').addEventListener('change', showCode);
    // A picture picked, or a word typed, in place of the other.
    $('mask-picture').addEventListener('change', () => {
      $('mask-word').value = '';
      maskReading = readMaskPicture($('mask-picture').files[0]).then(() => showErrors({...currentErrors, mask: null}),
        () => {
          maskPicture = Unreadable;
          showErrors({...currentErrors, mask: {key: 'maskUnreadable'}});
        });
    });
    $('mask-word').addEventListener('input', () => {
      if (!$('mask-picture').value) return;
      $('mask-picture').value = '';
      maskPicture = null;
    });
    $('cancel').addEventListener('click', cancel);
    $('download').addEventListener('click', download);
    $('download-stats').addEventListener('click', downloadStats);
    $('print').addEventListener('click', () => window.print());
    // The last run once more: its settings and its seed.
    $('again').addEventListener('click', () => {
      if (!lastResult || running) return;
      const {settings, seed} = lastResult;
      runSettings({...settings, seed}, {zip: true, focus: true, address: settings}).catch(() => {});
    });
    $('showAnswer').addEventListener('change', () => showViewer(viewing));
    $('play-maze').addEventListener('click', () => openPlay(viewing));
    $('play-code').addEventListener('click', () => playCode());
    $('preview').addEventListener('click', () => {
      $('zoom-box').classList.toggle('zoomed');
      showViewer(viewing);
    });
    $('language').addEventListener('click', () => {
      language = language === 'ja' ? 'en' : 'ja';
      applyLanguage();
      MazePlay.relabel();
      if (location.search || language === 'en') {
        const params = new URLSearchParams(location.search);
        if (language === 'en') params.set('lang', 'en');
        else params.delete('lang');
        history.replaceState(null, '', '?' + params.toString());
      }
    });
    // A bad value in the address is told beside its field, and nothing is
    // made.
    const {errors} = await checkSettings(address.values);
    if (Object.keys(address.values).length && Object.keys(errors).length) {
      showErrors(errors);
      setStatus('fixErrors');
    } else if (address.play && address.values.code) {
      // A printed maze's code, ready to play.
      runFromForm().then(() => {
        if (lastResult) return openPlay(lastResult.first);
      }).catch(() => {});
    } else if (address.auto) {
      runFromForm().catch(() => {});
    }
    document.body.dataset.ready = 'true';
  }

  start();
})();
