// Running out of memory where a user's work is at stake: a save, an export in each format and
// a paste. The runtime's countdown fails every allocation of the command in turn (it needs no
// replaced C allocator, so this runs under the sanitizers too); each time the command must
// come back, say why, leave the file on disk whole and the document as it was, or do all of
// its work.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QMessageBox>
#include <QMimeData>

#include <cstring>
#include <string>
#include <sys/stat.h>

#include "app/panels/export_panel_options.h"
#include "app/panels/export_panel_output.h"
#include "document/document.h"
#include "document/file_head.h"
#include "document/layer.h"
#include "editor/document_view.h"
#include "editor/document_view_clipboard.h"
#include "editor/work.h"
#include "editor/work_edit.h"
#include "editor/work_files.h"
#include "foundation/buffer.h"
#include "foundation/buffer_iterator.h"
#include "foundation/list.h"
#include "foundation/runtime.h"
#include "foundation/string.h"
#include "prefs_texts/app_preferences.h"
#include "prefs_texts/interface_texts.h"
#include "prefs_texts/text_ids.h"
#include "tests/support/export_work.h"
#include "tests/support/layer_walk.h"
#include "tests/support/test_support.h"
#include "tests/support/undo_model.h"
#include "toolkit/pasteboard.h"

namespace {

auto* const environment = ::testing::AddGlobalTestEnvironment(new vexotest::ExportEnvironment);

// Far more allocations than any of these commands makes on the small drawing below.
constexpr int64_t kMostAllocations = 100000;

// Answers every alert as it comes up and keeps its text, so that a test sees what the user
// was told.
struct AlertCatcher : QObject {
    std::string said;
    int count = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show) {
            said = box->text().toStdString();
            count++;
            QMetaObject::invokeMethod(box, "accept", Qt::QueuedConnection);
        }
        return false;
    }
};

// One command run with the allocation after the first k refused; whether that allocation
// was reached. A command that fails gives back all it had made: in the sanitizer build the
// leak checker judges what each failing command left.
template <typename Command> bool failingAfter(int64_t k, Command command) {
    ovSetAllocationCountdown(k);
    command();
    bool landed = ovGetAllocationCountdown() < 0;
    ovSetAllocationCountdown(-1);
    return landed;
}

struct OutOfMemory : vexotest::ExportWork {
    std::string folder;
    AlertCatcher alerts;
    void SetUp() override {
        ExportWork::SetUp();
        folder = vexotest::scratchDir() + "/" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        mkdir(folder.c_str(), 0755);
        qApp->installEventFilter(&alerts);
    }
    void TearDown() override {
        qApp->removeEventFilter(&alerts);
        ExportWork::TearDown();
    }
    // Nothing but the file at `path` is left in the folder.
    void expectNoLeftovers(const std::string& path, int64_t k) {
        for (const std::string& name : vexotest::visibleNamesIn(folder))
            EXPECT_EQ(folder + "/" + name, path)
                << "failing after " << k << ": " << name << " was left beside the file";
    }
};

/*
 * Each format in turn: an export that fails says why and leaves the old file and the work as
 * they were; the one that no failure reached writes what an undisturbed export writes.
 */
TEST_F(OutOfMemory, AnExportFailsCleanlyOrWritesTheWholeFile) {
    scene();
    settings()->gridVisible = 1;
    settings()->borderVisible = 1;
    const struct {
        uint32_t format;
        const char* name;
    } formats[] = {{EXPORT_FORMAT_TXT, "picture.txt"},
                   {EXPORT_FORMAT_EPS, "picture.eps"},
                   {EXPORT_FORMAT_SVG, "picture.svg"},
                   {EXPORT_FORMAT_PDF, "picture.pdf"}};
    const std::string old = "the old file";
    vexotest::ModelState before = vexotest::modelStateOf(work, true);
    for (const auto& f : formats) {
        SCOPED_TRACE(f.name);
        prefsSetExportFormat(f.format);
        std::string path = folder + "/" + f.name;
        char reason[sizeof(OvFileReplaceResult::reason)];
        ASSERT_TRUE(exportWriteWork(work, path.c_str(), reason)) << reason;
        const std::string whole = vexotest::readFile(path);
        bool reachedEveryAllocation = false;
        for (int64_t k = 0; k < kMostAllocations && !reachedEveryAllocation; k++) {
            ASSERT_TRUE(vexotest::writeFile(path, old));
            bool written = false;
            reachedEveryAllocation =
                !failingAfter(k, [&] { written = exportWriteWork(work, path.c_str(), reason); });
            if (written) {
                EXPECT_EQ(vexotest::readFile(path), whole) << "failing after " << k;
            } else {
                EXPECT_FALSE(reachedEveryAllocation) << "the undisturbed export failed: " << reason;
                EXPECT_EQ(vexotest::readFile(path), old) << "failing after " << k;
                EXPECT_NE(std::strstr(reason, "memory"), nullptr)
                    << "failing after " << k << ", the reason given: " << reason;
            }
            expectNoLeftovers(path, k);
            vexotest::ModelState after = vexotest::modelStateOf(work, true);
            ASSERT_TRUE(after == before)
                << "failing after " << k << ": " << vexotest::modelDifference(before, after);
            ovCollectGarbage();
        }
        EXPECT_TRUE(reachedEveryAllocation)
            << "the export makes more than " << kMostAllocations << " allocations";
        unlink(path.c_str());
    }
}

/*
 * A save with edits still pending: the old file stays whole, the user is told that memory ran
 * out, and committing afterwards gives what an undisturbed commit gives; or the new file is
 * complete and the work saved.
 */
TEST_F(OutOfMemory, ASaveFailsCleanlyOrWritesTheWholeFile) {
    std::string path = folder + "/drawing.vexo";
    OvString* p = ovNewStringWithFormat("%s", path.c_str());
    documentSetPath(work->document, p);
    ovDelete(p);
    scene();
    workCommitEdit(work);
    const std::string old = "the old file";
    bool reachedEveryAllocation = false;
    for (int64_t k = 0; k < kMostAllocations && !reachedEveryAllocation; k++) {
        // A new pending cell each time, so that every save has a step to commit and write.
        pending(k, 30, 'P');
        uint64_t steps = ovGetListCount(&work->undoList);
        vexotest::ModelState before = vexotest::modelStateOf(work, true);
        ASSERT_TRUE(vexotest::writeFile(path, old));
        alerts.count = 0;
        bool saved = false;
        reachedEveryAllocation = !failingAfter(k, [&] { saved = workSave(work); });
        if (saved) {
            EXPECT_TRUE(workIsSaved(work));
            OvBuffer* bytes = documentWriteHead(work->document);
            EXPECT_EQ(vexotest::readFile(path), vexotest::bufferBytes(bytes));
            ovRelease(bytes);
            EXPECT_EQ(alerts.count, 0) << "failing after " << k << ": " << alerts.said;
        } else {
            EXPECT_FALSE(reachedEveryAllocation) << "the undisturbed save failed";
            EXPECT_EQ(vexotest::readFile(path), old) << "failing after " << k;
            EXPECT_FALSE(workIsSaved(work));
            EXPECT_EQ(alerts.count, 1) << "failing after " << k;
            EXPECT_EQ(alerts.said, l10nGetText(TEXT_SAVE_NO_MEMORY)) << "failing after " << k;
            if (ovGetListCount(&work->undoList) == steps) {
                vexotest::ModelState after = vexotest::modelStateOf(work, true);
                ASSERT_TRUE(after == before)
                    << "failing after " << k << ": " << vexotest::modelDifference(before, after);
            }
        }
        expectNoLeftovers(path, k);
        workCommitEdit(work);
        ovCollectGarbage();
    }
    EXPECT_TRUE(reachedEveryAllocation)
        << "the save makes more than " << kMostAllocations << " allocations";
}

/*
 * A paste from the clipboard: the work holds what it held with as many steps, or the whole
 * fragment as one more step.
 */
TEST_F(OutOfMemory, APasteIsWholeOrNothing) {
    // Two cells ("ab" in Base64) and an edge through three chunks.
    const std::string fragment = "Chunk 0 0\nData YWI\nEnd Chunk\nChunk 16 0\nEdge\n"
                                 "StartJoin 16 5\nEndJoin 60 5\nEnd Edge\nEnd Chunk\nEnd Section\n";
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(OV_PASTEBOARD_SNIPPLET_TYPE),
                  QByteArray(fragment.data(), static_cast<qsizetype>(fragment.size())));
    QApplication::clipboard()->setMimeData(data);
    bool reachedEveryAllocation = false;
    for (int64_t k = 0; k < kMostAllocations && !reachedEveryAllocation; k++) {
        OvString* name = ovNewStringWithFormat("%s", "Pasted");
        VexoWork* target = workCreate(name);
        ovDelete(name);
        DocumentView* into = workAddView(target, nullptr);
        layerSetCell(documentGetLayer(target->document), cellMake('z', 1), 5, 5);
        vexotest::ModelState before = vexotest::modelStateOf(target, true);
        uint64_t steps = ovGetListCount(&target->undoList);
        reachedEveryAllocation = !failingAfter(k, [&] { documentViewPaste(into); });
        if (ovGetListCount(&target->undoList) == steps + 1) {
            int64_t cells = 0;
            vexotest::forEachLayerCell(documentGetLayer(target->document),
                                       [&](int64_t, int64_t, Cell) { cells++; });
            EXPECT_EQ(cells, 3) << "the fragment's two cells beside the work's own, failing after "
                                << k;
        } else {
            EXPECT_FALSE(reachedEveryAllocation) << "the undisturbed paste pasted nothing";
            EXPECT_EQ(ovGetListCount(&target->undoList), steps) << "failing after " << k;
            workCommitEdit(target);
            vexotest::ModelState after = vexotest::modelStateOf(target, true);
            EXPECT_TRUE(after == before)
                << "failing after " << k << ": " << vexotest::modelDifference(before, after);
        }
        workCloseView(target, nullptr, nullptr, nullptr);
        workDestroy(target);
        ovCollectGarbage();
    }
    EXPECT_TRUE(reachedEveryAllocation)
        << "the paste makes more than " << kMostAllocations << " allocations";
}

} // namespace
