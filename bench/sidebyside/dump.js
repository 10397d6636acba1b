// Prints the days FROM ... TO in the columns of `rilocal dump`, every fact taken from
// lunar-javascript, so the two outputs can be compared line by line and timed side by side.
// The constellation column is left out: its boundary days are a convention that differs
// between calendars (this library starts 双鱼 on February 19, the program on February 20).
'use strict';
const { Solar, LunarMonth, SolarWeek } = require('lunar-javascript');

const TERMS = ['小寒', '大寒', '立春', '雨水', '惊蛰', '春分', '清明', '谷雨', '立夏', '小满', '芒种', '夏至',
    '小暑', '大暑', '立秋', '处暑', '白露', '秋分', '寒露', '霜降', '立冬', '小雪', '大雪', '冬至'];
const NUMERALS = ['', '一', '二', '三', '四', '五', '六', '七', '八', '九', '十', '十一', '十二'];

function parse(text) {
    const m = /^(\d{4})-(\d{1,2})-(\d{1,2})$/.exec(text || '');
    if (!m) throw new Error('usage: node dump.js YYYY-MM-DD YYYY-MM-DD');
    return Date.UTC(+m[1], +m[2] - 1, +m[3]);
}

function two(n) { return n < 10 ? '0' + n : String(n); }

const from = parse(process.argv[2]);
const to = parse(process.argv[3]);
const lines = ['date\tlunar_year\tlunar_month\tlunar_day\tleap\tlabel\tterm\tyear_name\tanimal\tweek'];
for (let t = from; t <= to; t += 86400000) {
    const g = new Date(t);
    const y = g.getUTCFullYear(), m = g.getUTCMonth() + 1, d = g.getUTCDate();
    const solar = Solar.fromYmd(y, m, d);
    const lunar = solar.getLunar();
    const month = lunar.getMonth();  // negative for a leap month
    const leap = month < 0 ? 1 : 0;
    let label = lunar.getDayInChinese();
    if (lunar.getDay() === 1) {
        const days = LunarMonth.fromYm(lunar.getYear(), month).getDayCount();
        label = (leap ? '闰' : '') + NUMERALS[Math.abs(month)] + (days === 30 ? '月大' : '月小');
    }
    const term = TERMS.indexOf(lunar.getJieQi()) + 1;
    const week = SolarWeek.fromYmd(y, m, d, 0).getIndexInYear();
    lines.push([`${y}-${two(m)}-${two(d)}`, lunar.getYear(), Math.abs(month), lunar.getDay(), leap, label, term,
        lunar.getYearInGanZhi(), lunar.getYearShengXiao(), week].join('\t'));
}
process.stdout.write(lines.join('\n') + '\n');
