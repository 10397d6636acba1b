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

// 宜 and 忌 come from the rule book (钦定协纪辨方书: its spirits and the 通书's sixty works);
// lunar-javascript's come from a table of its own with a vocabulary of its own, so they are
// measured, not matched. For the measurement only, a work of the book is read as the word or
// words the library uses for the same thing:
const SAME_THING = {
    '纳采问名': ['纳采', '问名'],  // the betrothal gifts and asking the name, one work of the book
    '结婚姻': ['订盟'],            // contracting the marriage, the almanacs' 订盟 (订婚)
    '冠带': ['冠笄'],              // the capping rite, 笄 for girls
    '上官赴任': ['赴任'],          // taking up an office
    '剃头': ['理发'],              // cutting the hair
    '求医疗病': ['求医', '治病'],  // one work of the book, two words of the library
    '修造动土': ['修造', '动土'],
    '竖柱上梁': ['竖柱', '上梁'],
    '开仓库': ['开仓'],
    '开渠穿井': ['开渠', '掘井'],  // 穿井, digging a well, is the library's 掘井
    '补垣塞穴': ['补垣', '塞穴'],
    '扫舍宇': ['扫舍'],
    '破屋坏垣': ['破屋', '坏垣'],
    '取鱼': ['取渔'],              // the same word written with 渔
    '启攒': ['启钻'],              // the same word written with 钻
    '安碓硙': ['安碓磑'],          // the same word in its full form
    '筑堤防': ['筑堤'],            // building dikes
    '乘船渡水': ['乘船', '渡水'],
};
const asTheirs = (text) => text.split(' ').flatMap((w) => SAME_THING[w] || [w]);
// Reported: whole lists (in the library's words, any order), the share of words in common, the
// same on the words both print, the words most often in one list only. The book's rules reach
// 0.14 % and 19.9 % (宜), 2.75 % and 8.9 % (忌; nearly all of those days are 诸事不宜 on both
// sides); neither may fall below its floor.
const FLOOR = { yi: { same: 0.1, common: 19.5 }, ji: { same: 2.5, common: 8.5 } };
for (const name of ['yi', 'ji']) {
    const [a, b] = col(name);
    // The words both print somewhere in the range: on them the two differ by rule, elsewhere by
    // vocabulary.
    const printed = (rows, i, split) => new Set(rows.flatMap((r) => split(r[i])));
    const theirWords = printed(theirs.rows, b, (t) => t.split(' '));
    const ourWords = printed(ours.rows, a, asTheirs);
    const shared = new Set([...ourWords].filter((w) => theirWords.has(w)));
    let sameWords = 0, overlap = 0, sameShared = 0, overlapShared = 0, sharedDays = 0, foreign = 0;
    const onlyOurs = new Map(), onlyTheirs = new Map();
    const bump = (map, w) => map.set(w, (map.get(w) || 0) + 1);
    ours.rows.forEach((r, k) => {
        const x = new Set(asTheirs(r[a])), y = new Set(theirs.rows[k][b].split(' '));
        const common = [...x].filter((w) => y.has(w));
        if (common.length === x.size && x.size === y.size) sameWords++;
        overlap += common.length / new Set([...x, ...y]).size;
        if ([...y].some((w) => !shared.has(w))) foreign++;
        const xs = [...x].filter((w) => shared.has(w)), ys = [...y].filter((w) => shared.has(w));
        if (xs.length || ys.length) {
            const both = xs.filter((w) => ys.includes(w)).length;
            sharedDays++;
            overlapShared += both / new Set([...xs, ...ys]).size;
            if (both === xs.length && both === ys.length) sameShared++;
        }
        for (const w of x) if (!y.has(w)) bump(onlyOurs, w);
        for (const w of y) if (!x.has(w)) bump(onlyTheirs, w);
    });
    const same = 100 * sameWords / days, inCommon = 100 * overlap / days;
    const top = (map) => [...map].sort((p, q) => q[1] - p[1]).slice(0, 12).map(([w, n]) => `${w} ${n}`).join(', ');
    report.push(`${name}: the same words on ${same.toFixed(2)} % of days (floor ${FLOOR[name].same} %); ` +
        `words in common ${inCommon.toFixed(1)} % on average (floor ${FLOOR[name].common} %)`);
    report.push(`  ${shared.size} words printed by both; lunar-javascript has words outside them on ${foreign} days ` +
        `(${(100 * foreign / days).toFixed(1)} %); on those words alone the same on ` +
        `${(100 * sameShared / sharedDays).toFixed(2)} % of days, in common ${(100 * overlapShared / sharedDays).toFixed(1)} %`);
    report.push(`  only lunar-javascript prints: ${[...theirWords].filter((w) => !shared.has(w)).join(' ')}`);
    report.push(`  only ours: ${[...ourWords].filter((w) => !shared.has(w)).join(' ')}`);
    report.push(`  most often only ours: ${top(onlyOurs)}`);
    report.push(`  most often only lunar-javascript's: ${top(onlyTheirs)}`);
    if (same < FLOOR[name].same || inCommon < FLOOR[name].common) {
        failed = true;
        report.push(`  fell below the floor`);
    }
}

console.log(report.join('\n'));
if (failed) process.exit(1);
