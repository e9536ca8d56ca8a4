#include "toolkit/application.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPalette>
#include <QWindow>

#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/notifier.h"
#include "foundation/translator.h"
#include "tests/support/child_process.h"
#include "toolkit/alerts.h"
#include "toolkit/qt/qt_application.h"
#include "toolkit/qt/qt_palette.h"
#include "toolkit/window.h"

// Each scenario is one run of the program's life: the application object, ovStartApplication
// with the three callbacks, and what the callbacks print (one line each), which the test then
// reads. The loop's pass number tells where a line came from.

namespace {

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string pass() {
    return std::to_string(ovQtLoopPassCount());
}

int runProgram(OvApplicationFunction pre, OvApplicationFunction post, OvApplicationFunction cleanup,
               const OvApplicationHooks* hooks = nullptr) {
    static int argc = 1;
    static char name[] = "vexotest";
    static char* argv[] = {name, nullptr};
    void* application = ovNewQtApplication(argc, argv);
    ovSetApplicationHooks(hooks);
    ovStartApplication(pre, post, cleanup, nullptr);
    say(std::string("returned runtime=") + (ovGetRuntime() ? "running" : "stopped"));
    ovDeleteQtApplication(application);
    return 0;
}

// One message topic for the scenarios.
uint64_t topic = 0;
void subscribe(OvMessageCallback callback) {
    topic = ovRegisterTopic(1);
    ovSubscribe(nullptr, topic, 0, nullptr, callback);
}
void publish() {
    ovPublish(nullptr, topic, 0, nullptr);
}

void stopNow(void*) {
    ovStopApplication();
}

std::string lines(std::initializer_list<const char*> list) {
    std::string text;
    for (const char* line : list)
        text += std::string(line) + "\n";
    return text;
}

// ---------------------------------------------------------------------------------------
// Launch order: pre-start-up before the platform finishes launching, the launch hooks, then
// post-start-up one turn later from inside the loop's first wait.

VEXO_CHILD_SCENARIO(LaunchOrder) {
    static const OvApplicationHooks hooks = {
        .willFinishLaunching = [](void*) { say("will-finish pass " + pass()); },
        .didFinishLaunching = [](void*) { say("did-finish pass " + pass()); },
    };
    return runProgram([](void*) { say("pre-start-up pass " + pass()); },
                      [](void*) {
                          say("post-start-up pass " + pass());
                          ovStopApplication();
                      },
                      [](void*) { say("clean-up"); }, &hooks);
}

TEST(ApplicationLoop, PostStartupRunsInsideTheFirstWaitAfterTheLaunchHooks) {
    vexotest::ChildResult r = vexotest::runChildScenario("LaunchOrder");
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.output, lines({"pre-start-up pass 0", "will-finish pass 0", "did-finish pass 0",
                               "post-start-up pass 1", "clean-up", "returned runtime=stopped"}));
}

// ---------------------------------------------------------------------------------------
// The user's languages go in front of what pre-start-up registered, the first one first.

std::string languageList() {
    std::string text;
    OvListIterator it;
    ovInitListIterator(&it, &ovGetTranslator()->preferredLanguages);
    while (ovIterateListForward(&it)) {
        OvLanguageCode code = *static_cast<OvLanguageCode*>(ovGetListCurrent(&it));
        for (int shift = 16; shift >= 0; shift -= 8)
            text += static_cast<char>((code >> shift) & 0xFF);
        text += " ";
    }
    return text;
}

VEXO_CHILD_SCENARIO(Languages) {
    return runProgram(
        [](void*) {
            ovSetTranslatorInsertLanguage(ovPackLanguageCode("fra"));
            ovSetTranslatorInsertLanguage(ovPackLanguageCode("deu"));
        },
        [](void*) {
            say(languageList());
            ovStopApplication();
        },
        nullptr);
}

TEST(ApplicationLoop, PreferredLanguagesComeFirst) {
    vexotest::ChildResult r = vexotest::runChildScenario(
        "Languages", {"LANGUAGE=en:de", "LANG=en_US.UTF-8", "LC_ALL=", "LC_MESSAGES="});
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.output, lines({"eng deu fra ", "returned runtime=stopped"}));
}

// ---------------------------------------------------------------------------------------
// A message published by a handler is delivered in that same pass, once the handler is done.

VEXO_CHILD_SCENARIO(MessageInPass) {
    return runProgram(
        [](void*) {
            subscribe([](OvMessage) {
                say("delivered pass " + pass());
                ovStopApplication();
            });
        },
        [](void*) {
            ovCallApplicationFunctionInSeconds(
                [](void*) {
                    publish();
                    say("handler done pass " + pass());
                },
                nullptr, 0.01);
        },
        nullptr);
}

TEST(ApplicationLoop, AHandlersMessageIsDeliveredInItsPass) {
    vexotest::ChildResult r = vexotest::runChildScenario("MessageInPass");
    EXPECT_EQ(r.status, 0) << r.errors;
    ASSERT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 3) << r.output;
    std::string handler = r.output.substr(0, r.output.find('\n'));
    std::string rest = r.output.substr(r.output.find('\n') + 1);
    std::string delivered = rest.substr(0, rest.find('\n'));
    ASSERT_EQ(handler.rfind("handler done pass ", 0), 0u) << r.output;
    EXPECT_EQ(delivered, "delivered pass " + handler.substr(std::strlen("handler done pass ")));
}

// ---------------------------------------------------------------------------------------
// A temporary text lives through its pass; the next pass frees it (the sanitizer build,
// whose temporary blocks are separate heap blocks, catches a later use).

const char* temporaryText = nullptr;
uint64_t textPass = 0;

VEXO_CHILD_SCENARIO(TemporaryText) {
    return runProgram(
        [](void*) {
            subscribe([](OvMessage) {
                say(std::string("end of its pass: ") + temporaryText);
                ovCallApplicationFunctionInSeconds(
                    [](void*) {
                        say(ovQtLoopPassCount() > textPass ? "a later pass" : "the same pass");
#if VEXO_ASAN
                        say(std::string("reading it: ") + temporaryText);
#endif
                        ovStopApplication();
                    },
                    nullptr, 0.01);
            });
        },
        [](void*) {
            OvString* text = ovNewStringWithFormat("%s", "still here");
            temporaryText = ovGetStringUTF8Pointer(text);
            ovDelete(text);
            textPass = ovQtLoopPassCount();
            publish();
        },
        nullptr);
}

TEST(ApplicationLoop, TemporaryTextsLiveForOnePass) {
    vexotest::ChildResult r = vexotest::runChildScenario("TemporaryText");
    EXPECT_NE(r.output.find("end of its pass: still here\na later pass\n"), std::string::npos)
        << r.output << r.errors;
#if VEXO_ASAN
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.errors.find("heap-use-after-free"), std::string::npos) << r.errors;
#else
    EXPECT_EQ(r.status, 0) << r.errors;
#endif
}

// ---------------------------------------------------------------------------------------
// Stopping ends the loop after the current pass, whose messages are still delivered; the
// clean-up runs while the record, its windows and the translator are still there.

VEXO_CHILD_SCENARIO(StopEndsThePass) {
    return runProgram(
        [](void*) {
            subscribe([](OvMessage) { say("delivered"); });
            ovNewWindow("kept", OV_WINDOW_CREATE_RESIZEABLE, {{10, 10}, {100, 100}});
        },
        [](void*) {
            ovCallApplicationFunctionInSeconds([](void*) { say("a later call ran"); }, nullptr,
                                               0.2);
            publish();
            ovStopApplication();
            say("stopped pass " + pass());
        },
        [](void*) {
            OvApplication* application = ovGetApplication();
            say("clean-up pass " + pass() + " windows " +
                std::to_string(application ? ovGetListCount(&application->windows) : 99) +
                " translator " + (ovGetTranslator() ? "running" : "gone"));
        });
}

TEST(ApplicationLoop, AStopEndsThePassAndCleanUpComesFirst) {
    vexotest::ChildResult r = vexotest::runChildScenario("StopEndsThePass");
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.output,
              lines({"stopped pass 1", "delivered", "clean-up pass 1 windows 1 translator running",
                     "returned runtime=stopped"}));
}

// ---------------------------------------------------------------------------------------
// While an alert is open the loop is idle: no garbage collection, no notifier run, no
// shortcut; what was published then is delivered once the alert is gone.

bool shortcutRan = false;

VEXO_CHILD_SCENARIO(AlertIsIdle) {
    return runProgram(
        [](void*) {
            subscribe([](OvMessage) {
                say("delivered pass " + pass());
                ovStopApplication();
            });
            OvApplication* application = ovGetApplication();
            ovAddUIKeyboardShortcut(
                &application->head, ovNewKeyStroke(40, OV_KEY_MODIFIER_COMMAND),
                [](OvReaction) { shortcutRan = true; }, nullptr);
        },
        [](void*) {
            ovCallApplicationFunctionInSeconds(
                [](void*) {
                    QWidget* alert = QApplication::activeModalWidget();
                    say(std::string("inside the alert pass ") + pass() +
                        (alert ? " (open)" : " (none open)"));
                    publish();
                    if (alert && alert->windowHandle()) {
                        QKeyEvent press(QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier);
                        QCoreApplication::sendEvent(alert->windowHandle(), &press);
                    }
                    if (auto* box = qobject_cast<QMessageBox*>(alert)) box->accept();
                },
                nullptr, 0.2);
            say("alert opens pass " + pass());
            ovPresentAlertBox(OV_ALERT_INFORMATIONAL, "Title", "Message");
            say(std::string("alert closed, shortcut ") + (shortcutRan ? "ran" : "did not run"));
        },
        nullptr);
}

TEST(ApplicationLoop, AnOpenAlertRunsNoGarbageCollectionNotifierOrShortcut) {
    vexotest::ChildResult r = vexotest::runChildScenario("AlertIsIdle");
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.output, lines({"alert opens pass 1", "inside the alert pass 1 (open)",
                               "alert closed, shortcut did not run", "delivered pass 1",
                               "returned runtime=stopped"}));
}

// ---------------------------------------------------------------------------------------
// SIGTERM clears the running flag through the loop; the program ends as after a quit.

VEXO_CHILD_SCENARIO(Sigterm) {
    return runProgram([](void*) { subscribe([](OvMessage) { say("delivered"); }); },
                      [](void*) {
                          say("post-start-up");
                          publish();
                          std::raise(SIGTERM);
                      },
                      [](void*) { say("clean-up"); });
}

TEST(ApplicationLoop, SigtermEndsCleanly) {
    vexotest::ChildResult r = vexotest::runChildScenario("Sigterm");
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.output,
              lines({"post-start-up", "delivered", "clean-up", "returned runtime=stopped"}));
}

// ---------------------------------------------------------------------------------------
// Platform changes that come as many signals give one handling per pass: a palette change
// reshapes the application once; a screen change rebuilds the screens, reshapes, and then
// the program's screen hook hears of it.

int reshapes = 0;

VEXO_CHILD_SCENARIO(PlatformChangesOncePerPass) {
    static const OvApplicationHooks hooks = {
        .screensChanged =
            [](void*) { say("screen hook after " + std::to_string(reshapes) + " reshape"); },
    };
    return runProgram(
        [](void*) {
            ovAddUIReaction(
                &ovGetApplication()->head, OV_UI_RESHAPE, [](OvReaction) { reshapes++; }, nullptr);
        },
        [](void*) {
            ovCallApplicationFunctionInSeconds(
                [](void*) {
                    QApplication::setPalette(ovQtDarkPalette());
                    QApplication::setPalette(ovQtLightPalette());
                    QApplication::setPalette(ovQtDarkPalette());
                },
                nullptr, 0.01);
            ovCallApplicationFunctionInSeconds(
                [](void*) {
                    say("palette reshapes " + std::to_string(reshapes));
                    reshapes = 0;
                    ovQtApplication()->screensChanged = true;
                },
                nullptr, 0.1);
            ovCallApplicationFunctionInSeconds(stopNow, nullptr, 0.2);
        },
        nullptr, &hooks);
}

TEST(ApplicationLoop, PaletteAndScreenChangesAreHandledOncePerPass) {
    vexotest::ChildResult r = vexotest::runChildScenario("PlatformChangesOncePerPass");
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.output, lines({"palette reshapes 1", "screen hook after 1 reshape",
                               "returned runtime=stopped"}));
}

// ---------------------------------------------------------------------------------------
// The values the program sets, and what stands in when it set none.

TEST(ApplicationRecord, GettersFallBackToTheInstallation) {
    ovNewApplicationRecord();
    OvString* company = ovNewApplicationCompanyName();
    EXPECT_EQ(company, nullptr);
    OvString* version = ovNewApplicationVersionString();
    EXPECT_STREQ(ovGetStringUTF8Pointer(version), VEXO_VERSION_STRING);
    ovDelete(version);
    OvString* resources = ovNewApplicationResourceBasePath();
    EXPECT_NE(std::string(ovGetStringUTF8Pointer(resources)).find("/share/vexograph"),
              std::string::npos);
    ovDelete(resources);

    ovSetApplicationCompanyName("Company");
    ovSetApplicationVersionString("9.9");
    company = ovNewApplicationCompanyName();
    version = ovNewApplicationVersionString();
    EXPECT_STREQ(ovGetStringUTF8Pointer(company), "Company");
    EXPECT_STREQ(ovGetStringUTF8Pointer(version), "9.9");
    ovDelete(company);
    ovDelete(version);
    ovSetApplicationVersionString(nullptr);
    version = ovNewApplicationVersionString();
    EXPECT_STREQ(ovGetStringUTF8Pointer(version), VEXO_VERSION_STRING);
    ovDelete(version);

    EXPECT_EQ(ovGetKeyStrokeKeyCode(ovGetCurrentKeyStroke()), 53u);
    EXPECT_TRUE(ovIsApplicationRunning());
    EXPECT_TRUE(ovIsMouseCursorVisible());
    ovStopTranslator();
    ovDelete(ovGetApplication());
    EXPECT_EQ(ovGetApplication(), nullptr);
    EXPECT_EQ(ovGetCurrentKeyStroke(), nullptr);
}

// A delay becomes whole milliseconds a timer can wait: NaN and negative delays are the next
// turn (converting NaN to an integer would be undefined), huge ones are capped, and a delay
// is rounded up so that a call never comes early.
TEST(ApplicationRecord, DelaysBecomeMillisecondsATimerCanWait) {
    const std::pair<double, int> cases[] = {
        {std::nan(""), 0}, {-2.5, 0},      {0, 0},           {0.0004, 1},
        {0.5, 500},        {1.0001, 1001}, {1e300, INT_MAX}, {INFINITY, INT_MAX},
    };
    for (const auto& [seconds, ms] : cases)
        EXPECT_EQ(ovQtDelayMilliseconds(seconds), ms) << seconds;
}

// The key text keeps whole code points only, however long the text.
TEST(ApplicationRecord, KeyTextKeepsWholeCodePoints) {
    OvApplication* application = ovNewApplicationRecord();
    struct Case {
        std::string text;
        std::string kept;
    };
    const std::string clef = "\xF0\x9D\x84\x9E"; // U+1D11E, outside the BMP
    const Case cases[] = {
        {clef, clef},
        {"a" + clef, "a" + clef},
        {std::string(29, 'x') + clef, std::string(29, 'x')},
        {std::string(27, 'x') + clef, std::string(27, 'x') + clef},
        {"\xF0\x9D\x84", ""},
        {"ok\xC3", "ok"},
    };
    for (const Case& c : cases) {
        ovSetCurrentKeyText(application, c.text.data(), c.text.size());
        EXPECT_EQ(std::string(ovGetCurrentKeyText()), c.kept) << c.text.size();
    }
    ovStopTranslator();
    ovDelete(application);
}

} // namespace
