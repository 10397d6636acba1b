// Converts the traditional date every row of events.tsv names (农历Y-M-D, 农历Y-闰M-D in the
// source column) with an independent calendar library (npm lunar-javascript) and compares the
// result with the row's own date. Before 1582-10-15 the library's dates are Julian, as are the
// file's. Prints each difference and exits 1 when there is one.
'use strict';
const fs = require('fs');
const path = require('path');
const { Lunar } = require(path.join(__dirname, '..', '..', 'bench', 'sidebyside', 'node_modules',
    'lunar-javascript'));

const file = process.argv[2] || path.join(__dirname, 'events.tsv');
let checked = 0, failed = 0;
fs.readFileSync(file, 'utf8').split('\n').forEach((line, i) => {
    if (!line || line.startsWith('#')) return;
    const f = line.split('\t');
    const m = /农历(-?\d+)-(闰)?(\d+)-(\d+)/.exec(f[5] || '');
    if (!m) return;
    const month = (m[2] ? -1 : 1) * Number(m[3]);
    let got = 'no such day';
    try {
        const lunar = Lunar.fromYmd(Number(m[1]), month, Number(m[4]));
        // The library accepts some days a month lacks; the way back tells.
        const back = lunar.getSolar().getLunar();
        if (back.getYear() === Number(m[1]) && back.getMonth() === month && back.getDay() === Number(m[4])) {
            const s = lunar.getSolar();
            got = `${s.getYear()}-${s.getMonth()}-${s.getDay()}`;
        }
    } catch (e) { /* got stays 'no such day' */ }
    ++checked;
    const want = `${Number(f[0])}-${Number(f[1])}-${Number(f[2])}`;
    if (got !== want) {
        ++failed;
        console.log(`line ${i + 1}: ${m[0]} is ${got} by the library, the row says ${want} (${f[3]})`);
    }
});
console.log(`${checked} traditional dates checked, ${failed} differ`);
process.exit(failed || checked === 0 ? 1 : 0);
