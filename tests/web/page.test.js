// The page end to end in headless Chromium: opened from the disk (file://)
// and from a web server, it shows the report merovil-cli generate prints for
// the same settings and seed, downloads the command line's exports, loads a
// user's base (Windows-1250 and UTF-8) with the checker's findings, keeps it
// across a reload, and fits a 390 px wide screen.
//
// MEROVIL_SITE: the site folder; MEROVIL_CLI: merovil-cli; MEROVIL_TEST_DATA:
// tests/data; MEROVIL_SHOTS (optional): a folder for screenshots.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { Chromium } = require('./chromium.js');

const site = process.env.MEROVIL_SITE;
const cli = process.env.MEROVIL_CLI;
const data = process.env.MEROVIL_TEST_DATA;
const shots = process.env.MEROVIL_SHOTS;
const root = path.join(__dirname, '..', '..');
const shipped = path.join(root, 'Dane');
const pageUrl = pathToFileURL(path.join(site, 'index.html')).href;

function Cli(...args) {
  // From the repository, where it finds the shipped Dane/ as the page has it.
  return execFileSync(cli, args, { cwd: root, encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
}

// What the page's report element holds: the report with LF line ends.
function AsShown(report) {
  return report.replace(/\r\n/g, '\n');
}

let browser = null;
let page = null;

test.before(async () => {
  browser = await Chromium.Launch();
  page = await browser.NewPage();
});

test.after(async () => {
  if (browser) await browser.Close();
});

async function Open(url) {
  const nBefore = page.errors.length;
  await page.Navigate(url);
  await page.WaitFor('document.body.dataset.ready === "true"');
  assert.deepEqual(page.errors.slice(nBefore), [], 'errors on the page');
}

async function Report() {
  return page.Evaluate('document.getElementById("report").textContent');
}

async function Generation() {
  return page.Evaluate('Number(document.body.dataset.generation || 0)');
}

// Reports from addresses: each equals the command line's for the same options.
const cases = [
  ['count=9&seed=7', ['--count', '9', '--seed', '7']],
  [
    'count=40&seed=123&special=3,8,1&reliability=1,10,-2&chances=0',
    ['--count', '40', '--seed', '123', '--special', '3,8,1', '--reliability', '1,10,-2', '--no-chances'],
  ],
  ['mode=powiazania&level=4&seed=4294967295', ['--count', '16', '--seed', '4294967295']],
  ['mode=polswiatek&level=7&seed=0&special=2,9,-3', ['--count', '7', '--seed', '0', '--special', '2,9,-3']],
  ['count=600&seed=11&reliability=0.5,12,0', ['--count', '600', '--seed', '11', '--reliability', '0.5,12,0']],
  ['count=25&seed=3&special=9,2,1.5', ['--count', '25', '--seed', '3', '--special', '9,2,1.5']],
];

test('an address opened from the disk shows the report of merovil-cli generate', async () => {
  for (const [query, args] of cases) {
    await Open(pageUrl + '?' + query);
    await page.WaitFor('document.body.dataset.generation === "1"');
    assert.equal(await Report(), AsShown(Cli('generate', ...args)), query);
    // One asks for more than the base holds: the report says so.
    if (query.startsWith('count=600')) assert.match(await Report(), /ZABRAKŁO OPISÓW!!![^]*$/);
  }
});

test('a generation writes its settings and seed into the address, which makes it again', async () => {
  await Open(pageUrl);
  assert.equal(await Generation(), 0);
  assert.equal(await Report(), '');
  await page.Evaluate(`(() => {
    const mode = document.getElementById('mode');
    mode.selectedIndex = 1;
    mode.dispatchEvent(new Event('change'));
    const level = document.getElementById('level');
    level.value = '6';
    level.dispatchEvent(new Event('input'));
    document.getElementById('chances').checked = false;
    const end = document.getElementById('special-end');
    end.value = '8.5';
    end.dispatchEvent(new Event('input'));
    document.getElementById('generate').click();
  })()`);
  await page.WaitFor('document.body.dataset.generation === "1"');
  const search = await page.Evaluate('location.search');
  const match = /^\?mode=polswiatek&level=6&seed=(\d+)&special=1,8\.5,2&reliability=1,10,2&chances=0$/.exec(search);
  assert.ok(match, search);
  const report = await Report();
  assert.equal(report, AsShown(Cli('generate', '--count', '6', '--seed', match[1], '--special', '1,8.5,2', '--no-chances')));
  await Open(pageUrl + search);
  await page.WaitFor('document.body.dataset.generation === "1"');
  assert.equal(await Report(), report);
});

test('the window\'s limits: a level above 10 comes back to 10 when the field is left', async () => {
  await Open(pageUrl);
  await page.Evaluate(`(() => {
    const level = document.getElementById('level');
    level.focus();
    level.value = '25';
    level.dispatchEvent(new Event('input'));
    level.blur();
  })()`);
  assert.equal(await page.Evaluate('document.getElementById("level").value'), '10');
  // Up and down step within the range; the hint counts the contacts.
  await page.Evaluate(`document.querySelector('[data-for="level"][data-step="1"]').click()`);
  assert.equal(await page.Evaluate('document.getElementById("level").value'), '10');
  await page.Evaluate(`document.querySelector('[data-for="level"][data-step="-1"]').click()`);
  assert.equal(await page.Evaluate('document.getElementById("level").value'), '9');
  assert.match(await page.Evaluate('document.getElementById("level-hint").textContent'), /^= 81 kontaktów/);
});

test('printed, the page shows the report alone', async () => {
  await Open(pageUrl + '?count=3&seed=7');
  await page.Send('Emulation.setEmulatedMedia', { media: 'print' });
  try {
    const Shown = (selector) => page.Evaluate(`getComputedStyle(document.querySelector('${selector}')).display !== 'none'`);
    assert.equal(await Shown('#report'), true);
    for (const selector of ['#opcje', '#informacje', '#zdolnosc', '#wiarygodnosc', '#baza', '.toolbar', '.top'])
      assert.equal(await Shown(selector), false, selector);
  } finally {
    await page.Send('Emulation.setEmulatedMedia', { media: '' });
  }
});

test('a bad address value is named and makes no report', async () => {
  await Open(pageUrl + '?count=9&seed=7&special=1,x,2');
  assert.equal(await Generation(), 0);
  const status = await page.Evaluate('document.getElementById("report-status").textContent');
  assert.match(status, /special=1,x,2/);
});

test('the report is copied as shown, and downloaded as the command line\'s text, Markdown, JSON and CSV', async () => {
  await Open(pageUrl + '?count=12&seed=5');
  await page.WaitFor('document.body.dataset.generation === "1"');
  await browser.Send('Browser.grantPermissions', { permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite'] });
  await page.Evaluate('document.getElementById("copy").click()');
  await page.WaitFor('document.getElementById("report-status").textContent.startsWith("Skopiowano")');
  assert.equal(await page.Evaluate('navigator.clipboard.readText()'), await Report());

  for (const [format, cliFormat] of [['txt', 'text'], ['md', 'markdown'], ['json', 'json'], ['csv', 'csv']]) {
    const file = path.join(browser.downloads, 'kontakty-5.' + format);
    fs.rmSync(file, { force: true });
    await page.Evaluate(`document.getElementById('download-${format}').click()`);
    const until = Date.now() + 10000;
    while (!fs.existsSync(file) && Date.now() < until) await new Promise((resolve) => setTimeout(resolve, 50));
    assert.equal(fs.readFileSync(file, 'utf8'), Cli('generate', '--count', '12', '--seed', '5', '--format', cliFormat), format);
  }
});

test('the statistics and both charts\' words are those of the window and merovil-cli', async () => {
  await Open(pageUrl);
  const stats = Cli('stats').split('\n');
  assert.equal(await page.Evaluate('document.getElementById("stats").textContent'), stats.slice(0, 6).join('\n'));
  const levels = stats[6].split(' ').map((n, i) => 'poziom ' + (i + 1) + ': ' + n).join(', ');
  assert.equal(await page.Evaluate('document.getElementById("levels-description").textContent'), levels);
  // The curve chart switches between its two views and says which it shows.
  const shares = Cli('curve', '1,10,2')
    .trim()
    .split('\n')
    .map((line, i) => 'poziom ' + (i + 1) + ': ' + line.trim().split(/\s+/)[2])
    .join(', ');
  const describe = 'document.getElementById("special-description").textContent';
  assert.equal(await page.Evaluate(describe), 'Widok: słupki; ' + shares);
  await page.Evaluate('document.querySelector("#zdolnosc .chart-toggle").click()');
  assert.equal(await page.Evaluate(describe), 'Widok: krzywa; ' + shares);
  assert.ok(await page.Evaluate('document.querySelector("#zdolnosc .chart-toggle svg polyline[stroke=\'rgb(255,0,0)\']") !== null'));
});

// merovil-cli check's findings (it exits with 1 when it has some), without the summary.
function CliCheck(folder) {
  try {
    execFileSync(cli, ['check', '--data', folder], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
    return [];
  } catch (e) {
    return e.stdout.trim().split('\n').slice(0, -1);
  }
}

async function PressKey(key, code, keyCode, text) {
  await page.Send('Input.dispatchKeyEvent', { type: 'keyDown', key, code, windowsVirtualKeyCode: keyCode, text });
  await page.Send('Input.dispatchKeyEvent', { type: 'keyUp', key, code, windowsVirtualKeyCode: keyCode });
}

test('keyboard and screen reader: every control named, the report a region, its status a live region', async () => {
  await Open(pageUrl + '?count=9&seed=7');
  await page.WaitFor('document.body.dataset.generation === "1"');
  await page.Send('Accessibility.enable');
  const { nodes } = await page.Send('Accessibility.getFullAXTree');
  const shown = nodes.filter((node) => !node.ignored && node.role);
  const controls = shown.filter((node) => ['textbox', 'spinbutton', 'combobox', 'checkbox', 'button'].includes(node.role.value));
  assert.ok(controls.length >= 20, 'controls: ' + controls.length);
  for (const node of controls) assert.ok(node.name && node.name.value.trim(), 'a ' + node.role.value + ' without a name');
  const Named = (role, name) => shown.some((node) => node.role.value === role && node.name && node.name.value === name);
  assert.ok(Named('spinbutton', 'Poziom/Wartość:'));
  assert.ok(Named('textbox', 'Wiarygodność: nieliniowość'));
  assert.ok(Named('combobox', 'Tryb'));
  assert.ok(Named('region', 'Raport'));
  assert.ok(Named('button', 'Rozkład poziomów: zdolność specjalna'));
  assert.ok(shown.some((node) => node.role.value === 'status' && (node.properties || []).some((p) => p.name === 'live' && p.value.value === 'polite')));

  // The arrows step the field; Enter on a chart switches its view.
  await page.Evaluate('document.getElementById("level").focus()');
  await PressKey('ArrowUp', 'ArrowUp', 38);
  assert.equal(await page.Evaluate('document.getElementById("level").value'), '10');
  await page.Evaluate('document.querySelector("#wiarygodnosc .chart-toggle").focus()');
  await PressKey('Enter', 'Enter', 13, '\r');
  assert.match(await page.Evaluate('document.getElementById("reliability-description").textContent'), /^Widok: krzywa/);
});

function Findings() {
  return page.Evaluate(
    'Array.from(document.querySelectorAll("#findings-list li")).map((li) => li.textContent)'
  );
}

test('a user base: loaded, checked as merovil-cli check checks it, kept across a reload, then reset', async () => {
  await Open(pageUrl);
  // Dropped on the page.
  const exportBase = path.join(data, 'export');
  const drag = { items: [], files: ['Opis.frd', 'Imiona.frd', 'Nazw.frd'].map((f) => path.join(exportBase, f)), dragOperationsMask: 1 };
  for (const type of ['dragEnter', 'dragOver', 'drop'])
    await page.Send('Input.dispatchDragEvent', { type, x: 200, y: 200, data: drag });
  await page.WaitFor('document.getElementById("base-status").textContent.includes("własna baza")');
  // Kept in the browser: a reload and an address use it.
  await Open(pageUrl + '?count=12&seed=5');
  await page.WaitFor('document.body.dataset.generation === "1"');
  assert.equal(await Report(), AsShown(Cli('generate', '--data', exportBase, '--count', '12', '--seed', '5')));
  assert.match(await page.Evaluate('document.getElementById("base-status").textContent'), /własna baza/);

  // Only Opis.frd replaced: the other two stay the user's; its findings
  // with file and line, as check prints them.
  const values = path.join(data, 'check', 'values');
  const opis = (lines) => lines.filter((line) => line.startsWith('Opis.frd'));
  const expected = CliCheck(values).map((line) => line.replace(values + '/', ''));
  assert.equal(opis(expected).length, 13);
  // The user's base before has findings of its own: wait for the new file's.
  await page.SetFiles('#base-files', [path.join(values, 'Opis.frd')]);
  await page.WaitFor('document.querySelectorAll("#findings-list li").length >= 13');
  assert.deepEqual(opis(await Findings()), opis(expected));
  assert.match(await page.Evaluate('document.getElementById("base-status").textContent'), /Nazw\.frd: Twój plik/);

  await page.Evaluate('document.getElementById("base-reset").click()');
  await page.WaitFor('document.getElementById("base-status").textContent.includes("baza wbudowana")');
  await Open(pageUrl + '?count=9&seed=7');
  await page.WaitFor('document.body.dataset.generation === "1"');
  assert.equal(await Report(), AsShown(Cli('generate', '--count', '9', '--seed', '7')));
});

test('a base saved as UTF-8 gives the report of the same base in Windows-1250; broken encodings are found', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'merovil-utf8-'));
  try {
    const decoder = new TextDecoder('windows-1250');
    for (const [name, bom] of [['Opis.frd', true], ['Imiona.frd', false], ['Nazw.frd', false]]) {
      const text = decoder.decode(fs.readFileSync(path.join(shipped, name)));
      fs.writeFileSync(path.join(folder, name), (bom ? '\uFEFF' : '') + text, 'utf8');
    }
    await Open(pageUrl);
    await page.SetFiles('#base-files', ['Opis.frd', 'Imiona.frd', 'Nazw.frd'].map((f) => path.join(folder, f)));
    await page.WaitFor('document.getElementById("base-status").textContent.includes("UTF-8")');
    assert.deepEqual(await Findings(), []);
    await Open(pageUrl + '?count=30&seed=8');
    await page.WaitFor('document.body.dataset.generation === "1"');
    assert.equal(await Report(), AsShown(Cli('generate', '--count', '30', '--seed', '8')));
    // Files in mixed and broken encodings: the findings merovil-cli check prints, line by line.
    const encodings = path.join(data, 'check', 'encodings');
    await page.SetFiles('#base-files', ['Opis.frd', 'Imiona.frd', 'Nazw.frd'].map((f) => path.join(encodings, f)));
    const expected = CliCheck(encodings).map((line) => line.replace(encodings + '/', ''));
    assert.equal(expected.length, 4);
    await page.WaitFor('document.querySelectorAll("#findings-list li").length === ' + expected.length);
    assert.deepEqual(await Findings(), expected);
    assert.match(await page.Evaluate('document.getElementById("base-status").textContent'), /Imiona\.frd: Twój plik \(UTF-8[^;]*; 2 znaki spoza Windows-1250/);
    await page.Evaluate('document.getElementById("base-reset").click()');
    await page.WaitFor('document.getElementById("base-status").textContent.includes("baza wbudowana")');
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

test('a base too large for localStorage is kept in IndexedDB', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'merovil-large-'));
  try {
    // 8 MB of descriptions, more than localStorage takes.
    fs.writeFileSync(path.join(folder, 'Opis.frd'), Buffer.concat(Array(100).fill(fs.readFileSync(path.join(shipped, 'Opis.frd')))));
    await Open(pageUrl);
    await page.SetFiles('#base-files', [path.join(folder, 'Opis.frd')]);
    await page.WaitFor('document.getElementById("base-status").textContent.includes("własna baza")');
    const status = await page.Evaluate('document.getElementById("base-status").textContent');
    assert.doesNotMatch(status, /nie pozwoliła/);
    await Open(pageUrl);
    await page.WaitFor('document.getElementById("base-status").textContent.includes("własna baza")');
    assert.equal(await page.Evaluate('document.getElementById("base-status").textContent'), status);
    await page.Evaluate('document.getElementById("base-reset").click()');
    await page.WaitFor('document.getElementById("base-status").textContent.includes("baza wbudowana")');
    await Open(pageUrl);
    assert.match(await page.Evaluate('document.getElementById("base-status").textContent'), /baza wbudowana/);
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

test('served by a plain web server the page works the same', async () => {
  const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css' };
  const server = http.createServer((request, response) => {
    const file = path.join(site, decodeURIComponent(new URL(request.url, 'http://localhost').pathname));
    if (!file.startsWith(site) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    response.end(fs.readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  try {
    await Open('http://127.0.0.1:' + server.address().port + '/index.html?count=9&seed=7');
    await page.WaitFor('document.body.dataset.generation === "1"');
    assert.equal(await Report(), AsShown(Cli('generate', '--count', '9', '--seed', '7')));
  } finally {
    server.close();
  }
});

test('on a 390 px wide screen nothing is wider than the screen', async () => {
  await page.SetViewport(390, 844, true);
  try {
    await Open(pageUrl + '?count=9&seed=7');
    await page.WaitFor('document.body.dataset.generation === "1"');
    assert.equal(await page.Evaluate('document.documentElement.scrollWidth'), 390);
    if (shots) await page.Screenshot(path.join(shots, 'page-390.png'));
  } finally {
    await page.SetViewport(1400, 1000, false);
  }
  if (shots) {
    await Open(pageUrl + '?count=9&seed=7');
    await page.Screenshot(path.join(shots, 'page-1400.png'));
  }
});
