// Prints the almanac columns of `rilocal dump --almanac` for the days FROM ... TO, every value
// taken from lunar-javascript, so that the two can be compared column by column.
//   node almanac.js FROM TO
'use strict';
const { Solar } = require('lunar-javascript');

const COLUMNS = ['date', 'gz_year', 'gz_month', 'gz_day', 'gz_hour0', 'jianchu', 'zhishen', 'xiu', 'chong', 'sha',
    'pengzu', 'xishen', 'fushen', 'caishen', 'jiuxing', 'fujiu', 'wuhou', 'yi', 'ji', 'term_time'];

function parse(text) {
    const m = /^(\d{4})-(\d{1,2})-(\d{1,2})$/.exec(text || '');
    if (!m) throw new Error('usage: node almanac.js YYYY-MM-DD YYYY-MM-DD');
    return Date.UTC(+m[1], +m[2] - 1, +m[3]);
}
const two = (n) => (n < 10 ? '0' + n : String(n));

// Term instants by date, cut to the minute like the program's table.
const termTimes = new Map();
function termTime(y, m, d) {
    const key = `${y}-${two(m)}-${two(d)}`;
    if (!termTimes.has(y)) {
        termTimes.set(y, true);
        for (const ly of [y - 1, y, y + 1]) {
            const table = Solar.fromYmd(ly, 6, 1).getLunar().getJieQiTable();
            for (const name of Object.keys(table)) {
                const s = table[name];
                termTimes.set(`${s.getYear()}-${two(s.getMonth())}-${two(s.getDay())}`,
                    `${two(s.getHour())}:${two(s.getMinute())}`);
            }
        }
    }
    return termTimes.get(key) || '';
}

function row(y, m, d) {
    const noon = Solar.fromYmdHms(y, m, d, 12, 0, 0).getLunar();
    const midnight = Solar.fromYmdHms(y, m, d, 0, 0, 0).getLunar();
    const fu = noon.getFu();
    const nine = noon.getShuJiu();
    let fujiu = '';
    if (fu) fujiu = `${fu.getName()} 第${fu.getIndex()}天`;
    else if (nine) fujiu = `${nine.getName()} 第${nine.getIndex()}天`;
    const words = (list) => (list.length ? list.join(' ') : '无');
    return [`${y}-${two(m)}-${two(d)}`, noon.getYearInGanZhiExact(), noon.getMonthInGanZhiExact(), noon.getDayInGanZhi(),
        midnight.getTimeInGanZhi(), noon.getZhiXing(), noon.getDayTianShen(), noon.getXiu(),
        noon.getDayChongShengXiao(), noon.getDaySha(), `${noon.getPengZuGan()} ${noon.getPengZuZhi()}`,
        noon.getDayPositionXiDesc(), noon.getDayPositionFuDesc(), noon.getDayPositionCaiDesc(),
        noon.getDayNineStar().toString().slice(0, 3), fujiu, noon.getWuHou(), words(noon.getDayYi()),
        words(noon.getDayJi()), termTime(y, m, d)];
}

// The lines of `rilocal day` that depend on the day pillar alone (the nobles' directions and
// the fetus spirit), for the days FROM ... TO.
function dayLines(y, m, d) {
    const l = Solar.fromYmd(y, m, d).getLunar();
    return [`方位  喜神${l.getDayPositionXiDesc()} 福神${l.getDayPositionFuDesc()} 财神${l.getDayPositionCaiDesc()}` +
        ` 阳贵神${l.getDayPositionYangGuiDesc()} 阴贵神${l.getDayPositionYinGuiDesc()}`,
    `胎神  ${l.getDayPositionTai().replace(/ /g, '')}`].join('\n');
}

if (require.main === module && process.argv[2] === '--day-lines') {
    const from = parse(process.argv[3]);
    const to = parse(process.argv[4]);
    for (let t = from; t <= to; t += 86400000) {
        const g = new Date(t);
        console.log(dayLines(g.getUTCFullYear(), g.getUTCMonth() + 1, g.getUTCDate()));
    }
} else if (require.main === module) {
    const from = parse(process.argv[2]);
    const to = parse(process.argv[3]);
    const out = [COLUMNS.join('\t')];
    for (let t = from; t <= to; t += 86400000) {
        const g = new Date(t);
        out.push(row(g.getUTCFullYear(), g.getUTCMonth() + 1, g.getUTCDate()).join('\t'));
    }
    process.stdout.write(out.join('\n') + '\n');
}
module.exports = { COLUMNS, row };
