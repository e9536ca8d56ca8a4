// Mouse moves through the toolkit against Qt alone: moves posted to a space with a reaction for
// command 6 and handled by passes of the toolkit's loop (each pass also frees temporary
// memory, runs the notifier and the end-of-pass work), against the same moves posted to a bare
// QWidget that counts them under QCoreApplication::processEvents. The argument is the number
// of moves handled per pass; the counter "perMove" is the time of one move in nanoseconds,
// and "toolkitOverQt" in the toolkit run is its ratio to the bare run of the same size.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <chrono>
#include <map>

#include "toolkit/application.h"
#include "toolkit/qt/qt_space.h"
#include "toolkit/space.h"
#include "toolkit/window.h"

namespace {

using Clock = std::chrono::steady_clock;

uint64_t reactions = 0;

class BareWidget : public QWidget {
public:
    uint64_t moves = 0;

protected:
    void mouseMoveEvent(QMouseEvent*) override { moves++; }
};

struct Scene {
    OvWindow* window = nullptr;
    QWidget* space = nullptr;
    BareWidget* bare = nullptr;
};

// One application object, record, window with a tracked space, and the bare widget.
Scene& scene() {
    static Scene made = [] {
        static int argc = 1;
        static char name[] = "toolkit_loop_bench";
        static char* argv[] = {name, nullptr};
        ovNewQtApplication(argc, argv);
        ovNewApplicationRecord();
        Scene s;
        s.window = ovNewWindow("bench", OV_WINDOW_CREATE_RESIZEABLE, {{0, 0}, {400, 300}});
        OvSpace* space = ovNewSpace(300, 200);
        ovAddSpaceChild(s.window->contentSpace, &space->head, 0, 0);
        ovAddUIReaction(
            &space->head, OV_UI_MOUSE_MOVED, [](OvReaction) { reactions++; }, nullptr);
        ovShowWindow(s.window);
        s.space = ovQtSpaceWidgetOf(space);
        s.bare = new BareWidget;
        s.bare->setMouseTracking(true);
        s.bare->resize(300, 200);
        s.bare->show();
        QCoreApplication::processEvents();
        return s;
    }();
    return made;
}

// A move with the left button held: a drag, which a space takes whether or not the program
// is the active one.
void postMoves(QWidget* target, int64_t count) {
    for (int64_t i = 0; i < count; i++) {
        QPointF at(10 + double(i % 200), 20 + double(i % 100));
        QCoreApplication::postEvent(target,
                                    new QMouseEvent(QEvent::MouseMove, at, target->mapToGlobal(at),
                                                    Qt::NoButton, Qt::LeftButton, Qt::NoModifier));
    }
}

std::map<int64_t, double> barePerMove; // by moves per pass, from the bare run

// Posts one batch of moves each iteration and pumps until all of them were counted; the
// time per move over the whole run.
template <typename Count, typename Pump>
double timeMoves(benchmark::State& state, QWidget* target, Count count, Pump pump) {
    int64_t batch = state.range(0);
    double seconds = 0;
    uint64_t moves = 0;
    for (auto _ : state) {
        uint64_t goal = count() + uint64_t(batch);
        postMoves(target, batch);
        auto start = Clock::now();
        while (count() < goal)
            pump();
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        moves += uint64_t(batch);
    }
    state.SetItemsProcessed(static_cast<int64_t>(moves));
    double perMove = moves ? seconds * 1e9 / double(moves) : 0;
    state.counters["perMove"] = perMove;
    return perMove;
}

void bareWidgetMoves(benchmark::State& state) {
    BareWidget* bare = scene().bare;
    barePerMove[state.range(0)] = timeMoves(
        state, bare, [bare] { return bare->moves; }, [] { QCoreApplication::processEvents(); });
}

void toolkitLoopMoves(benchmark::State& state) {
    double perMove = timeMoves(
        state, scene().space, [] { return reactions; }, [] { ovRunApplicationPass(); });
    double bare = barePerMove[state.range(0)];
    if (bare > 0) state.counters["toolkitOverQt"] = perMove / bare;
}

} // namespace

BENCHMARK(bareWidgetMoves)->Arg(1)->Arg(64);
BENCHMARK(toolkitLoopMoves)->Arg(1)->Arg(64);
