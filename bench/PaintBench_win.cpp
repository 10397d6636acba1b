// What the month grid costs to paint and its tooltip to prepare, with the large user database.
#include <windows.h>

#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchMain_win.h"
#include "bench/LargeDatabase_win.h"
#include "festivals/DayText.h"
#include "monthview/MonthPanel_win.h"
#include "render/HtmlDrawer_win.h"
#include "store/Settings.h"
#include "ui/Gdi_win.h"
#include "widgets/DeskCalendar_win.h"

namespace {

using rilo::bench::Fail;
using rilo::bench::LargeDatabase;

// The main window's placeholder for the grid.
constexpr int kPanelWidth = 526;
constexpr int kPanelHeight = 402;

// A bitmap of the panel's client size in a memory DC, made as the paint handler makes its own.
class PanelCanvas {
public:
    PanelCanvas() {
        rilo::WindowDC screen(nullptr);
        dc_ = rilo::CreateMemoryDC(screen.get());
        bitmap_.reset(CreateCompatibleBitmap(screen.get(), kPanelWidth, kPanelHeight));
        selected_ = rilo::SelectGuard(dc_.get(), bitmap_.get());
    }
    HDC dc() const { return dc_.get(); }

private:
    rilo::MemoryDC dc_;
    rilo::BitmapHandle bitmap_;
    rilo::SelectGuard selected_{nullptr, nullptr};  // undone before the bitmap goes
};

// Empty collections would time a quiet month; the store or the loaders went wrong then.
bool Filled(benchmark::State& state, const LargeDatabase& db) {
    if (db.monthFestivals() > 0 && db.busyDayReminders() > 0) return true;
    Fail(state, "the large database shows no festival or reminder in the month");
    return false;
}

// One whole paint of the panel as it opens on the busy month; `picture` puts a background photo
// under the grid, stretched on every paint.
void PaintMonthGrid(benchmark::State& state, bool picture) {
    const LargeDatabase& db = LargeDatabase::Get();
    if (!Filled(state, db)) return;
    // Every panel opens without the picture an earlier run applied (and saved in the settings).
    rilo::SettingsRecord& settings = rilo::Settings();
    settings.s_showpicture = 0;
    settings.s_backpicture.clear();
    rilo::CMonthPanel panel(db.host(), db.Directory());
    if (panel.Create(RECT{0, 0, kPanelWidth, kPanelHeight}) == nullptr) {
        Fail(state, "the month panel was not created");
        return;
    }
    if (picture) {
        panel.ApplyPicturePath(db.Picture(1024, 768));
        if (!panel.HasPicture()) {
            Fail(state, "the background picture did not load");
            return;
        }
    }
    PanelCanvas canvas;
    for (auto _ : state) {
        panel.Draw(canvas.dc());
        GdiFlush();
    }
    state.counters["festivals"] = db.monthFestivals();
    state.counters["reminder_days"] = db.monthReminderDays();
}

void BM_MonthGridPaint(benchmark::State& state) { PaintMonthGrid(state, false); }
BENCHMARK(BM_MonthGridPaint)->Unit(benchmark::kMicrosecond);

void BM_MonthGridPaintPicture(benchmark::State& state) { PaintMonthGrid(state, true); }
BENCHMARK(BM_MonthGridPaintPicture)->Unit(benchmark::kMicrosecond);

// What happens before the grid's tooltip shows for the busiest day: the day's mark-up composed
// from the collections, then laid out with the tooltip's font.
void BM_DayInfoText(benchmark::State& state) {
    const LargeDatabase& db = LargeDatabase::Get();
    if (!Filled(state, db)) return;
    rilo::WindowDC dc(db.host());
    rilo::SelectGuard font(dc.get(), GetStockObject(DEFAULT_GUI_FONT));
    rilo::CHtmlDrawer drawer;
    SIZE size{};
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string markup = rilo::DayInfoText(LargeDatabase::kYear, LargeDatabase::kMonth, db.busyDay());
        size = drawer.Measure(dc.get(), markup);
        bytes = markup.size();
    }
    if (size.cx <= 0 || size.cy <= 0) Fail(state, "the day's mark-up measured empty");
    state.counters["festivals"] = db.busyDayFestivals();
    state.counters["reminders"] = db.busyDayReminders();
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["height"] = size.cy;
}
BENCHMARK(BM_DayInfoText)->Unit(benchmark::kMicrosecond);

// The desktop calendar on the busiest day, created and selected as it opens.
bool OpenDeskOnBusyDay(benchmark::State& state, const LargeDatabase& db, rilo::CDeskCalendarWnd& desk) {
    if (!desk.Create()) {
        Fail(state, "the desktop calendar was not created");
        return false;
    }
    const std::string day = std::to_string(rilo::kDeskDayLinkBase + db.busyDay());
    SendMessageW(desk.Hwnd(), rilo::kDeskLinkMessage, reinterpret_cast<WPARAM>(day.c_str()), 0);
    if (desk.View().shown.day != db.busyDay()) {
        Fail(state, "the busy day was not selected");
        return false;
    }
    return true;
}

// One paint of the desktop calendar on the busiest day, as WM_PAINT does it: nothing changed
// since the last layout, so the picture is copied through the window's region.
void BM_DeskCalendarPaint(benchmark::State& state) {
    const LargeDatabase& db = LargeDatabase::Get();
    if (!Filled(state, db)) return;
    rilo::CDeskCalendarWnd desk(rilo::DeskCalendarEnvironment{});
    if (!OpenDeskOnBusyDay(state, db, desk)) return;
    PanelCanvas canvas;
    for (auto _ : state) {
        desk.Draw(canvas.dc());
        GdiFlush();
    }
    state.counters["width"] = desk.TextSize().cx + 2 * rilo::kDeskMargin;
    state.counters["height"] = desk.TextSize().cy + 2 * rilo::kDeskMargin;
}
BENCHMARK(BM_DeskCalendarPaint)->Unit(benchmark::kMicrosecond);

// A change of content: the busiest day and the day before it clicked in turns, each click
// composing the mark-up from the collections, laying it out and drawing the new picture.
void BM_DeskCalendarDayChange(benchmark::State& state) {
    const LargeDatabase& db = LargeDatabase::Get();
    if (!Filled(state, db)) return;
    rilo::CDeskCalendarWnd desk(rilo::DeskCalendarEnvironment{});
    if (!OpenDeskOnBusyDay(state, db, desk)) return;
    desk.ShowAgain();
    const int neighbour = db.busyDay() > 1 ? db.busyDay() - 1 : db.busyDay() + 1;
    const std::string days[2] = {std::to_string(rilo::kDeskDayLinkBase + neighbour),
                                 std::to_string(rilo::kDeskDayLinkBase + db.busyDay())};
    int turn = 0;
    for (auto _ : state) {
        SendMessageW(desk.Hwnd(), rilo::kDeskLinkMessage, reinterpret_cast<WPARAM>(days[turn].c_str()), 0);
        GdiFlush();
        turn ^= 1;
    }
    if (desk.View().shown.day != db.busyDay() && desk.View().shown.day != neighbour) {
        Fail(state, "the clicks did not select the two days");
    }
}
BENCHMARK(BM_DeskCalendarDayChange)->Unit(benchmark::kMicrosecond);

}  // namespace
