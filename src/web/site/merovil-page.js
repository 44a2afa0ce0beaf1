// Merovil in the browser: the window's controls over the core compiled to
// WebAssembly (merovil-core.js). A classic script, not a module, so that the
// page works when opened straight from the disk.
(function () {
  'use strict';

  // The window's count modes, as the address names them.
  const kModes = ['powiazania', 'polswiatek', 'liczba'];
  const kModeNumber = 2;
  const kIntMax = 2147483647;
  // The three data files, in the order the core takes them.
  const kFiles = ['Opis.frd', 'Imiona.frd', 'Nazw.frd'];
  const kCurves = ['special', 'reliability'];
  const kCurveNames = { special: 'zdolność specjalna', reliability: 'wiarygodność' };
  const kParts = ['start', 'end', 'nonlinearity'];
  const kSvg = 'http://www.w3.org/2000/svg';

  let core = null; // the module
  let session = null; // its WebSession: the base and the last report

  const state = {
    base: null, // { files: [Uint8Array x3] as given, sources: [{ user, note }] }
    curves: {
      special: { start: 1, end: 10, nonlinearity: 2 },
      reliability: { start: 1, end: 10, nonlinearity: 2 },
    },
    views: { special: 1, reliability: 1 }, // 1 bars, 0 curve, as the window's charts
    levelPos: 1, // the up-down control's last position
    seed: null, // the seed of the report shown
    hasReport: false,
  };

  function $(id) {
    return document.getElementById(id);
  }

  function Plural(n, one, few, many) {
    if (n === 1) return one;
    const nLast = n % 10;
    const nTens = n % 100;
    return nLast >= 2 && nLast <= 4 && (nTens < 12 || nTens > 14) ? few : many;
  }

  function SetStatus(element, text, bError) {
    element.textContent = text;
    element.classList.toggle('error', !!bError);
  }

  // The base's state, and what went wrong with the files given, apart.
  function SetBaseStatus(strError, strStatus) {
    $('base-error').textContent = strError;
    $('base-error').hidden = !strError;
    SetStatus($('base-status'), strStatus, false);
  }

  function ShowFieldError(input, errorElement, text) {
    input.setAttribute('aria-invalid', text ? 'true' : 'false');
    errorElement.textContent = text || '';
    errorElement.hidden = !text;
  }

  // ---- Count: the mode and the level/value field, with the window's limits.

  function Mode() {
    return $('mode').selectedIndex;
  }

  // The up-down control's range: 1 to 10 for a level, 1 to the number of
  // descriptions (at most 32767, a 16-bit control) for a number.
  function LevelRange() {
    if (Mode() !== kModeNumber) return [1, 10];
    return [1, Math.min(session.descriptionCount(), 32767)];
  }

  // The field as the up-down control reads it: digits only, the whole text.
  function LevelAsPosition() {
    const text = $('level').value;
    return /^[0-9]+$/.test(text) ? Math.min(Number(text), kIntMax) : null;
  }

  function SetLevel(nValue) {
    $('level').value = String(nValue);
    UpdateLevelInfo();
  }

  function ClampToRange(nValue) {
    const [nLower, nUpper] = LevelRange();
    return Math.min(Math.max(nValue, Math.min(nLower, nUpper)), Math.max(nLower, nUpper));
  }

  // What the window does when the field loses the focus: an unreadable value
  // becomes the upper bound, one outside the range its nearer bound.
  function ClampLevel() {
    const [nLower, nUpper] = LevelRange();
    const nPos = LevelAsPosition();
    if (nPos === null) SetLevel(ClampToRange(nUpper));
    else if (nPos > nUpper) SetLevel(ClampToRange(nUpper));
    else if (nPos < nLower) SetLevel(ClampToRange(nLower));
    else UpdateLevelInfo();
  }

  function StepLevel(nDelta) {
    const nPos = LevelAsPosition();
    if (nPos !== null) state.levelPos = nPos;
    state.levelPos = ClampToRange(state.levelPos + nDelta);
    SetLevel(state.levelPos);
  }

  // The count the window makes from the mode and the field: the level
  // squared for "Powiązania", the value itself otherwise.
  function CountOf(nLevel) {
    const nCount = Mode() === 0 ? nLevel * nLevel : nLevel;
    return Math.min(Math.max(nCount, 0), kIntMax);
  }

  function UpdateLevelInfo() {
    const input = $('level');
    const [nLower, nUpper] = LevelRange();
    input.setAttribute('aria-valuemin', String(Math.min(nLower, nUpper)));
    input.setAttribute('aria-valuemax', String(Math.max(nLower, nUpper)));
    const number = core.WebSession.readFieldInt(input.value);
    if (number.ok) input.setAttribute('aria-valuenow', String(number.value));
    else input.removeAttribute('aria-valuenow');
    const nCount = number.ok ? CountOf(number.value) : null;
    const strRange = Mode() === kModeNumber ? 'liczba od 1 do ' + nUpper : 'poziom od 1 do 10';
    $('level-hint').textContent =
      (nCount === null ? '' : '= ' + nCount + ' ' + Plural(nCount, 'kontakt', 'kontakty', 'kontaktów') + '; ') +
      strRange;
  }

  // ---- Curves: three fields each, read as the window reads them.

  function CurveInput(strCurve, strPart) {
    return $(strCurve + '-' + strPart);
  }

  function CurveError(strCurve) {
    return document.querySelector('[data-curve="' + strCurve + '"] .curve-error');
  }

  // The curve's values, or null with the first unreadable field marked.
  function ReadCurve(strCurve) {
    const values = {};
    let bad = null;
    for (const strPart of kParts) {
      const input = CurveInput(strCurve, strPart);
      const number = core.WebSession.readFieldDouble(input.value);
      input.setAttribute('aria-invalid', number.ok ? 'false' : 'true');
      if (number.ok) values[strPart] = number.value;
      else if (!bad) bad = input;
    }
    const error = CurveError(strCurve);
    error.textContent = bad ? 'Wpisz liczbę w polu „' + bad.labels[0].textContent.replace(/:$/, '') + '”.' : '';
    error.hidden = !bad;
    return bad ? null : values;
  }

  function OnCurveInput(strCurve, input) {
    if (input.value === '') return; // the window waits for a value too
    const values = ReadCurve(strCurve);
    if (!values) return;
    state.curves[strCurve] = values;
    DrawCurveChart(strCurve);
  }

  // The window's arrows: whole tenths, cut toward minus infinity, then one
  // tenth up or down.
  function StepCurve(strCurve, strPart, nDelta) {
    const input = CurveInput(strCurve, strPart);
    const number = core.WebSession.readFieldDouble(input.value);
    const dValue = number.ok ? number.value : state.curves[strCurve][strPart];
    input.value = core.WebSession.formatFieldDouble((Math.floor(dValue * 10) + nDelta) / 10);
    OnCurveInput(strCurve, input);
  }

  function SetCurveFields(strCurve, values) {
    for (const strPart of kParts) CurveInput(strCurve, strPart).value = core.WebSession.formatFieldDouble(values[strPart]);
    state.curves[strCurve] = { ...values };
    ReadCurve(strCurve);
    DrawCurveChart(strCurve);
  }

  function CurveText(values) {
    return kParts.map((strPart) => core.WebSession.formatFieldDouble(values[strPart])).join(',');
  }

  // ---- Charts, drawn as SVG.

  function Svg(strName, attributes, strText) {
    const element = document.createElementNS(kSvg, strName);
    for (const [strKey, value] of Object.entries(attributes || {})) element.setAttribute(strKey, String(value));
    if (strText !== undefined) element.textContent = strText;
    return element;
  }

  function NewChart(nWidth, nHeight) {
    const svg = Svg('svg', { viewBox: '0 0 ' + nWidth + ' ' + nHeight, 'aria-hidden': 'true', focusable: 'false' });
    svg.append(Svg('rect', { x: 0, y: 0, width: nWidth, height: nHeight, fill: '#f4f1ec' }));
    return svg;
  }

  // Ten bars scaled so that the largest fills the room, the level under each,
  // and optionally a label above each.
  function DrawBars(values, labels) {
    const nWidth = 200;
    const nHeight = labels ? 120 : 100;
    const svg = NewChart(nWidth, nHeight);
    const nBase = nHeight - 16;
    const nTop = labels ? 16 : 4;
    const nMax = Math.max(0, ...values);
    const dScale = nMax > 0 ? (nBase - nTop) / nMax : 0;
    const nGap = 3;
    const dBar = (nWidth - 8 - 9 * nGap) / 10;
    values.forEach((nValue, i) => {
      const x = 4 + i * (dBar + nGap);
      const nBarHeight = Math.max(0, Math.floor(nValue * dScale + 0.5));
      const bar = Svg('rect', { x: x, y: nBase - nBarHeight, width: dBar, height: nBarHeight, fill: 'rgb(36,36,196)' });
      bar.append(Svg('title', {}, 'poziom ' + (i + 1) + ': ' + (labels ? labels[i] + '%' : nValue)));
      svg.append(bar);
      svg.append(Svg('text', { x: x + dBar / 2, y: nBase + 13, 'text-anchor': 'middle', 'font-size': 11 }, i + 1));
      if (labels)
        svg.append(
          Svg('text', { x: x + dBar / 2, y: nBase - nBarHeight - 3, 'text-anchor': 'middle', 'font-size': 9 }, labels[i])
        );
    });
    return svg;
  }

  function DrawLevelChart() {
    const counts = ToArray(session.levelCounts());
    const chart = $('levels-chart');
    chart.replaceChildren(DrawBars(counts, null));
    $('levels-description').textContent = counts.map((n, i) => 'poziom ' + (i + 1) + ': ' + n).join(', ');
  }

  // The curve over its levels: the staircase of levels, the axes with the
  // levels and x from 0 to 1, a dotted grid, and the exact value in red.
  function DrawCurvePlot(values) {
    const nWidth = 200;
    const nHeight = 120;
    const svg = NewChart(nWidth, nHeight);
    const nLeft = 18;
    const nTop = 5;
    const nRight = nWidth - 9;
    const nBottom = nHeight - 14;
    const dYUnit = (nBottom - nTop) / 10;
    const dXUnit = (nRight - nLeft) / 8;
    const nPoints = 2 * (nRight - nLeft) + 1;
    const dStep = (nRight - nLeft) / (nPoints - 1);
    const levels = ToArray(core.WebSession.curveLevels(values, nPoints));
    const curve = ToArray(core.WebSession.curveValues(values, nPoints));
    const LevelY = (nLevel) => nBottom - nLevel * dYUnit;

    let nRunStart = 0;
    for (let i = 1; i <= nPoints; ++i) {
      if (i === nPoints || levels[i] !== levels[nRunStart]) {
        const x0 = nLeft + nRunStart * dStep;
        const x1 = i === nPoints ? nRight : nLeft + i * dStep;
        const y = LevelY(levels[nRunStart]);
        svg.append(Svg('rect', { x: x0, y: y, width: Math.max(0, x1 - x0), height: nBottom - y, fill: 'rgb(84,84,224)' }));
        nRunStart = i;
      }
    }
    for (let k = 1; k <= 10; ++k) {
      const y = LevelY(k);
      svg.append(Svg('line', { x1: nLeft, y1: y, x2: nRight, y2: y, stroke: '#000', 'stroke-width': 0.5, 'stroke-dasharray': '1 2' }));
      svg.append(Svg('line', { x1: nLeft - 2, y1: y, x2: nLeft, y2: y, stroke: '#000', 'stroke-width': 0.8 }));
      svg.append(Svg('text', { x: nLeft - 3, y: y + 3, 'text-anchor': 'end', 'font-size': 8 }, k));
    }
    for (let k = 1; k <= 8; ++k) {
      const x = nLeft + k * dXUnit;
      svg.append(Svg('line', { x1: x, y1: nTop, x2: x, y2: nBottom, stroke: '#000', 'stroke-width': 0.5, 'stroke-dasharray': '1 2' }));
      svg.append(Svg('line', { x1: x, y1: nBottom, x2: x, y2: nBottom + 2, stroke: '#000', 'stroke-width': 0.8 }));
      if (k % 2 === 0)
        svg.append(
          Svg('text', { x: x, y: nBottom + 10, 'text-anchor': 'middle', 'font-size': 8 }, core.WebSession.formatAxis(k * 0.125))
        );
    }
    svg.append(Svg('polyline', { points: [nLeft, nTop, nLeft, nBottom, nRight, nBottom].join(' '), fill: 'none', stroke: '#000', 'stroke-width': 1 }));
    // The value kept within the plot; no value (NaN) sits at the bottom, as level 1.
    const points = curve.map((dValue, i) => {
      let y = nBottom - dValue * dYUnit;
      if (Number.isNaN(y)) y = nBottom;
      y = Math.min(Math.max(y, nTop), nBottom);
      return (nLeft + i * dStep).toFixed(2) + ',' + y.toFixed(2);
    });
    svg.append(Svg('polyline', { points: points.join(' '), fill: 'none', stroke: 'rgb(255,0,0)', 'stroke-width': 1.6, 'stroke-linejoin': 'round' }));
    return svg;
  }

  function DrawCurveChart(strCurve) {
    const values = state.curves[strCurve];
    const counts = ToArray(core.WebSession.distribution(values));
    const shares = counts.map((n) => core.WebSession.formatShare(n));
    const section = document.querySelector('[data-curve="' + strCurve + '"]');
    const button = section.querySelector('.chart-toggle');
    const bBars = state.views[strCurve] === 1;
    button.replaceChildren(bBars ? DrawBars(counts, shares) : DrawCurvePlot(values));
    // What the chart shows, in words, as the window tells a screen reader.
    $(strCurve + '-description').textContent =
      (bBars ? 'Widok: słupki; ' : 'Widok: krzywa; ') + shares.map((s, i) => 'poziom ' + (i + 1) + ': ' + s + '%').join(', ');
  }

  function ToggleView(strCurve) {
    state.views[strCurve] = state.views[strCurve] === 0 ? 1 : 0;
    DrawCurveChart(strCurve);
  }

  // ---- Statistics.

  function ShowBase() {
    $('stats').textContent = session.statsText();
    DrawLevelChart();
    UpdateLevelInfo();
  }

  // ---- Generation, the report and the address.

  function RandomSeed() {
    const values = new Uint32Array(1);
    if (window.crypto && window.crypto.getRandomValues) window.crypto.getRandomValues(values);
    else values[0] = Math.floor(Math.random() * 4294967296);
    return values[0];
  }

  // Generates from the page's settings with nSeed; false (with the problem
  // shown at its field) when a setting cannot be read. The user's command
  // first leaves the field, which brings its value into the range.
  function Generate(nSeed, bFromUser) {
    if (bFromUser) ClampLevel();
    const level = core.WebSession.readFieldInt($('level').value);
    ShowFieldError($('level'), $('level-error'), level.ok ? '' : 'Wpisz liczbę całkowitą.');
    const special = ReadCurve('special');
    const reliability = ReadCurve('reliability');
    if (!level.ok || !special || !reliability) {
      SetStatus($('report-status'), 'Nie wygenerowano raportu: popraw zaznaczone pole.', true);
      return false;
    }
    const nCount = CountOf(level.value);
    const bChances = $('chances').checked;
    const bMade = session.generate(nCount, nSeed, bChances, special, reliability);
    state.seed = nSeed;
    $('seed').value = String(nSeed);
    ShowFieldError($('seed'), $('seed-error'), '');
    const report = $('report');
    if (!bMade) {
      report.textContent = 'Błąd!!!';
      state.hasReport = false;
      SetStatus($('report-status'), 'Brak bazy kontaktów: nie wygenerowano raportu.', true);
    } else {
      report.textContent = session.report().replace(/\r\n/g, '\n');
      state.hasReport = true;
      const nMade = session.contactCount();
      let strStatus = 'Raport: ' + nMade + ' ' + Plural(nMade, 'kontakt', 'kontakty', 'kontaktów');
      if (session.isShort()) strStatus += ' z ' + nCount + ' zamówionych: zabrakło opisów';
      SetStatus($('report-status'), strStatus + '; ziarno ' + nSeed + '.', false);
    }
    for (const button of document.querySelectorAll('.toolbar button')) button.disabled = !state.hasReport;
    UpdateAddress(level.value, nSeed, bChances, special, reliability);
    document.body.dataset.generation = String(Number(document.body.dataset.generation || 0) + 1);
    if (bFromUser) {
      const rect = report.getBoundingClientRect();
      if (rect.top > window.innerHeight || rect.bottom < 0) $('raport').scrollIntoView({ block: 'start' });
    }
    return true;
  }

  // The address that makes the report again: the command line's option values.
  function UpdateAddress(nLevel, nSeed, bChances, special, reliability) {
    const strCount = Mode() === kModeNumber ? 'count=' + nLevel : 'mode=' + kModes[Mode()] + '&level=' + nLevel;
    const strQuery =
      '?' + strCount + '&seed=' + nSeed + '&special=' + CurveText(special) + '&reliability=' + CurveText(reliability) +
      '&chances=' + (bChances ? 1 : 0);
    try {
      history.replaceState(null, '', strQuery + location.hash);
    } catch (e) {
      // Some browsers refuse to change a file:// address; the report stands.
    }
  }

  // Settings from the address, as merovil-cli generate reads its options:
  // count (a number of contacts), or mode and level as the window's combo and
  // field; seed; special and reliability (START,END,NONLINEARITY); chances
  // (0 as --no-chances). Null when the address asks for no report.
  function ReadAddress() {
    const query = new URLSearchParams(location.search);
    const keys = ['count', 'mode', 'level', 'seed', 'special', 'reliability', 'chances'];
    if (!keys.some((strKey) => query.has(strKey))) return null;
    const settings = { errors: [] };
    const Bad = (strKey, strWhy) => settings.errors.push(strKey + '=' + query.get(strKey) + ': ' + strWhy);
    if (query.has('count')) {
      const count = core.WebSession.readCount(query.get('count'));
      if (count.ok) {
        settings.mode = kModeNumber;
        settings.level = count.value;
      } else {
        Bad('count', 'potrzebna liczba całkowita od -2147483648 do 2147483647');
      }
    } else {
      settings.mode = 0;
      if (query.has('mode')) {
        settings.mode = kModes.indexOf(query.get('mode'));
        if (settings.mode < 0) Bad('mode', 'tryb to ' + kModes.join(', '));
      }
      if (query.has('level')) {
        const level = core.WebSession.readCount(query.get('level'));
        if (level.ok) settings.level = level.value;
        else Bad('level', 'potrzebna liczba całkowita');
      }
    }
    if (query.has('seed')) {
      const seed = core.WebSession.readSeed(query.get('seed'));
      if (seed.ok) settings.seed = seed.value;
      else Bad('seed', 'potrzebna liczba całkowita od 0 do 4294967295');
    }
    for (const strCurve of kCurves) {
      if (!query.has(strCurve)) continue;
      const curve = core.WebSession.readCurve(query.get(strCurve));
      if (curve.ok) settings[strCurve] = curve.values;
      else Bad(strCurve, 'potrzebne trzy liczby START,END,NONLINEARITY (z kropką dziesiętną, np. 1,10,2.5)');
    }
    if (query.has('chances')) {
      const strChances = query.get('chances');
      if (strChances === '0' || strChances === '1') settings.chances = strChances === '1';
      else Bad('chances', 'potrzebne 1 (uwzględniaj szanse) albo 0');
    }
    return settings;
  }

  function ApplyAddress() {
    const settings = ReadAddress();
    if (!settings) return;
    if (settings.mode !== undefined && settings.mode >= 0) {
      $('mode').selectedIndex = settings.mode;
    }
    if (settings.level !== undefined) $('level').value = String(settings.level);
    UpdateLevelInfo();
    for (const strCurve of kCurves) if (settings[strCurve]) SetCurveFields(strCurve, settings[strCurve]);
    if (settings.chances !== undefined) $('chances').checked = settings.chances;
    if (settings.errors.length) {
      SetStatus($('report-status'), 'Adres strony ma błędne ustawienia, raportu nie wygenerowano: ' + settings.errors.join('; ') + '.', true);
      return;
    }
    // The values stand as the address gives them, as typed into the window
    // and generated before the field loses the focus: no clamping.
    Generate(settings.seed !== undefined ? settings.seed : RandomSeed(), false);
  }

  // ---- Copy, download, print.

  function ReportText(strFormat) {
    switch (strFormat) {
      case 'md':
        return { text: session.markdown(), type: 'text/markdown' };
      case 'json':
        return { text: session.json(), type: 'application/json' };
      case 'csv':
        return { text: session.csv(), type: 'text/csv' };
      default:
        return { text: session.report(), type: 'text/plain' }; // as merovil-cli writes it: UTF-8, CR LF
    }
  }

  function Download(strFormat) {
    const file = ReportText(strFormat);
    const blob = new Blob([file.text], { type: file.type + ';charset=utf-8' });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = 'kontakty-' + state.seed + '.' + strFormat;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    SetStatus($('report-status'), 'Pobrano ' + link.download + '.', false);
  }

  async function Copy() {
    const strText = $('report').textContent;
    try {
      await navigator.clipboard.writeText(strText);
    } catch (e) {
      // Without the clipboard interface: select the report and copy the selection.
      const selection = window.getSelection();
      const range = document.createRange();
      range.selectNodeContents($('report'));
      selection.removeAllRanges();
      selection.addRange(range);
      const bCopied = document.execCommand && document.execCommand('copy');
      if (!bCopied) {
        SetStatus($('report-status'), 'Nie można skopiować: raport jest zaznaczony, skopiuj go skrótem Ctrl+C.', true);
        return;
      }
      selection.removeAllRanges();
    }
    SetStatus($('report-status'), 'Skopiowano raport do schowka.', false);
  }

  // ---- The user's contact base: files, encoding, the checker, the browser's memory.

  // How the core reads a data file: Windows-1250, or UTF-8 (a byte order
  // mark, or valid UTF-8 with a multi-byte sequence) that it converts, a
  // character Windows-1250 lacks becoming '?'.
  function DescribeFile(bytes) {
    const info = core.WebSession.describeFile(bytes);
    const strEncoding = ['Windows-1250', 'UTF-8', 'UTF-8 ze znacznikiem BOM'][info.encoding];
    let strNote = 'Twój plik (' + strEncoding;
    if (info.replaced)
      strNote += '; ' + info.replaced + ' ' + Plural(info.replaced, 'znak', 'znaki', 'znaków') + ' spoza Windows-1250 czytane jako „?”';
    return strNote + ')';
  }

  function ShippedBase() {
    return {
      files: [0, 1, 2].map((i) => core.shippedFile(i)),
      sources: kFiles.map(() => ({ user: false, note: 'wbudowany' })),
    };
  }

  function IsUserBase(base) {
    return base.sources.some((source) => source.user);
  }

  function DescribeBase(base) {
    const nDescriptions = session.descriptionCount();
    const strCount = nDescriptions + ' ' + Plural(nDescriptions, 'opis', 'opisy', 'opisów');
    if (!IsUserBase(base)) return 'W użyciu: baza wbudowana (' + strCount + ').';
    return (
      'W użyciu: własna baza (' + strCount + '), zapamiętana w tej przeglądarce do przywrócenia wbudowanej. ' +
      kFiles.map((strName, i) => strName + ': ' + base.sources[i].note).join('; ') + '.'
    );
  }

  function ShowFindings(base) {
    const box = $('base-findings');
    if (!IsUserBase(base)) {
      box.hidden = true;
      return;
    }
    const findings = ToArray(core.WebSession.check(base.files[0], base.files[1], base.files[2]));
    const list = $('findings-list');
    list.replaceChildren();
    for (const finding of findings) {
      const item = document.createElement('li');
      const where = document.createElement('span');
      where.className = 'where';
      where.textContent = finding.file + (finding.line > 0 ? ':' + finding.line : '') + ': ';
      item.append(where, document.createTextNode(finding.message));
      list.append(item);
    }
    const nFound = findings.length;
    $('findings-title').textContent = nFound
      ? 'Sprawdzenie plików (jak merovil-cli check): ' + nFound + ' ' + Plural(nFound, 'uwaga', 'uwagi', 'uwag')
      : 'Sprawdzenie plików (jak merovil-cli check): brak uwag.';
    list.hidden = nFound === 0;
    box.hidden = false;
  }

  // Loads base into the core; on failure the base before stays in use.
  function UseBase(base) {
    if (!session.loadFiles(base.files[0], base.files[1], base.files[2])) {
      const strFailure = session.loadFailure();
      if (state.base) session.loadFiles(state.base.files[0], state.base.files[1], state.base.files[2]);
      else session.loadShipped();
      return strFailure;
    }
    state.base = base;
    ShowBase();
    ShowFindings(base);
    $('base-reset').hidden = !IsUserBase(base);
    return '';
  }

  async function OnBaseFiles(fileList) {
    const given = [];
    const skipped = [];
    for (const file of fileList) {
      const i = kFiles.findIndex((strName) => strName.toLowerCase() === file.name.toLowerCase());
      if (i < 0) skipped.push(file.name);
      else given[i] = file;
    }
    const strSkipped = skipped.length
      ? 'Pominięto: ' + skipped.join(', ') + ' (nazwy plików bazy to ' + kFiles.join(', ') + ').'
      : '';
    if (!given.some(Boolean)) {
      SetBaseStatus((strSkipped + ' Nie wczytano żadnego pliku.').trim(), DescribeBase(state.base));
      return;
    }
    const base = { files: [], sources: [] };
    for (let i = 0; i < 3; ++i) {
      if (!given[i]) {
        base.files[i] = state.base.files[i];
        base.sources[i] = state.base.sources[i];
        continue;
      }
      base.files[i] = new Uint8Array(await given[i].arrayBuffer());
      base.sources[i] = { user: true, note: DescribeFile(base.files[i]) };
    }
    const strFailure = UseBase(base);
    if (strFailure) {
      SetBaseStatus((strSkipped + ' Nie udało się wczytać bazy (' + strFailure + '); w użyciu zostaje poprzednia.').trim(), DescribeBase(state.base));
      return;
    }
    const strStored = await StoreBase(base);
    SetBaseStatus(strSkipped, DescribeBase(base) + strStored);
  }

  async function OnBaseReset() {
    UseBase(ShippedBase());
    await StoreBase(null);
    SetBaseStatus('', DescribeBase(state.base));
    $('base-files').focus();
  }

  // The browser's memory. A base of the usual size goes into localStorage,
  // which the next start reads at once; a larger one into IndexedDB, with a
  // note in localStorage that it is there.
  const kStoreKey = 'merovil.base';

  function BytesToText(bytes) {
    let strText = '';
    for (let i = 0; i < bytes.length; i += 0x8000) strText += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return strText;
  }

  function TextToBytes(strText) {
    const bytes = new Uint8Array(strText.length);
    for (let i = 0; i < strText.length; ++i) bytes[i] = strText.charCodeAt(i);
    return bytes;
  }

  function OpenIndexedDb() {
    return new Promise((resolve, reject) => {
      const request = indexedDB.open('merovil', 1);
      request.onupgradeneeded = () => request.result.createObjectStore('base');
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  }

  // Puts the record (null: deletes it).
  async function WriteIndexedDb(record) {
    const db = await OpenIndexedDb();
    try {
      await new Promise((resolve, reject) => {
        const transaction = db.transaction('base', 'readwrite');
        const store = transaction.objectStore('base');
        if (record) store.put(record, 'current');
        else store.delete('current');
        transaction.oncomplete = resolve;
        transaction.onerror = () => reject(transaction.error);
        transaction.onabort = () => reject(transaction.error);
      });
    } finally {
      db.close();
    }
  }

  async function ReadIndexedDb() {
    const db = await OpenIndexedDb();
    try {
      return await new Promise((resolve, reject) => {
        const request = db.transaction('base', 'readonly').objectStore('base').get('current');
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
      });
    } finally {
      db.close();
    }
  }

  // Remembers the base (null: forgets it); a text to add to the status when it cannot.
  async function StoreBase(base) {
    let bInIndexedDb = false;
    try {
      bInIndexedDb = JSON.parse(localStorage.getItem(kStoreKey) || '{}').inIndexedDb === true;
      localStorage.removeItem(kStoreKey);
    } catch (e) {
      // no localStorage: IndexedDB alone
    }
    try {
      if (bInIndexedDb || !base) await WriteIndexedDb(null);
    } catch (e) {
      // nothing there to forget
    }
    if (!base) return '';
    try {
      localStorage.setItem(kStoreKey, JSON.stringify({ files: base.files.map(BytesToText), sources: base.sources }));
      return '';
    } catch (e) {
      // too large for localStorage
    }
    try {
      await WriteIndexedDb({ files: base.files, sources: base.sources });
      localStorage.setItem(kStoreKey, JSON.stringify({ inIndexedDb: true }));
      return '';
    } catch (e) {
      return ' Przeglądarka nie pozwoliła jej zapamiętać: po zamknięciu strony wróci baza wbudowana.';
    }
  }

  // The remembered base: the record, null, or a promise of either when it lies in IndexedDB.
  function LoadStoredBase() {
    let stored = null;
    try {
      stored = JSON.parse(localStorage.getItem(kStoreKey) || 'null');
    } catch (e) {
      return null;
    }
    if (!stored) return null;
    if (stored.inIndexedDb) return ReadIndexedDb().then(Checked, () => null);
    return Checked({ files: (stored.files || []).map(TextToBytes), sources: stored.sources });
  }

  function Checked(record) {
    return record && record.files && record.files.length === 3 && record.sources ? record : null;
  }

  // ---- Start.

  function ToArray(vector) {
    const values = [];
    for (let i = 0; i < vector.size(); ++i) values.push(vector.get(i));
    vector.delete();
    return values;
  }

  function Connect() {
    const form = $('form-generate');
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      Generate(RandomSeed(), true);
    });
    $('generate-seed').addEventListener('click', () => {
      const seed = core.WebSession.readSeed($('seed').value.trim());
      ShowFieldError($('seed'), $('seed-error'), seed.ok ? '' : 'Ziarno to liczba całkowita od 0 do 4294967295.');
      if (seed.ok) Generate(seed.value, true);
      else $('seed').focus();
    });
    $('seed').addEventListener('keydown', (event) => {
      if (event.key === 'Enter') {
        event.preventDefault();
        $('generate-seed').click();
      }
    });
    $('mode').addEventListener('change', () => ClampLevel());

    const level = $('level');
    level.addEventListener('input', () => {
      // Digits only, as the window's field takes.
      const strDigits = level.value.replace(/[^0-9]/g, '');
      if (strDigits !== level.value) level.value = strDigits;
      ShowFieldError(level, $('level-error'), '');
      UpdateLevelInfo();
    });
    level.addEventListener('blur', () => ClampLevel());
    level.addEventListener('keydown', (event) => {
      if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
        event.preventDefault();
        StepLevel(event.key === 'ArrowUp' ? 1 : -1);
      }
    });

    for (const strCurve of kCurves) {
      for (const strPart of kParts) {
        const input = CurveInput(strCurve, strPart);
        input.addEventListener('input', () => OnCurveInput(strCurve, input));
        input.addEventListener('keydown', (event) => {
          if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
            event.preventDefault();
            StepCurve(strCurve, strPart, event.key === 'ArrowUp' ? 1 : -1);
          }
        });
      }
      document
        .querySelector('[data-curve="' + strCurve + '"] .chart-toggle')
        .addEventListener('click', () => ToggleView(strCurve));
    }
    for (const button of document.querySelectorAll('.step')) {
      button.addEventListener('click', () => {
        const strFor = button.dataset.for;
        const nDelta = Number(button.dataset.step);
        if (strFor === 'level') {
          StepLevel(nDelta);
        } else {
          const [strCurve, strPart] = strFor.split('-');
          StepCurve(strCurve, strPart, nDelta);
        }
      });
    }

    $('copy').addEventListener('click', Copy);
    for (const button of document.querySelectorAll('.download'))
      button.addEventListener('click', () => Download(button.dataset.format));
    $('print').addEventListener('click', () => window.print());

    $('base-files').addEventListener('change', (event) => {
      const files = Array.from(event.target.files);
      event.target.value = '';
      OnBaseFiles(files);
    });
    $('base-reset').addEventListener('click', OnBaseReset);
    // Files dropped anywhere on the page load as the base; the drop zone shows where.
    const zone = $('drop-zone');
    document.addEventListener('dragover', (event) => {
      if (!event.dataTransfer || !Array.from(event.dataTransfer.types).includes('Files')) return;
      event.preventDefault();
      event.dataTransfer.dropEffect = 'copy';
      zone.classList.add('over');
    });
    document.addEventListener('dragleave', (event) => {
      if (event.relatedTarget === null) zone.classList.remove('over');
    });
    document.addEventListener('drop', (event) => {
      zone.classList.remove('over');
      if (!event.dataTransfer || !event.dataTransfer.files.length) return;
      event.preventDefault();
      OnBaseFiles(Array.from(event.dataTransfer.files));
    });
  }

  function Start(module) {
    core = module;
    session = new core.WebSession();
    Connect();
    // Without a wait where the base is at hand, so that the page is whole
    // (with the report of its address) when it has loaded.
    const stored = LoadStoredBase();
    if (stored instanceof Promise) stored.then(StartWithBase);
    else StartWithBase(stored);
  }

  function StartWithBase(stored) {
    let strStatus = '';
    if (stored) {
      const strFailure = UseBase({ files: stored.files, sources: stored.sources });
      if (strFailure) strStatus = 'Zapamiętanej bazy nie udało się wczytać (' + strFailure + ').';
    }
    if (!state.base) UseBase(ShippedBase());
    SetBaseStatus(strStatus, DescribeBase(state.base));
    for (const strCurve of kCurves) DrawCurveChart(strCurve);
    $('startup').textContent = '';
    $('generate').disabled = false;
    $('generate-seed').disabled = false;
    ApplyAddress();
    document.body.dataset.ready = 'true';
  }

  function Fail(error) {
    const notice = $('startup');
    notice.className = 'error-box';
    notice.textContent = 'Nie udało się uruchomić generatora w tej przeglądarce: ' + error;
  }

  if (typeof MerovilCore !== 'function') {
    Fail('brak pliku merovil-core.js obok strony.');
    return;
  }
  // The WebAssembly is compiled at once (it is small), so the module is
  // ready when the factory returns; a promise of it is taken too.
  try {
    Promise.resolve(MerovilCore({ onAbort: (what) => Fail(what) })).then(Start, Fail);
  } catch (error) {
    Fail(error);
  }
})();
