// Compares `rilocal dump --almanac` (first file) with almanac.js (second file) column by column.
// Every column must agree on every day except for the named classes of difference below, each
// recognised by its evidence in the two files; 宜 and 忌 are reported with their agreement.
//   node almanac-compare.js OURS.tsv THEIRS.tsv
'use strict';
const fs = require('fs');

const STARS = '一二三四五六七八九';

function read(file) {
    const lines = fs.readFileSync(file, 'utf8').split('\n').filter((l) => l.length);
    const head = lines[0].split('\t');
    return { head, rows: lines.slice(1).map((l) => l.split('\t')) };
}

const ours = read(process.argv[2]);
const theirs = read(process.argv[3]);
const col = (name) => {
    const i = ours.head.indexOf(name), j = theirs.head.indexOf(name);
    if (i < 0 || j < 0) throw new Error(`column ${name} missing`);
    return [i, j];
};
if (ours.rows.length !== theirs.rows.length) throw new Error('the two files cover different days');
const [dateA, dateB] = col('date');
ours.rows.forEach((r, k) => {
    if (r[dateA] !== theirs.rows[k][dateB]) throw new Error(`line ${k + 2}: ${r[dateA]} against ${theirs.rows[k][dateB]}`);
});
const days = ours.rows.length;

const minutes = (hhmm) => +hhmm.slice(0, 2) * 60 + +hhmm.slice(3);
const star = (text) => STARS.indexOf(text[0]) + 1;
const step = (a, b) => ((b - a) % 9 + 9) % 9;  // 1 ascending, 8 descending

// Named classes: a predicate over (day index) that, when it holds, explains a difference in the
// column, with the evidence it checks.
const classes = {
    gz_year: [], gz_month: [], jiuxing: [], term_time: [],
};
const [termA, termB] = col('term_time');
// A 节 within a minute of noon: the pillar "as at 12:00" turns on instants that the two
// calculations put less than 30 s apart (see data/solarterms/compare.js).
const noonTerm = {
    name: 'a 节 within a minute of 12:00, so the pillar at noon turns on seconds',
    holds: (k) => {
        const t = ours.rows[k][termA];
        return t !== '' && Math.abs(minutes(t) - 12 * 60) <= 1;
    },
};
classes.gz_year.push(noonTerm);
classes.gz_month.push(noonTerm);
// The term minute is cut from instants less than 30 s apart: on either side of a minute's start.
classes.term_time.push({
    name: 'the same instant to within 30 s, cut to neighbouring minutes',
    holds: (k) => {
        const a = ours.rows[k][termA], b = theirs.rows[k][termB];
        return a !== '' && b !== '' && Math.abs(minutes(a) - minutes(b)) === 1;
    },
});
// lunar-javascript restarts the day star on 1 January when the 甲子 nearest the last 冬至 is still
// to come: its count jumps on a day that is no 甲子 and then joins ours again on that 甲子.
const [starA, starB] = col('jiuxing');
const [pillarA] = col('gz_day');
classes.jiuxing.push({
    name: 'lunar-javascript restarts the day star on 1 January before the 甲子 nearest 冬至',
    holds: (k) => {
        let first = k;
        while (first > 0 && ours.rows[first][starA] !== theirs.rows[first][starB]) first--;
        first++;
        const start = ours.rows[first][dateA];
        if (!start.endsWith('-01-01') || first === 0) return false;
        const before = first - 1;
        const theirJump = step(star(theirs.rows[before][starB]), star(theirs.rows[first][starB]));
        const ourStep = step(star(ours.rows[before][starA]), star(ours.rows[first][starA]));
        let last = k;
        while (last + 1 < days && ours.rows[last + 1][starA] !== theirs.rows[last + 1][starB]) last++;
        const rejoinedOnJiaZi = last + 1 < days && ours.rows[last + 1][pillarA] === '甲子';
        return theirJump !== 1 && theirJump !== 8 && (ourStep === 1 || ourStep === 8) && rejoinedOnJiaZi &&
            last - first < 31;
    },
});

let failed = false;
const report = [];
for (const name of ours.head) {
    if (name === 'date' || !theirs.head.includes(name) || name === 'yi' || name === 'ji') continue;
    const [a, b] = col(name);
    const explained = new Map();
    const unexplained = [];
    ours.rows.forEach((r, k) => {
        if (r[a] === theirs.rows[k][b]) return;
        const c = (classes[name] || []).find((x) => x.holds(k));
        if (c) explained.set(c.name, (explained.get(c.name) || 0) + 1);
        else unexplained.push(`${r[dateA]}: ${r[a] || '(empty)'} / ${theirs.rows[k][b] || '(empty)'}`);
    });
    const differing = unexplained.length + [...explained.values()].reduce((s, v) => s + v, 0);
    report.push(`${name}: ${days - differing} of ${days} days agree`);
    for (const [why, count] of explained) report.push(`  ${count} days: ${why}`);
    if (unexplained.length) {
        failed = true;
        report.push(`  ${unexplained.length} days differ for no named reason (ours / lunar-javascript):`);
        for (const u of unexplained.slice(0, 10)) report.push(`    ${u}`);
    }
}

// 宜 and 忌 come from the rule book's spirits; lunar-javascript's come from a table of its own,
// which keeps no fixed order of the words (the pairs it prints both ways are counted) and uses
// words this calendar never prints (出火 安香 挂匾 ..., counted by day). Reported: whole lists, the same words
// in any order, the share of words in common, the words most often in one list only; the share
// in common must not fall below the floor the rules reached.
const FLOOR = { yi: 29.0, ji: 24.0 };
const vocabulary = new Set();
for (const name of ['yi', 'ji']) {
    const [a] = col(name);
    for (const r of ours.rows) for (const w of r[a].split(' ')) vocabulary.add(w);
}
for (const name of ['yi', 'ji']) {
    const [a, b] = col(name);
    let same = 0, sameWords = 0, overlap = 0, foreign = 0;
    const onlyOurs = new Map(), onlyTheirs = new Map(), order = new Map();
    const bump = (map, w) => map.set(w, (map.get(w) || 0) + 1);
    ours.rows.forEach((r, k) => {
        const xs = r[a].split(' '), ys = theirs.rows[k][b].split(' ');
        const x = new Set(xs), y = new Set(ys);
        if (r[a] === theirs.rows[k][b]) same++;
        const common = [...x].filter((w) => y.has(w));
        if (common.length === x.size && x.size === y.size) sameWords++;
        overlap += common.length / new Set([...x, ...y]).size;
        if (ys.some((w) => !vocabulary.has(w))) foreign++;
        for (const w of x) if (!y.has(w)) bump(onlyOurs, w);
        for (const w of y) if (!x.has(w)) bump(onlyTheirs, w);
        for (let i = 0; i < ys.length; i++) for (let j = i + 1; j < ys.length; j++) bump(order, ys[i] + ' ' + ys[j]);
    });
    const bothWays = [...order.keys()].filter((p) => order.has(p.split(' ').reverse().join(' '))).length / 2;
    const inCommon = 100 * overlap / days;
    const top = (map) => [...map].sort((p, q) => q[1] - p[1]).slice(0, 10).map(([w, n]) => `${w} ${n}`).join(', ');
    report.push(`${name}: the same list on ${(100 * same / days).toFixed(2)} % of days, the same words in any ` +
        `order on ${(100 * sameWords / days).toFixed(2)} %; words in common ${inCommon.toFixed(1)} % on average ` +
        `(floor ${FLOOR[name]} %)`);
    report.push(`  lunar-javascript prints ${bothWays} pairs of words in both orders; on ${foreign} days it ` +
        'has words this calendar never prints');
    report.push(`  most often only ours: ${top(onlyOurs)}`);
    report.push(`  most often only lunar-javascript's: ${top(onlyTheirs)}`);
    if (inCommon < FLOOR[name]) {
        failed = true;
        report.push(`  words in common fell below ${FLOOR[name]} %`);
    }
}

console.log(report.join('\n'));
if (failed) process.exit(1);
