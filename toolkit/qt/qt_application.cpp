// The toolkit's application on Qt: the application object, the start sequence, the loop
// that replaces Qt's own, signals and delayed calls.
#include "toolkit/qt/qt_application.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QSocketNotifier>
#include <QStyleFactory>
#include <QTimer>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

#include <cerrno>
#include <climits>
#include <clocale>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "foundation/assert.h"
#include "foundation/notifier.h"
#include "toolkit/application.h"
#include "toolkit/keyboard.h"
#include "toolkit/preferences.h"
#include "toolkit/preferred_languages.h"
#include "toolkit/qt/qt_cursor.h"
#include "toolkit/qt/qt_key_repeat.h"
#include "toolkit/qt/qt_native.h"
#include "toolkit/qt/qt_translations.h"
#include "toolkit/screen.h"

namespace {

// What the start function was given, for the calls that come later from the loop.
struct LoopState {
    OvApplicationFunction postStartup = nullptr;
    void* arg = nullptr;
    bool launched = false; // appearance changes count from the end of launching on
    uint64_t passes = 0;
    bool deletedAtEnd = false;  // the last pass ended with the deferred deletions
    uint64_t releasesAtEnd = 0; // ovQtReleaseCount() then
};
LoopState loop;

// ---------------------------------------------------------------------------------------
// Signals reach the loop through a pipe: a handler may only write a byte, and the loop's
// wait wakes up for it and clears the running flag outside any pass's work.

int signalPipe[2] = {-1, -1};
struct sigaction previousActions[3];
constexpr int stopSignals[3] = {SIGTERM, SIGINT, SIGHUP};
QSocketNotifier* signalNotifier = nullptr;

extern "C" void onStopSignal(int) {
    int saved = errno;
    char byte = 1;
    ssize_t ignored = write(signalPipe[1], &byte, 1);
    (void)ignored;
    errno = saved;
}

void installSignalPipe() {
    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        signalPipe[0] = signalPipe[1] = -1;
        return;
    }
    signalNotifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(signalNotifier, &QSocketNotifier::activated, [] {
        char bytes[64];
        while (read(signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        ovStopApplication();
    });
    for (int i = 0; i < 3; i++) {
        struct sigaction action = {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(stopSignals[i], &action, &previousActions[i]);
    }
}

void removeSignalPipe() {
    if (signalPipe[0] < 0) return;
    for (int i = 0; i < 3; i++)
        sigaction(stopSignals[i], &previousActions[i], nullptr);
    delete signalNotifier;
    signalNotifier = nullptr;
    close(signalPipe[0]);
    close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

bool platformChosen(int argc, char** argv) {
    const char* chosen = std::getenv("QT_QPA_PLATFORM");
    if (chosen && chosen[0]) return true;
    for (int i = 1; i < argc; i++)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    return false;
}

/*
 * The platform's own launch steps, with the program's hooks around them. The post-start-up
 * call waits for the first turn of the loop, inside its wait, as a delayed call does.
 */
void finishLaunching() {
    const OvApplicationHooks* hooks = ovGetApplicationHooks();
    if (hooks->willFinishLaunching) hooks->willFinishLaunching(loop.arg);
    if (hooks->didFinishLaunching) hooks->didFinishLaunching(loop.arg);
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        if (loop.postStartup) loop.postStartup(loop.arg);
    });
    loop.launched = true;
}

/*
 * What came as many platform signals during the pass is handled once: the screens are
 * rebuilt (then the program hears of it), an appearance change reshapes the application.
 * Nothing of this runs inside a dialog's own loop: only the toolkit's pass gets here.
 */
void finishPass() {
    OvQtApplication* qt = ovQtApplication();
    if (qt && qt->screensChanged) {
        qt->screensChanged = false;
        ovResetScreens();
        const OvApplicationHooks* hooks = ovGetApplicationHooks();
        if (hooks->screensChanged) hooks->screensChanged(loop.arg);
    }
    if (qt && qt->appearanceChanged) {
        qt->appearanceChanged = false;
        OvApplication* application = ovGetApplication();
        if (loop.launched && application) ovDispatchUICommand(&application->head, OV_UI_RESHAPE);
    }
    ovRunNotifier();
    // Whatever the pass changed in the preferences reaches the file once, after the pass.
    ovFlushPreferences();
}

} // namespace

// ---------------------------------------------------------------------------------------
// The application object.

OvQtApplication::OvQtApplication(int& argc, char** argv) : QApplication(argc, argv) {
    connect(this, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        screensChanged = true;
        watchScreen(screen);
    });
    connect(this, &QGuiApplication::screenRemoved, this, [this] { screensChanged = true; });
    connect(this, &QGuiApplication::primaryScreenChanged, this, [this] { screensChanged = true; });
    for (QScreen* screen : screens())
        watchScreen(screen);
#if QT_CONFIG(sessionmanager)
    // The session's log-out asks first; the program may refuse to be ended that way.
    connect(this, &QGuiApplication::commitDataRequest, this, [](QSessionManager& manager) {
        const OvApplicationHooks* hooks = ovGetApplicationHooks();
        if (hooks->shouldTerminate && !hooks->shouldTerminate(loop.arg)) manager.cancel();
    });
#endif
}

OvQtApplication::~OvQtApplication() = default;

void OvQtApplication::watchScreen(QScreen* screen) {
    auto changed = [this] { screensChanged = true; };
    connect(screen, &QScreen::geometryChanged, this, changed);
    connect(screen, &QScreen::availableGeometryChanged, this, changed);
    connect(screen, &QScreen::logicalDotsPerInchChanged, this, changed);
}

/*
 * Key events are looked at on their first delivery, to their window, before any widget sees
 * them; while that delivery is under way the same event may reach a window again (a window
 * inside a window hands it on), which must not count twice. Modifier keys count when
 * released too: the key stroke then shows them up again.
 */
bool OvQtApplication::notify(QObject* receiver, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        if (!receiver->isWindowType() || event == intercepting) break;
        auto* key = static_cast<QKeyEvent*>(event);
        OvQtKeyDeliveryScope delivery(key);
        const QEvent* outer = intercepting;
        intercepting = event;
        bool intercept = (event->type() == QEvent::KeyPress || ovQtIsModifierKey(key)) &&
                         !ovQtIsForeignModalOpen();
        bool delivered = (intercept && ovInterceptKeyboardShortcut(key)) ||
                         QApplication::notify(receiver, event);
        intercepting = outer;
        return delivered;
    }
    case QEvent::ApplicationStateChange:
        if (applicationState() != Qt::ApplicationActive) ovQtForgetHeldKeys();
        break;
    case QEvent::ApplicationPaletteChange:
    case QEvent::ThemeChange:
        appearanceChanged = true;
        break;
    case QEvent::MouseMove:
        ovQtNoteMouseMoved(static_cast<QMouseEvent*>(event)->globalPosition());
        break;
    default:
        break;
    }
    return QApplication::notify(receiver, event);
}

OvQtApplication* ovQtApplication() {
    return dynamic_cast<OvQtApplication*>(QCoreApplication::instance());
}

bool ovQtIsForeignModalOpen() {
    if (!ovQtHasWidgetApplication()) return false;
    if (QApplication::activePopupWidget()) return true;
    QWidget* modal = QApplication::activeModalWidget();
    return modal && !ovQtElementOfObject(modal);
}

/*
 * Wayland gives windows no global positions, which the toolkit's geometry needs: the program
 * asks for X11 unless the user chose a platform. Qt sets the process locale from the
 * environment; numbers stay in the C form.
 */
void* ovNewQtApplication(int& argc, char** argv) {
    if (!platformChosen(argc, argv)) setenv("QT_QPA_PLATFORM", "xcb", 0);
    auto* application = new OvQtApplication(argc, argv);
    ovQtAskForPressOnlyRepeats();
    std::setlocale(LC_NUMERIC, "C");
    application->setQuitOnLastWindowClosed(false);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    return application;
}

void ovDeleteQtApplication(void* application) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete static_cast<OvQtApplication*>(application);
}

void* ovGetSharedApplication() {
    return QCoreApplication::instance();
}

// ---------------------------------------------------------------------------------------
// Start and loop.

/*
 * The order of the start: runtime, record (with the screens, translator and notifier),
 * pre-start-up, the user's languages in front of what pre-start-up registered, launching,
 * the loop, the shutdown. The signal pipe lives exactly as long as the loop.
 */
void ovStartApplication(OvApplicationFunction preStartup, OvApplicationFunction postStartup,
                        OvApplicationFunction cleanup, void* arg) {
    if (!ovGetRuntime()) ovStartRuntime();
    OV_ASSERT(ovQtApplication() && "ovNewQtApplication comes first");
    loop = LoopState{};
    loop.postStartup = postStartup;
    loop.arg = arg;
    installSignalPipe();
    ovNewApplicationRecord();
    if (preStartup) preStartup(arg);
    ovRegisterPreferredLanguages();
    ovQtFollowInterfaceLanguage();
    finishLaunching();
    ovRunApplicationLoop();
    removeSignalPipe();
    ovShutdownApplication(cleanup, arg);
    loop = LoopState{};
}

void ovRunApplicationLoop() {
    while (ovIsApplicationRunning())
        ovRunApplicationPass();
}

/*
 * Views released during the previous pass go first (nothing of theirs runs any more), then
 * its temporary memory. Qt handles a batch of events per wait; the notifier runs once the
 * batch is handled completely. The deletions are sent as the pass ends, when Qt's queue is
 * mostly empty: sent while the next pass's events wait, they cost a wake-up of the event
 * dispatcher (a system call) for each pass. The next pass sends them again only when a view
 * was released between the passes, or when a pass began without the previous one's end.
 */
bool ovRunApplicationPass() {
    if (!loop.deletedAtEnd || loop.releasesAtEnd != ovQtReleaseCount())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    loop.deletedAtEnd = false;
    ovCollectGarbage();
    loop.passes++;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    finishPass();
    // The last pass leaves them to the shutdown, as before.
    if (!ovIsApplicationRunning()) return false;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    loop.deletedAtEnd = true;
    loop.releasesAtEnd = ovQtReleaseCount();
    return true;
}

uint64_t ovQtLoopPassCount() {
    return loop.passes;
}

// ---------------------------------------------------------------------------------------
// Delayed calls.

int ovQtDelayMilliseconds(double seconds) {
    if (!(seconds > 0)) return 0;
    double ms = std::ceil(seconds * 1000);
    if (!(ms < double(INT_MAX))) return INT_MAX;
    return static_cast<int>(ms);
}

void ovCallApplicationFunctionInSeconds(OvApplicationFunction function, void* data,
                                        double seconds) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || !function) return;
    QTimer::singleShot(ovQtDelayMilliseconds(seconds), Qt::PreciseTimer, application,
                       [function, data] { function(data); });
}
