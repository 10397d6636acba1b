// Compares data/holidays/holidays.txt with the arrangements lunar-javascript carries
// (HolidayUtil): every day from the library's first to its last, both ways, by date, 休 or 班
// and name. Prints each difference and exits 1 when there is one that is not a known exception.
'use strict';
const fs = require('fs');
const path = require('path');
const { HolidayUtil } = require(path.join(__dirname, '..', '..', 'bench', 'sidebyside', 'node_modules',
    'lunar-javascript'));

// The library's names next to the file's. The days of a joint holiday (国庆节、中秋节) are
// named after either festival, or 国庆中秋, by the library.
const NAMES = { '元旦节': '元旦', '抗战胜利日': '抗战胜利纪念日' };
function sameName(ours, theirs) {
    const mapped = NAMES[theirs] || theirs;
    if (ours === mapped) return true;
    const joint = ours.split('、');
    return joint.length === 2 && (joint.includes(mapped) || mapped === '国庆中秋');
}

// Days the library has wrong, checked against the notices: each holds what both sides say, so
// a change on either side is a difference again.
const EXCEPTIONS = {
    // 2012: 劳动节 4月29日至5月1日, 4月28日(星期六)上班; May 2 is an ordinary Wednesday.
    '2012-05-02': { file: '(ordinary day)', library: '班 劳动节' },
    // 2012: 中秋节、国庆节 9月30日至10月7日, 9月29日(星期六)上班; October 8 is an ordinary Monday.
    '2012-10-08': { file: '(ordinary day)', library: '班 国庆节' },
    // 2013: 清明节 4月4日至6日放假调休, 4月7日(星期日)上班 (Friday the 5th is made up on Sunday).
    '2013-04-07': { file: '班 清明节', library: '(ordinary day)' },
    // 2013: 国庆节 10月1日至7日放假调休, 9月29日(星期日)、10月12日(星期六)上班: two days
    // make up the two weekdays the three statutory days do not cover.
    '2013-10-12': { file: '班 国庆节', library: '(ordinary day)' },
};

const file = process.argv[2] || path.join(__dirname, 'holidays.txt');
const ours = new Map();
const lines = fs.readFileSync(file, 'utf8').replace(/^\uFEFF/, '').split(/\r?\n/);
for (const line of lines.slice(1)) {
    if (line === '' || line.startsWith('#')) continue;
    const [date, kind, name] = line.split('\t');
    ours.set(date, { kind, name });
}

const theirs = new Map();
for (let y = 1990; y <= 2100; y++) {
    for (const h of HolidayUtil.getHolidays(y)) theirs.set(h.getDay(), { kind: h.isWork() ? '班' : '休', name: h.getName() });
}
const dates = [...theirs.keys()].sort();
const first = dates[0], last = dates[dates.length - 1];

let differences = 0, compared = 0, excepted = 0;
const all = new Set([...theirs.keys(), ...[...ours.keys()].filter((d) => d >= first && d <= last),
    ...Object.keys(EXCEPTIONS)]);
for (const date of [...all].sort()) {
    const a = ours.get(date), b = theirs.get(date);
    compared++;
    const same = a && b && a.kind === b.kind && sameName(a.name, b.name);
    if (same) continue;
    const fileSays = a ? a.kind + ' ' + a.name : '(ordinary day)';
    const librarySays = b ? b.kind + ' ' + b.name : '(ordinary day)';
    const text = `${date}: file ${fileSays}, library ${librarySays}`;
    const known = EXCEPTIONS[date];
    if (known && known.file === fileSays && known.library === librarySays) {
        excepted++;
        continue;
    }
    differences++;
    console.error(text);
}
if (differences) {
    console.error(`holidays.txt and lunar-javascript differ on ${differences} days (${first} ... ${last})`);
    process.exit(1);
}
console.log(`holidays.txt agrees with lunar-javascript on ${compared - excepted} of ${compared} days of ` +
    `${first} ... ${last}; the other ${excepted} are known library errors`);
