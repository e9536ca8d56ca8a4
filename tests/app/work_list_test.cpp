// The list of open works: names of untitled documents that never come back, the work
// before another, the unsaved names for the quit question, closing and removing (the last
// work ends the program), and finding an open document by its file, where two names of one
// file are one document and two names differing in letter case are two.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/work_list.h"
#include "document/cell.h"
#include "document/document.h"
#include "editor/document_view.h"
#include "editor/layer_edit.h"
#include "editor/work.h"
#include "foundation/notifier.h"
#include "foundation/string.h"
#include "prefs_texts/interface_texts.h"
#include "prefs_texts/text_ids.h"
#include "tests/support/test_support.h"
#include "tests/support/work_environment.h"
#include "toolkit/application.h"

namespace {

const auto* environment = ::testing::AddGlobalTestEnvironment(new vexotest::WorkEnvironment(true));

struct WorkListFixture : ::testing::Test {
    WorkList* list = nullptr;
    void SetUp() override {
        list = workListCreate();
        ovGetApplication()->flags |= OV_APPLICATION_RUNNING;
    }
    void TearDown() override {
        OvListIterator it;
        ovInitListIterator(&it, &list->works);
        while (ovIterateListForward(&it))
            workCloseView(static_cast<VexoWork*>(ovGetListCurrent(&it)), nullptr, list, nullptr);
        workListDestroy(list);
        ovRunNotifier();
    }
    std::string name(VexoWork* work) { return documentGetName(work->document); }
    void setPath(VexoWork* work, const std::string& path) {
        OvString* p = ovNewStringWithFormat("%s", path.c_str());
        documentSetPath(work->document, p);
        ovDelete(p);
    }
    // One committed stroke: the work is no longer in its saved state.
    void edit(VexoWork* work) {
        layerEditStrokeLine(work->edit, cellMake(static_cast<CellCode>('a'), 3), false, 0, 0, 2, 0);
        workCommitEdit(work);
    }
    bool running() { return ovIsApplicationRunning(); }
    // Text 26 in the test's language with the number.
    static std::string untitled(int number) {
        OvString* s = ovNewStringWithFormat(l10nGetText(TEXT_UNTITLED_NUMBERED), number);
        std::string out = ovGetStringUTF8Pointer(s);
        ovDelete(s);
        return out;
    }
};

TEST_F(WorkListFixture, UntitledNumbersAreNeverReused) {
    VexoWork* first = workListAddUntitled(list);
    VexoWork* second = workListAddUntitled(list);
    EXPECT_EQ(name(first), untitled(1));
    EXPECT_EQ(name(second), untitled(2));
    workListRemove(list, first);
    workListRemove(list, second);
    EXPECT_EQ(ovGetListCount(&list->works), 0u);
    ovGetApplication()->flags |= OV_APPLICATION_RUNNING;
    EXPECT_EQ(name(workListAddUntitled(list)), untitled(3))
        << "the numbers of closed documents stay used";
}

TEST_F(WorkListFixture, PreviousWorkWrapsAroundAndNeedsAnotherWork) {
    VexoWork* a = workListAddUntitled(list);
    EXPECT_EQ(workListPreviousWork(list, a), nullptr) << "the only work has none before it";
    VexoWork* b = workListAddUntitled(list);
    VexoWork* c = workListAddUntitled(list);
    struct Case {
        VexoWork* work;
        VexoWork* previous;
    };
    for (Case k : {Case{a, c}, Case{b, a}, Case{c, b}})
        EXPECT_EQ(workListPreviousWork(list, k.work), k.previous) << name(k.work);
    OvString* n = ovNewStringWithFormat("%s", "elsewhere");
    VexoWork* unlisted = workCreate(n);
    ovDelete(n);
    EXPECT_EQ(workListPreviousWork(list, unlisted), nullptr);
    workDestroy(unlisted);
}

TEST_F(WorkListFixture, UnsavedNamesEachFollowALineBreak) {
    VexoWork* a = workListAddUntitled(list);
    VexoWork* b = workListAddUntitled(list);
    VexoWork* c = workListAddUntitled(list);
    auto names = [&] {
        OvString* s = workListUnsavedNames(list);
        std::string out = ovGetStringUTF8Pointer(s);
        ovDelete(s);
        return out;
    };
    EXPECT_EQ(names(), "") << "all saved";
    edit(b);
    EXPECT_EQ(names(), "\n" + untitled(2));
    edit(c);
    edit(a);
    EXPECT_EQ(names(), "\n" + untitled(1) + "\n" + untitled(2) + "\n" + untitled(3))
        << "in list order";
}

// A work with views stays; without views it goes; the last one going ends the program, and
// closing with no work named closes them all.
TEST_F(WorkListFixture, CloseAndRemoveEndTheProgramWithTheLastWork) {
    VexoWork* a = workListAddUntitled(list);
    VexoWork* b = workListAddUntitled(list);
    workAddView(a, nullptr);
    workAddView(a, nullptr);
    workListRemove(list, a);
    EXPECT_EQ(ovGetListCount(&list->works), 2u) << "a work with views is not removed";
    workListClose(list, nullptr, a);
    EXPECT_EQ(ovGetListCount(&list->works), 1u);
    EXPECT_EQ(ovGetListFirst(&list->works), b);
    EXPECT_TRUE(running());
    workListRemove(list, b);
    EXPECT_EQ(ovGetListCount(&list->works), 0u);
    EXPECT_FALSE(running()) << "the last work ends the program";

    ovGetApplication()->flags |= OV_APPLICATION_RUNNING;
    workAddView(workListAddUntitled(list), nullptr);
    workAddView(workListAddUntitled(list), nullptr);
    workListClose(list, nullptr, nullptr);
    EXPECT_EQ(ovGetListCount(&list->works), 0u);
    EXPECT_FALSE(running());
}

/*
 * On Linux "Picture.vexo" and "picture.vexo" are two files; a link or "./" is the same
 * file; a path not written yet matches only itself, byte for byte.
 */
TEST_F(WorkListFixture, FindByPathComparesFilesNotLetters) {
    std::string dir = vexotest::scratchDir() + "/find_by_path";
    mkdir(dir.c_str(), 0700);
    std::string upper = dir + "/Picture.vexo";
    std::string lower = dir + "/picture.vexo";
    std::string link = dir + "/link.vexo";
    ASSERT_TRUE(vexotest::writeFile(upper, "upper"));
    ASSERT_TRUE(vexotest::writeFile(lower, "lower"));
    unlink(link.c_str());
    ASSERT_EQ(symlink(upper.c_str(), link.c_str()), 0);

    VexoWork* upperWork = workListAddUntitled(list);
    VexoWork* lowerWork = workListAddUntitled(list);
    VexoWork* unwritten = workListAddUntitled(list);
    setPath(upperWork, upper);
    setPath(lowerWork, lower);
    setPath(unwritten, dir + "/Later.vexo");
    workListAddUntitled(list); // no path at all

    char* cwd = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    struct Case {
        std::string path;
        VexoWork* found;
    };
    const std::vector<Case> cases = {
        {upper, upperWork},
        {lower, lowerWork},
        {dir + "/PICTURE.vexo", nullptr},
        {link, upperWork},
        {dir + "/./Picture.vexo", upperWork},
        {"Picture.vexo", upperWork},
        {dir + "/Later.vexo", unwritten},
        {"Later.vexo", unwritten},
        {dir + "/later.vexo", nullptr},
        {dir + "/Nothing.vexo", nullptr},
        {"", nullptr},
    };
    for (const Case& k : cases)
        EXPECT_EQ(workListFindByPath(list, k.path.c_str()), k.found) << k.path;
    ASSERT_EQ(chdir(cwd), 0);
    free(cwd);
}

} // namespace
