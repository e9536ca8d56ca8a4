// Opening and saving through the file panels and alerts as a user answers them (offscreen):
// a document opens with the views its window setup stored, once; what the reader reports
// is shown in one bounded alert; files that cannot be read leave no work; Save As always
// writes and refuses an open path; a save that asks for a path answers what the panel did.
#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QTimer>

#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "document/chunk.h"
#include "document/document.h"
#include "document/file_head.h"
#include "document/layer.h"
#include "document/reader_message.h"
#include "editor/document_view_input.h"
#include "editor/document_view.h"
#include "editor/shell_hooks.h"
#include "editor/tool_status.h"
#include "editor/window_setup.h"
#include "editor/work.h"
#include "editor/work_edit.h"
#include "editor/work_files.h"
#include "editor/work_status.h"
#include "foundation/list.h"
#include "foundation/string.h"
#include "foundation/translator.h"
#include "prefs_texts/app_preferences.h"
#include "prefs_texts/interface_texts.h"
#include "prefs_texts/text_ids.h"
#include "tests/support/test_support.h"
#include "tests/support/toolkit_environment.h"
#include "toolkit/application.h"
#include "toolkit/file_panel.h"
#include "toolkit/preferences.h"

namespace {

// The program's application object (offscreen), its record, chunks, preferences and texts.
struct FilesEnvironment : ::testing::Environment {
    void SetUp() override {
        vexotest::ensureQtApplication();
        chunkModuleInit(16);
        application = ovNewApplicationRecord();
        reinterpret_cast<QSettings*>(ovGetPreferencesStore())->clear();
        prefsRegisterAll();
        l10nRegisterAll();
    }
    void TearDown() override {
        ovStopTranslator();
        ovDelete(application);
        chunkModuleShutdown();
        vexotest::flushReleasedViews();
    }
    OvApplication* application = nullptr;
};
const auto* environment = ::testing::AddGlobalTestEnvironment(new FilesEnvironment);

// The shell as the opener sees it: a list of works, windows that keep a rectangle, and
// notes of what came to the front and became active. A window is its view's address.
struct Shell {
    std::vector<VexoWork*> works;
    int untitled = 0;
    std::map<DocumentViewWindow*, OvRect> rects;
    std::vector<std::string> notes;
    DocumentView* active = nullptr;
};
Shell* shell = nullptr;

std::string nameOf(VexoWork* work) {
    return documentGetName(work->document);
}

const ShellHooks kShell = {
    .getActiveView = [](App*) { return shell->active; },
    .setActiveView = [](App*, DocumentView* view) { shell->active = view; },
    .openDocumentWindow =
        [](App*, DocumentView* view, const char*) {
            auto* window = reinterpret_cast<DocumentViewWindow*>(view);
            shell->rects[window] = OvRect{OvPos{10, 10}, OvSize{300, 200}}; // the cascade's
            return window;
        },
    .closeDocumentWindow = [](App*, DocumentViewWindow* window) { shell->rects.erase(window); },
    .showDocumentWindow =
        [](DocumentViewWindow* window) {
            shell->notes.push_back("front " +
                                   nameOf(reinterpret_cast<DocumentView*>(window)->work));
        },
    .addUntitledWork =
        [] {
            OvString* name = ovNewStringWithFormat("New Document %d", ++shell->untitled);
            VexoWork* work = workCreate(name);
            ovDelete(name);
            shell->works.push_back(work);
            return work;
        },
    .findWorkByPath =
        [](const char* path) -> VexoWork* {
            for (VexoWork* work : shell->works) {
                const char* own = documentGetPath(work->document);
                if (own && std::strcmp(own, path) == 0) return work;
            }
            return nullptr;
        },
    .closeWork =
        [](VexoWork* work) {
            shell->notes.push_back("close " + nameOf(work));
            workCloseView(work, nullptr, nullptr, nullptr);
            std::erase(shell->works, work);
            workDestroy(work);
        },
    .getDocumentWindowRect = [](DocumentViewWindow* window) { return shell->rects[window]; },
    .setDocumentWindowRect =
        [](DocumentViewWindow* window, OvRect rect) { shell->rects[window] = rect; },
};

// Answers the dialogs that open, one action each in order, as a user would.
struct Answers {
    std::deque<std::function<void(QWidget*)>> actions;
    std::vector<std::string> alerts; // "title | message" of every message box answered
    QPointer<QWidget> last;
    QTimer timer;
    explicit Answers(std::deque<std::function<void(QWidget*)>> list) : actions(std::move(list)) {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == last.data() || actions.empty()) return;
            last = modal;
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                alerts.push_back(box->text().toStdString() + " | " +
                                 box->informativeText().toStdString());
            auto act = actions.front();
            actions.pop_front();
            act(modal);
        });
        timer.start(20);
    }
    ~Answers() { EXPECT_TRUE(actions.empty()) << actions.size() << " dialogs did not come"; }
};

void accept(QWidget* modal) {
    qobject_cast<QDialog*>(modal)->accept();
}

// A file dialog answered with names typed into it in the folder.
std::function<void(QWidget*)> choose(const std::string& folder, const std::string& names) {
    return [folder, names](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->setDirectory(QString::fromStdString(folder));
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(names));
        // Accepted from a turn of its own: a question the dialog asks on accepting (replace
        // the file?) must find the answering timer free.
        QTimer::singleShot(0, dialog, [dialog] { static_cast<QDialog*>(dialog)->accept(); });
    };
}

std::string freshFolder(const std::string& name) {
    static int made = 0;
    std::string folder = vexotest::scratchDir() + "/files" + std::to_string(made++) + name;
    EXPECT_EQ(vexotest::runCommand("mkdir -p '" + folder + "'"), 0);
    return folder;
}

std::string alertTitle() {
    return l10nGetText(TEXT_FILE_INCOMPLETE);
}

// A saved document: one cell 'q' at (1, 1).
std::string documentText() {
    VexoWork* work = workCreate(nullptr);
    workStrokeLine(work, cellMake('q', 0), false, 1, 1, 1, 1);
    workCommitEdit(work);
    OvBuffer* buffer = documentWriteHead(work->document);
    std::string text = vexotest::bufferBytes(buffer);
    ovRelease(buffer);
    workDestroy(work);
    return text;
}

struct FilesFixture : ::testing::Test {
    Shell own;
    void SetUp() override {
        shell = &own;
        editorInstallShellHooks(&kShell);
    }
    void TearDown() override {
        while (!own.works.empty())
            kShell.closeWork(own.works.front());
        editorInstallShellHooks(nullptr);
        shell = nullptr;
        ovRunNotifier();
    }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (VexoWork* work : own.works)
            out.push_back(nameOf(work));
        return out;
    }
    DocumentView* viewAt(VexoWork* work, uint64_t index) {
        OvListIterator it;
        ovInitListIterator(&it, &work->views);
        for (uint64_t i = 0; i <= index; i++)
            if (!ovIterateListForward(&it)) return nullptr;
        return static_cast<DocumentView*>(ovGetListCurrent(&it));
    }
};

// Two views saved with their own centres, zooms, rectangles and tools come back as two
// windows; the same name in another folder finds the same setup. The work is active with its
// first view, idle, and has the file's content.
TEST_F(FilesFixture, OpensTheViewsOfTheStoredSetup) {
    std::string first = freshFolder("a") + "/plan.vexo";
    ASSERT_TRUE(vexotest::writeFile(first, documentText()));
    ASSERT_TRUE(workOpenFile(first.c_str()));
    VexoWork* work = own.works.at(0);
    workAddView(work, nullptr);
    DocumentView* a = viewAt(work, 0);
    DocumentView* b = viewAt(work, 1);
    documentViewSetCenter(a, 4, -3);
    documentViewSetZoom(a, 2);
    documentViewSelectTool(a, TOOL_LINES);
    toolStatusSetSpaceHand(a->toolStatus, true);
    documentViewSetCenter(b, -10.5, 0.25);
    documentViewSetZoom(b, 0.125);
    toolStatusSetQuickColorIndex(b->toolStatus, 3);
    documentViewSetWindowRect(b, OvRect{OvPos{200, 150}, OvSize{500, 400}});
    workStrokeLine(work, cellMake('r', 0), false, 2, 2, 2, 2);
    ASSERT_TRUE(workSave(work));
    kShell.closeWork(work);

    std::string second = freshFolder("b") + "/plan.vexo";
    ASSERT_TRUE(vexotest::writeFile(second, vexotest::readFile(first)));
    own.notes.clear();
    ASSERT_TRUE(workOpenFile(second.c_str()));
    ASSERT_EQ(names(), std::vector<std::string>{"plan"});
    work = own.works[0];
    ASSERT_EQ(ovGetListCount(&work->views), 2u);
    a = viewAt(work, 0);
    b = viewAt(work, 1);
    EXPECT_EQ(own.active, a);
    EXPECT_EQ(documentGetPath(work->document), second);
    EXPECT_EQ(workStatusGetState(work->status), WORK_STATUS_IDLE);
    EXPECT_EQ(a->center.x, 4);
    EXPECT_EQ(a->center.y, -3);
    EXPECT_EQ(a->zoom, 2);
    EXPECT_EQ(toolStatusGetTool(a->toolStatus), TOOL_LINES);
    EXPECT_EQ(documentViewGetTool(a), TOOL_HAND); // the held Space was stored with it
    EXPECT_EQ(b->center.x, -10.5);
    EXPECT_EQ(b->zoom, 0.125);
    EXPECT_EQ(toolStatusGetQuickColorIndex(b->toolStatus), 3u);
    OvRect rect = documentViewGetWindowRect(b);
    EXPECT_EQ(rect.pos.x, 200);
    EXPECT_EQ(rect.size.height, 400);
    EXPECT_EQ(layerGetCell(documentGetLayer(work->document), 2, 2).code, 'r');

    // The path of an open document: its windows come to the front, nothing opens.
    own.notes.clear();
    EXPECT_TRUE(workOpenFile(second.c_str()));
    EXPECT_EQ(own.works.size(), 1u);
    EXPECT_EQ(own.notes, (std::vector<std::string>{"front plan", "front plan"}));
}

// A stored setup that holds no view, or nothing that parses, still opens one window.
TEST_F(FilesFixture, AnEmptySetupGivesOneView) {
    std::string path = freshFolder("empty") + "/Blank Page.vexo";
    ASSERT_TRUE(vexotest::writeFile(path, documentText()));
    for (const char* stored : {"[]", "}{ nonsense", "[{\"zoom\": 1e999, \"center\": 5}]"}) {
        SCOPED_TRACE(stored);
        ovSetPreferencesString("windowSetup_Blank%20Page", stored);
        ASSERT_TRUE(workOpenFile(path.c_str()));
        VexoWork* work = own.works.back();
        ASSERT_EQ(ovGetListCount(&work->views), 1u);
        DocumentView* view = viewAt(work, 0);
        EXPECT_GE(view->zoom, 1.0 / 16);
        EXPECT_LE(view->zoom, 8);
        EXPECT_EQ(documentViewGetWindowRect(view).size.width, 300); // the cascade's
        kShell.closeWork(work);
    }
}

// An empty or missing file: one alert with text 33 and no message, then no work is left.
// A file with a fatal report: the report, then no work. A non-fatal report: the alert lists
// it line by line and the document opens with what was read.
TEST_F(FilesFixture, ReaderReportsAndUnreadableFiles) {
    std::string folder = freshFolder("reports");
    ASSERT_TRUE(vexotest::writeFile(folder + "/empty.vexo", ""));
    ASSERT_TRUE(vexotest::writeFile(folder + "/text.vexo", "hello\n"));
    ASSERT_TRUE(vexotest::writeFile(folder + "/newer.vexo",
                                    "DAVOROVAROVUASCU\nVersion 6\n\nSection Layer\nChunk 0 0\n"
                                    "Cell 0 0 97 0\nEnd Chunk\nEnd Section\n"));
    {
        Answers answers({accept, accept});
        EXPECT_FALSE(workOpenFile((folder + "/empty.vexo").c_str()));
        EXPECT_FALSE(workOpenFile((folder + "/missing.vexo").c_str()));
        EXPECT_EQ(answers.alerts,
                  (std::vector<std::string>{alertTitle() + " | ", alertTitle() + " | "}));
    }
    EXPECT_TRUE(own.works.empty());
    // Opening `file` gives `opens` and one alert whose message starts with the report.
    auto reportOf = [&](const char* file, bool opens, const std::string& report) {
        Answers answers({accept});
        EXPECT_EQ(workOpenFile((folder + file).c_str()), opens);
        ASSERT_EQ(answers.alerts.size(), 1u);
        EXPECT_EQ(answers.alerts[0].rfind(alertTitle() + " | " + report + "\n", 0), 0u)
            << answers.alerts[0];
    };
    ASSERT_NO_FATAL_FAILURE(reportOf(
        "/text.vexo", false, std::string("Line 1: ") + l10nGetText(TEXT_READ_NOT_A_DOCUMENT)));
    EXPECT_TRUE(own.works.empty());
    ASSERT_NO_FATAL_FAILURE(reportOf(
        "/newer.vexo", true, std::string("Line 2: ") + l10nGetText(TEXT_READ_NEWER_VERSION)));
    EXPECT_EQ(names(), std::vector<std::string>{"newer"});
}

// The alert's text stays bounded whatever a damaged file makes the reader say: 100 lines,
// arguments of at most 200 characters, and U+FFFD for bytes that are no UTF-8.
TEST(ReadMessagesText, IsBoundedAndValidUTF8) {
    OvList messages;
    ovInitList(&messages);
    std::string longArgument;
    for (int i = 0; i < 300; i++)
        longArgument += "\xC3\xA9";
    for (uint64_t i = 0; i < 150; i++) {
        const char* argument = i == 0 ? longArgument.c_str() : i == 1 ? "a\xFF" "b\xC3" : "g";
        ovAddListLast(&messages,
                      readMessageCreate(i + 1, READ_MESSAGE_UNKNOWN_GROUP,
                                        ovNewStringWithFormat("%s", argument), false));
    }
    OvString* text = workNewReadMessagesText(&messages);
    std::string shown = ovGetStringUTF8Pointer(text);
    ovDelete(text);
    readMessageClearList(&messages);
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = shown.find('\n', start)) != std::string::npos;
         start = end + 1)
        lines.push_back(shown.substr(start, end - start));
    ASSERT_EQ(lines.size(), 100u);
    std::string format = l10nGetText(TEXT_READ_UNKNOWN_GROUP);
    std::string prefix = "Line 1: " + format.substr(0, format.find("%s"));
    std::string cut;
    for (int i = 0; i < 200; i++)
        cut += "\xC3\xA9";
    EXPECT_EQ(lines[0], prefix + cut);
    EXPECT_EQ(lines[1], "Line 2: " + format.substr(0, format.find("%s")) +
                            "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
    EXPECT_EQ(lines[99].substr(0, 9), "Line 100:");
}

// The open panel takes several files; each is opened, and the answer is true only when all
// were. A cancelled panel opens nothing.
TEST_F(FilesFixture, OpenPanelOpensEveryChosenFile) {
    std::string folder = freshFolder("panel");
    ASSERT_TRUE(vexotest::writeFile(folder + "/one.vexo", documentText()));
    ASSERT_TRUE(vexotest::writeFile(folder + "/two.vexo", documentText()));
    ASSERT_TRUE(vexotest::writeFile(folder + "/void.vexo", ""));
    {
        Answers answers({choose(folder, "\"two.vexo\" \"one.vexo\"")});
        EXPECT_TRUE(workRunOpenPanel());
    }
    // Qt's dialog hands typed names back in typed order or, once its folder model has
    // loaded, in the model's order: which one comes first is Qt's race, not ours.
    std::vector<std::string> opened = names();
    std::sort(opened.begin(), opened.end());
    EXPECT_EQ(opened, (std::vector<std::string>{"one", "two"}));
    std::vector<std::string> before = names();
    {
        Answers answers({choose(folder, "\"void.vexo\" \"one.vexo\""), accept});
        EXPECT_FALSE(workRunOpenPanel());
    }
    EXPECT_EQ(names(), before);
    {
        Answers answers({[](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); }});
        EXPECT_FALSE(workRunOpenPanel());
    }
    EXPECT_EQ(own.works.size(), 2u);
}

// Save As on a saved work writes the new file (it used to write nothing, the work being
// saved already); a path that an open work has is refused with text 36 and nothing is
// written. A save that needs a path answers what the panel's save did.
TEST_F(FilesFixture, SaveAsAlwaysWritesAndRefusesOpenPaths) {
    std::string folder = freshFolder("saveas");
    std::string original = folder + "/first.vexo";
    ASSERT_TRUE(vexotest::writeFile(original, documentText()));
    ASSERT_TRUE(workOpenFile(original.c_str()));
    VexoWork* work = own.works[0];
    ASSERT_TRUE(workIsSaved(work));
    {
        Answers answers({choose(folder, "copy")});
        EXPECT_TRUE(workSaveAs(work));
    }
    EXPECT_EQ(documentGetPath(work->document), folder + "/copy.vexo");
    EXPECT_EQ(nameOf(work), "copy");
    EXPECT_EQ(vexotest::readFile(folder + "/copy.vexo"), vexotest::readFile(original));

    VexoWork* other = kShell.addUntitledWork();
    workAddView(other, nullptr);
    workStrokeLine(other, cellMake('z', 0), false, 0, 0, 0, 0);
    {
        Answers answers({choose(folder, "copy.vexo"),
                         [](QWidget* modal) { // replace the file? yes
                             auto* box = qobject_cast<QMessageBox*>(modal);
                             ASSERT_NE(box, nullptr);
                             box->button(QMessageBox::Yes)->click();
                         },
                         accept});
        EXPECT_FALSE(workSave(other));
        ASSERT_EQ(answers.alerts.size(), 2u);
        EXPECT_EQ(answers.alerts.back(), std::string(l10nGetText(TEXT_ALREADY_OPEN)) + " | ");
    }
    EXPECT_EQ(documentGetPath(other->document), nullptr);
    EXPECT_EQ(vexotest::readFile(folder + "/copy.vexo"), vexotest::readFile(original));
    {
        Answers answers({choose(folder, "third")});
        EXPECT_TRUE(workSave(other));
    }
    EXPECT_TRUE(workIsSaved(other));
    EXPECT_NE(vexotest::readFile(folder + "/third.vexo").find("DAVOROVAROVU"), std::string::npos);
}

} // namespace
