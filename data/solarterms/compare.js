#!/usr/bin/env node
// Every solar-term instant of 1900-2100 as this generator computes it, next to the one of
// lunar-javascript (bench/sidebyside). Fails when any pair is 2 minutes apart or more, and
// lists every pair more than 30 s apart with the part of the range it lies in, since that is
// what explains it: ΔT, the difference between the clocks of the Earth's rotation and of the
// ephemeris, is measured up to the present and extrapolated after it, and each library
// extrapolates in its own way.
//   node data/solarterms/compare.js
'use strict';
const path = require('path');
const { computeAll } = require('./generate.js');
const { julian } = require('astronomia');
const { Solar } = require(path.join(__dirname, '../../bench/sidebyside/node_modules/lunar-javascript'));

const NAMES = ['小寒', '大寒', '立春', '雨水', '惊蛰', '春分', '清明', '谷雨', '立夏', '小满', '芒种', '夏至',
  '小暑', '大暑', '立秋', '处暑', '白露', '秋分', '寒露', '霜降', '立冬', '小雪', '大雪', '冬至'];
// The library's table of a lunar year spells the terms outside that year in pinyin.
const PINYIN = { XIAO_HAN: '小寒', DA_HAN: '大寒', LI_CHUN: '立春', YU_SHUI: '雨水', JING_ZHE: '惊蛰',
  DONG_ZHI: '冬至', DA_XUE: '大雪' };
const LIMIT = 120;
const LIST_ABOVE = 30;
// ΔT is taken from observations up to 2023 (IERS), from predictions to 2032, then from
// polynomials.
const MEASURED_UNTIL = 2023;

function theirInstants() {
  const found = new Map();
  for (let y = 1899; y <= 2101; y++) {
    const table = Solar.fromYmd(y, 6, 1).getLunar().getJieQiTable();
    for (const key of Object.keys(table)) {
      const s = table[key];
      const name = PINYIN[key] || key;
      const jd = julian.CalendarGregorianToJD(s.getYear(), s.getMonth(),
        s.getDay() + (s.getHour() * 3600 + s.getMinute() * 60 + s.getSecond()) / 86400);
      found.set(`${s.getYear()} ${name}`, jd);
    }
  }
  return found;
}

const ours = computeAll();
const theirs = theirInstants();
let worst = 0, over = 0, total = 0;
const listed = [];
ours.forEach((row, i) => row.forEach((t, n) => {
  const year = 1900 + i;
  const key = `${year} ${NAMES[n]}`;
  if (!theirs.has(key)) throw new Error(`lunar-javascript has no ${key}`);
  const diff = (t.jdLocal - theirs.get(key)) * 86400;
  total++;
  worst = Math.max(worst, Math.abs(diff));
  if (Math.abs(diff) >= LIMIT) over++;
  if (Math.abs(diff) > LIST_ABOVE) {
    const why = year > MEASURED_UNTIL ? 'ΔT extrapolated' : 'ΔT measured; the two solar theories';
    listed.push(`  ${key}  ${diff > 0 ? '+' : ''}${diff.toFixed(0)} s  (${why})`);
  }
}));
console.log(`${total} terms 1900-2100: largest difference ${worst.toFixed(1)} s; ` +
  `${listed.length} more than ${LIST_ABOVE} s apart (ours − lunar-javascript):`);
for (const line of listed) console.log(line);
if (over > 0) {
  console.error(`${over} terms are ${LIMIT} s or more apart`);
  process.exit(1);
}
