// The page's binding of the core (merovil-core.js) under Node: the reports
// and exports equal the command line's golden files, the curves its curve
// command, and the address values are read as its options are.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');

const MerovilCore = require(process.env.MEROVIL_CORE);
const data = process.env.MEROVIL_TEST_DATA;
const golden = process.env.MEROVIL_GOLDEN;
const defaultCurve = { start: 1, end: 10, nonlinearity: 2 };

let corePromise = null;
function Core() {
  corePromise = corePromise || MerovilCore();
  return corePromise;
}

function Files(folder) {
  return ['Opis.frd', 'Imiona.frd', 'Nazw.frd'].map((name) => new Uint8Array(fs.readFileSync(path.join(data, folder, name))));
}

function Golden(name) {
  return fs.readFileSync(path.join(golden, name), 'utf8');
}

function ToArray(vector) {
  const values = [];
  for (let i = 0; i < vector.size(); ++i) values.push(vector.get(i));
  vector.delete();
  return values;
}

test('a report and its exports equal the command line golden files', async () => {
  const core = await Core();
  const session = new core.WebSession();
  assert.ok(session.loadFiles(...Files('export')));
  // merovil-cli generate --data tests/data/export --seed 5 --count 12
  assert.ok(session.generate(12, 5, true, defaultCurve, defaultCurve));
  assert.equal(session.report(), Golden('generate-export-seed5.txt'));
  assert.equal(session.markdown(), Golden('generate-export-seed5.md'));
  assert.equal(session.json(), Golden('generate-export-seed5.json'));
  assert.equal(session.csv(), Golden('generate-export-seed5.csv'));
  assert.equal(session.isShort(), true);
  assert.equal(session.contactCount(), 10);
  session.delete();
});

test('curves and the chances switch give the golden report, again and again in one session', async () => {
  const core = await Core();
  const session = new core.WebSession();
  assert.ok(session.loadFiles(...Files('worked')));
  const expected = Golden('generate-worked-seed3-curves.txt');
  const special = { start: 3, end: 8, nonlinearity: 1 };
  const reliability = { start: 1, end: 10, nonlinearity: -2 };
  // Each report starts from its own seed, whatever came before it.
  for (const seed of [3, 99, 3]) {
    assert.ok(session.generate(4, seed, false, special, reliability));
    assert.equal(session.report() === expected, seed === 3, 'seed ' + seed);
  }
  session.delete();
});

test('the report of a base stays whole after another base is loaded', async () => {
  const core = await Core();
  const session = new core.WebSession();
  assert.ok(session.loadFiles(...Files('export')));
  session.generate(12, 5, true, defaultCurve, defaultCurve);
  assert.ok(session.loadShipped());
  assert.equal(session.report(), Golden('generate-export-seed5.txt'));
  assert.equal(session.csv(), Golden('generate-export-seed5.csv'));
  session.delete();
});

test('without a base nothing is generated and there are no statistics', async () => {
  const core = await Core();
  const session = new core.WebSession();
  assert.equal(session.generate(3, 1, true, defaultCurve, defaultCurve), false);
  assert.equal(session.contactCount(), 0);
  assert.equal(session.statsText(), '');
  assert.deepEqual(ToArray(session.levelCounts()), [0, 0, 0, 0, 0, 0, 0, 0, 0, 0]);
  session.delete();
});

test('curve distributions and their labels equal merovil-cli curve', async () => {
  const core = await Core();
  for (const [name, curve] of [
    ['curve-1,10,2.txt', defaultCurve],
    ['curve-3,7,1.txt', { start: 3, end: 7, nonlinearity: 1 }],
    ['curve--5,15,-2.5.txt', { start: -5, end: 15, nonlinearity: -2.5 }],
  ]) {
    const counts = ToArray(core.WebSession.distribution(curve));
    const lines = counts.map((count, i) => {
      const share = core.WebSession.formatShare(count);
      const bar = '#'.repeat(Math.floor((count + 9) / 10));
      return String(i + 1).padStart(2) + ' ' + String(count).padStart(4) + ' ' + share.padStart(5) + '% ' + bar;
    });
    assert.equal(lines.join('\n') + '\n', Golden(name), name);
  }
});

test('the curve plot: levels and values from the start to the end', async () => {
  const core = await Core();
  const curve = { start: 2, end: 9, nonlinearity: 0 };
  assert.deepEqual(ToArray(core.WebSession.curveValues(curve, 3)), [2, 5.5, 9]);
  assert.deepEqual(ToArray(core.WebSession.curveLevels(curve, 3)), [2, 6, 9]);
  assert.deepEqual(
    [0.25, 0.5, 0.75, 1].map((x) => core.WebSession.formatAxis(x)),
    ['0.25', '0.5', '0.75', '1.']
  );
});

test('address values are read as the command line reads its options', async () => {
  const core = await Core();
  const S = core.WebSession;
  const cases = [
    [S.readCount('9'), { ok: true, value: 9 }],
    [S.readCount('+9'), { ok: true, value: 9 }],
    [S.readCount('-3'), { ok: true, value: -3 }],
    [S.readCount('2147483648'), { ok: false, value: 0 }],
    [S.readCount('9x'), { ok: false, value: 0 }],
    [S.readCount(''), { ok: false, value: 0 }],
    [S.readSeed('4294967295'), { ok: true, value: 4294967295 }],
    [S.readSeed('4294967296'), { ok: false, value: 0 }],
    [S.readSeed('-1'), { ok: false, value: 0 }],
  ];
  for (const [actual, expected] of cases) assert.deepEqual(actual, expected);
  assert.deepEqual(S.readCurve('1,10,2.5'), { ok: true, values: { start: 1, end: 10, nonlinearity: 2.5 } });
  assert.deepEqual(S.readCurve('-5,1e1,0x2'), { ok: true, values: { start: -5, end: 10, nonlinearity: 2 } });
  for (const bad of ['1,10', '1,10,2,3', ' 1,10,2', '1,,2', '1,10,2x', '1;10;2'])
    assert.equal(S.readCurve(bad).ok, false, bad);
});

test('fields are read and written as the window reads and writes them', async () => {
  const core = await Core();
  const S = core.WebSession;
  // A number at the start of the text, as the window's scan takes it.
  assert.deepEqual(S.readFieldDouble('2.5abc'), { ok: true, value: 2.5 });
  assert.deepEqual(S.readFieldDouble('  -1e-1'), { ok: true, value: -0.1 });
  assert.equal(S.readFieldDouble('abc').ok, false);
  assert.equal(S.readFieldDouble('').ok, false);
  assert.deepEqual(S.readFieldInt('12ab'), { ok: true, value: 12 });
  assert.deepEqual(S.readFieldInt('99999999999'), { ok: true, value: 2147483647 });
  // 15 significant digits: a step of a tenth shows as a tenth.
  assert.equal(S.formatFieldDouble(0.1 + 0.2), '0.3');
  assert.equal(S.formatFieldDouble((Math.floor(2 * 10) + 1) / 10), '2.1');
  assert.equal(S.formatFieldDouble(-0.5), '-0.5');
  assert.equal(S.formatFieldDouble(1e21), '1e+21');
});

test('the checker finds what merovil-cli check finds, by file and line', async () => {
  const core = await Core();
  const findings = ToArray(core.WebSession.check(...Files('check/values')));
  assert.equal(findings.length, 13);
  assert.deepEqual(findings[0], { file: 'Opis.frd', line: 1, message: 'lower level 0 is outside 1 to 10 and is taken as 1' });
  assert.equal(findings[12].line, 23);
  // Quoted Windows-1250 data comes out as UTF-8.
  const tags = ToArray(core.WebSession.check(...Files('check/tags')));
  assert.ok(tags.some((f) => f.file === 'Opis.frd' && f.line === 9 && f.message.startsWith("'płeć:' is not a tag")));
  assert.deepEqual(ToArray(core.WebSession.check(...Files('check/clean'))), []);
});

test('a UTF-8 base is read and checked as the Windows-1250 one it was saved from', async () => {
  const core = await Core();
  const decoder = new TextDecoder('windows-1250');
  const Utf8 = (files) =>
    files.map((bytes, i) => new Uint8Array(Buffer.from((i === 0 ? '\uFEFF' : '') + decoder.decode(bytes), 'utf8')));
  const values = Files('check/values');
  assert.deepEqual(ToArray(core.WebSession.check(...Utf8(values))), ToArray(core.WebSession.check(...values)));
  const session = new core.WebSession();
  assert.ok(session.loadFiles(...Utf8(Files('export'))));
  session.generate(12, 5, true, defaultCurve, defaultCurve);
  assert.equal(session.report(), Golden('generate-export-seed5.txt'));
  session.delete();
  const cases = [
    [Utf8(values)[0], { encoding: 2, replaced: 0 }],
    [values[0], { encoding: 0, replaced: 0 }],
    [new Uint8Array(Buffer.from('@\nZażółć ☃\n', 'utf8')), { encoding: 1, replaced: 1 }],
  ];
  for (const [bytes, expected] of cases) assert.deepEqual(core.WebSession.describeFile(bytes), expected);
});

test('the shipped base is built in, byte for byte as Dane/', async () => {
  const core = await Core();
  const dane = path.join(__dirname, '..', '..', 'Dane');
  ['Opis.frd', 'Imiona.frd', 'Nazw.frd'].forEach((name, i) => {
    assert.deepEqual(Buffer.from(core.shippedFile(i)), fs.readFileSync(path.join(dane, name)), name);
  });
  const session = new core.WebSession();
  assert.ok(session.loadShipped());
  assert.ok(session.descriptionCount() > 0);
  assert.match(session.statsText(), /^Opisów: \d+\nOpisów M: \d+\nOpisów K: \d+\nImion M: \d+\nImion K: \d+\nNazwisk: \d+$/);
  session.delete();
});
