// Running out of memory in a read, an open, a paste or a save: every allocation of the command
// in turn is made to fail (the replaced C allocator refuses it), and each time the command
// must come back, report the failure and leave the document as it was; an open either opens
// the whole file or leaves no work, a paste either pastes everything or nothing, a save
// (with the commit of the pending edits before it) leaves the old file whole and the
// document and its pending edits as they were, or writes the new file.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "document/document.h"
#include "document/file_head.h"
#include "document/layer.h"
#include "document/reader_message.h"
#include "editor/document_view.h"
#include "editor/document_view_clipboard.h"
#include "editor/work.h"
#include "editor/shell_hooks.h"
#include "editor/work_edit.h"
#include "editor/work_files.h"
#include "foundation/buffer.h"
#include "foundation/buffer_iterator.h"
#include "foundation/list.h"
#include "foundation/string.h"
#include "tests/support/heap_peak.h"
#include "tests/support/layer_walk.h"
#include "tests/support/test_support.h"
#include "tests/support/undo_model.h"
#include "tests/support/work_environment.h"
#include "toolkit/pasteboard.h"

namespace {

const auto* environment = ::testing::AddGlobalTestEnvironment(new vexotest::WorkEnvironment);

#ifdef VEXO_HEAP_PEAK_ASAN

TEST(MemoryFailure, NeedsTheReplacedAllocator) {
    FAIL() << "AddressSanitizer owns the C allocator, so no allocation can be made to fail; "
              "this test runs in the builds without it";
}

#else

void ensureApplication() {
    static int argc = 1;
    static char name[] = "memory_failure_alloc_test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

// The most allocations any of these commands makes on the small inputs below.
constexpr int64_t kMostAllocations = 20000;

// A small drawing: cells in two chunks, two edges, committed.
void drawSample(VexoWork* work) {
    Layer* layer = documentGetLayer(work->document);
    layerSetCell(layer, cellMake('a', 3), 0, 0);
    layerSetCell(layer, cellMake('b', 0), 17, 1);
    Point* a = layerAddJointPoint(layer, 0, 2);
    Point* b = layerAddJointPoint(layer, 40, 2);
    layerAddEdge(layer, a, b, 0, LINE_THICKNESS_THIN, 0, 0, 0);
}

std::string fileOf(VexoWork* work) {
    OvBuffer* bytes = documentWriteHead(work->document);
    std::string file(static_cast<size_t>(ovGetBufferLength(bytes)), '\0');
    ovCopyBufferBytes(bytes, file.data());
    ovRelease(bytes);
    return file;
}

VexoWork* newWork() {
    OvString* name = ovNewStringWithFormat("%s", "Memory");
    VexoWork* work = workCreate(name);
    ovDelete(name);
    return work;
}

bool hasTooLarge(OvList* messages) {
    OvListIterator it;
    ovInitListIterator(&it, messages);
    while (ovIterateListForward(&it)) {
        auto* m = static_cast<const ReadMessage*>(ovGetListCurrent(&it));
        if (readMessageGetCode(m) == READ_MESSAGE_INPUT_TOO_LARGE && readMessageIsFatal(m))
            return true;
    }
    return false;
}

/*
 * The opener's reader: a failure anywhere gives the fatal message (so the opener drops the
 * document), and the document read so far can still be ended.
 */
TEST(MemoryFailure, ReadingAFileReportsTheFailure) {
    VexoWork* source = newWork();
    drawSample(source);
    std::string file = fileOf(source);
    workDestroy(source);
    OvBuffer* buffer = ovNewBufferWithConstData(file.data(), static_cast<int64_t>(file.size()));
    bool completed = false;
    for (int64_t k = 0; k < kMostAllocations && !completed; k++) {
        Document* document = documentCreate(nullptr);
        OvList messages;
        ovInitList(&messages);
        vexotest::heapFailAfter(k);
        documentReadHead(document, buffer, &messages);
        vexotest::heapStopFailing();
        completed = ovGetListCount(&messages) == 0;
        if (!completed) {
            EXPECT_TRUE(hasTooLarge(&messages)) << "failing after " << k;
        }
        readMessageClearList(&messages);
        documentDestroy(document);
    }
    EXPECT_TRUE(completed);
    ovRelease(buffer);
}

/*
 * The paste command: the fragment on the clipboard, a failure at each allocation in turn;
 * the work then holds what it held (and has as many steps), or the whole paste as one step.
 */
TEST(MemoryFailure, APasteIsWholeOrNothing) {
    ensureApplication();
    // Two cells ("ab" in Base64) and an edge through three chunks.
    const std::string fragment = "Chunk 0 0\nData YWI\nEnd Chunk\nChunk 16 0\nEdge\n"
                                 "StartJoin 16 5\nEndJoin 60 5\nEnd Edge\nEnd Chunk\nEnd Section\n";
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(OV_PASTEBOARD_SNIPPLET_TYPE),
                  QByteArray(fragment.data(), static_cast<qsizetype>(fragment.size())));
    QGuiApplication::clipboard()->setMimeData(data);

    bool completed = false;
    for (int64_t k = 0; k < kMostAllocations && !completed; k++) {
        VexoWork* work = newWork();
        DocumentView* view = workAddView(work, nullptr);
        layerSetCell(documentGetLayer(work->document), cellMake('z', 1), 5, 5);
        vexotest::ModelState before = vexotest::modelStateOf(work, true);
        uint64_t steps = ovGetListCount(&work->undoList);
        vexotest::heapFailAfter(k);
        documentViewPaste(view);
        vexotest::heapStopFailing();
        completed = ovGetListCount(&work->undoList) == steps + 1;
        if (completed) {
            int64_t cells = 0;
            vexotest::forEachLayerCell(documentGetLayer(work->document),
                                       [&](int64_t, int64_t, Cell) { cells++; });
            EXPECT_EQ(cells, 3) << "the two cells of the fragment beside the work's own, failing after " << k;
        } else {
            workCommitEdit(work);
            vexotest::ModelState after = vexotest::modelStateOf(work, true);
            EXPECT_TRUE(after == before)
                << "failing after " << k << ": " << vexotest::modelDifference(before, after);
            EXPECT_EQ(ovGetListCount(&work->undoList), steps) << "failing after " << k;
        }
        workCloseView(work, nullptr, nullptr, nullptr);
        workDestroy(work);
    }
    EXPECT_TRUE(completed);
}

// The list of works as the opener sees it.
std::vector<VexoWork*> shellWorks;

const ShellHooks kShell = {
    .addUntitledWork =
        [] {
            VexoWork* work = newWork();
            shellWorks.push_back(work);
            return work;
        },
    .findWorkByPath =
        [](const char* path) -> VexoWork* {
            for (VexoWork* work : shellWorks) {
                const char* own = documentGetPath(work->document);
                if (own && std::strcmp(own, path) == 0) return work;
            }
            return nullptr;
        },
    .closeWork =
        [](VexoWork* work) {
            workCloseView(work, nullptr, nullptr, nullptr);
            std::erase(shellWorks, work);
            workDestroy(work);
        },
};

/*
 * The open command, from the file's bytes to the views: the work opened holds the whole
 * drawing, or no work is left.
 */
TEST(MemoryFailure, AnOpenIsWholeOrLeavesNoWork) {
    editorInstallShellHooks(&kShell);
    VexoWork* source = newWork();
    drawSample(source);
    vexotest::ModelState drawn = vexotest::modelStateOf(source, true);
    std::string file = fileOf(source);
    workDestroy(source);
    std::string folder = vexotest::scratchDir() + "/memory_open";
    mkdir(folder.c_str(), 0755);
    std::string path = folder + "/drawing.vexo";
    ASSERT_TRUE(vexotest::writeFile(path, file));
    bool completed = false;
    for (int64_t k = 0; k < kMostAllocations && !completed; k++) {
        vexotest::heapFailAfter(k);
        bool opened = workOpenFile(path.c_str());
        vexotest::heapStopFailing();
        if (opened) {
            completed = true;
            ASSERT_EQ(shellWorks.size(), 1u);
            vexotest::ModelState read = vexotest::modelStateOf(shellWorks[0], true);
            EXPECT_TRUE(read == drawn) << vexotest::modelDifference(drawn, read);
        } else {
            EXPECT_TRUE(shellWorks.empty()) << "failing after " << k;
        }
        while (!shellWorks.empty())
            shellCloseWork(shellWorks.back());
    }
    EXPECT_TRUE(completed);
    editorInstallShellHooks(nullptr);
}

// What the work holds when the save starts: all committed, or edits of the document and of
// the selection still pending, which the save commits first.
struct SaveCase {
    const char* name;
    bool pending;
};

class MemoryFailureSave : public ::testing::TestWithParam<SaveCase> {};

void editBeforeSave(VexoWork* work, bool pending) {
    layerSetCell(documentGetLayer(work->document), cellMake('z', 1), 5, 5);
    workStrokeLine(work, cellMake('q', 2), false, 3, 3, 9, 3);
    workCommitEdit(work);
    if (!pending) return;
    workSelectRect(work, false, OvRect{{4.5, 4.5}, {1, 1}});
    workStrokeLine(work, cellMake('r', 4), false, 3, 3, 3, 9);
}

/*
 * A save: the old file stays whole, the work unsaved and the document with its pending
 * edits as they were (committing them afterwards gives what an undisturbed commit gives), or
 * the new file is complete and the work saved.
 */
TEST_P(MemoryFailureSave, LeavesTheOldFileOrWritesTheNewOne) {
    const SaveCase& c = GetParam();
    std::string folder = vexotest::scratchDir() + "/memory_save";
    mkdir(folder.c_str(), 0755);
    std::string path = folder + "/" + c.name + ".vexo";
    const std::string old = "the old file";
    VexoWork* reference = newWork();
    editBeforeSave(reference, c.pending);
    workCommitEdit(reference);
    vexotest::ModelState committed = vexotest::modelStateOf(reference, true);
    uint64_t committedSteps = ovGetListCount(&reference->undoList);
    workDestroy(reference);
    // Every allocation of the save is made to fail in turn, also those after one whose
    // failure the save gets over; the run ends with a save that no failure reached.
    bool completed = false;
    bool reachedEveryAllocation = false;
    for (int64_t k = 0; k < kMostAllocations && !reachedEveryAllocation; k++) {
        ASSERT_TRUE(vexotest::writeFile(path, old));
        VexoWork* work = newWork();
        OvString* p = ovNewStringWithFormat("%s", path.c_str());
        documentSetPath(work->document, p);
        ovDelete(p);
        editBeforeSave(work, c.pending);
        vexotest::ModelState before = vexotest::modelStateOf(work, true);
        uint64_t steps = ovGetListCount(&work->undoList);
        vexotest::heapFailAfter(k);
        bool saved = workSave(work);
        reachedEveryAllocation = !vexotest::heapFailureLanded();
        vexotest::heapStopFailing();
        if (reachedEveryAllocation) {
            EXPECT_TRUE(saved) << "the save that no failure reached failed";
        }
        std::string now = vexotest::readFile(path);
        for (const std::string& name : vexotest::visibleNamesIn(folder))
            EXPECT_EQ(name.find(".saving-"), std::string::npos)
                << "failing after " << k << ": " << name << " was left beside the document";
        if (saved) {
            completed = true;
            EXPECT_EQ(now, fileOf(work));
            EXPECT_TRUE(workIsSaved(work));
        } else {
            EXPECT_EQ(now, old) << "failing after " << k;
            EXPECT_FALSE(workIsSaved(work));
            if (ovGetListCount(&work->undoList) == steps) {
                // The commit did not happen: nothing of it may have reached the document.
                vexotest::ModelState after = vexotest::modelStateOf(work, true);
                EXPECT_TRUE(after == before)
                    << "failing after " << k << ": " << vexotest::modelDifference(before, after);
            }
        }
        workCommitEdit(work);
        vexotest::ModelState after = vexotest::modelStateOf(work, true);
        EXPECT_TRUE(after == committed)
            << "failing after " << k << ": " << vexotest::modelDifference(committed, after);
        EXPECT_EQ(ovGetListCount(&work->undoList), committedSteps) << "failing after " << k;
        workDestroy(work);
    }
    EXPECT_TRUE(completed);
    EXPECT_TRUE(reachedEveryAllocation) << "the save makes more than " << kMostAllocations
                                        << " allocations";
}

INSTANTIATE_TEST_SUITE_P(Cases, MemoryFailureSave,
                         ::testing::Values(SaveCase{"committed", false},
                                           SaveCase{"pending", true}),
                         [](const ::testing::TestParamInfo<SaveCase>& info) {
                             return std::string(info.param.name);
                         });

#endif

} // namespace
