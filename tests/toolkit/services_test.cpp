/*
 * Drives the toolkit's file panels, alerts, cursors, released objects, images and colours through
 * Qt and checks the Qt objects and return values that result. Panels and alerts block in a modal
 * run, so a test first queues its answer with whenModalOpens, then makes the blocking call and
 * last checks what came back. Panel results travel through an untyped data pointer into a
 * PanelCalls on the test's stack, filled by collect. The override cursor and the interface
 * language belong to the whole process, so the tests that change them end by clearing the cursor
 * and by choosing English.
 */
#include "toolkit/system_services.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "foundation/translator.h"
#include "tests/support/test_support.h"
#include "tests/support/toolkit_environment.h"
#include "toolkit/alerts.h"
#include "toolkit/application.h"
#include "toolkit/cursor.h"
#include "toolkit/file_panel.h"
#include "toolkit/mouse_hiding.h"
#include "toolkit/qt/qt_cursor.h"
#include "toolkit/qt/qt_image.h"
#include "toolkit/qt/qt_native.h"
#include "toolkit/qt/qt_palette.h"
#include "toolkit/qt/qt_translations.h"

namespace {

// Registered during static initialisation, so it is in place before the tests run. GoogleTest
// takes ownership of the environment, which is why nothing here deletes it.
auto* const environment = ::testing::AddGlobalTestEnvironment(new vexotest::ToolkitEnvironment);

// Does `act` with the dialog that is open once a modal run has begun; the panels and alerts
// are answered this way, as a user would.
void whenModalOpens(std::function<void(QWidget*)> act) {
    // The timer fires inside the nested event loop of the modal run, so this must be called before
    // the blocking call, not after it. The action is copied into the timer because this function
    // has returned by the time it runs.
    QTimer::singleShot(50, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr) << "no dialog came up";
        act(modal);
    });
}

// Counts calls apart from paths, so that three files in one call can be told from three calls with
// one file each.
struct PanelCalls {
    int calls = 0;
    std::vector<std::string> paths;
    uint64_t elementSize = 0;
};

// The data pointer must be a PanelCalls that outlives the panel's run. Paths are copied into
// strings, so the checks made after the panel has returned do not lean on its pointers.
bool collect(bool perform, const OvFilePanelResult* result, void* data) {
    auto* calls = static_cast<PanelCalls*>(data);
    EXPECT_TRUE(perform);
    calls->calls++;
    calls->elementSize = result->elementSize;
    for (uint64_t i = 0; i < result->count; i++)
        calls->paths.push_back(static_cast<const char*>(result->paths[i]));
    return true;
}

std::string folderWith(const std::vector<std::string>& names) {
    // Counts up through the whole run, giving panel0, panel1 and so on, so files made for one test
    // never turn up in another's folder.
    static int made = 0;
    std::string folder = vexotest::scratchDir() + "/panel" + std::to_string(made++);
    EXPECT_EQ(vexotest::runCommand("mkdir -p '" + folder + "'"), 0);
    // The names do not pass through the shell, unlike the folder's, so they may hold both kinds of
    // quotes.
    for (const std::string& name : names)
        vexotest::writeFile(folder + "/" + name, "DAVOROVAROVU");
    return folder;
}

// Three chosen files come to one call, in the panel's order; Cancel calls nothing.
TEST(FilePanels, AnOpenPanelHandsAllChosenFilesToOneCall) {
    std::string folder = folderWith({"a.vexo", "b.vexo", "c.vexo", "d.txt"});
    PanelCalls calls;
    whenModalOpens([folder](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
        // The bare extension becomes the first pattern, and a second one lets the user see files
        // of other kinds.
        EXPECT_EQ(dialog->nameFilters(), (QStringList{"*.vexo", "*"}));
        // The folder is set before accepting because the bare names typed next are resolved
        // against it.
        dialog->setDirectory(QString::fromStdString(folder));
        // Finds the field by the object name it has in Qt's own widget dialog, so this works only
        // while the panel is not a native one. Several quoted names in the field are read as a
        // list.
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText("\"c.vexo\" \"a.vexo\" \"b.vexo\"");
        // QFileDialog declares accept as protected. Going through the QDialog base reaches the
        // same virtual function, so the dialog's own handling of the typed names still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
    EXPECT_TRUE(ovRunFilePanel(true, nullptr, "vexo", collect, &calls));
    EXPECT_EQ(calls.calls, 1);
    EXPECT_EQ(calls.elementSize, 8u);
    // The order is the typed one, c, a, b. It differs from the alphabetical order, so a panel that
    // sorted its files would fail here.
    EXPECT_EQ(calls.paths, (std::vector<std::string>{folder + "/c.vexo", folder + "/a.vexo",
                                                     folder + "/b.vexo"}));

    PanelCalls cancelled;
    whenModalOpens([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    EXPECT_FALSE(ovRunFilePanel(true, nullptr, "vexo", collect, &cancelled));
    EXPECT_EQ(cancelled.calls, 0);
}

// A save panel starts with the name and its extension, adds the extension to a name typed
// without one and asks before replacing a file.
TEST(FilePanels, ASavePanelPresetsTheNameAndAddsTheExtension) {
    // The folder is empty, so accepting raises no question about replacing a file, which nothing
    // in this test would answer.
    std::string folder = folderWith({});
    PanelCalls calls;
    whenModalOpens([folder](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog->defaultSuffix(), "vexo");
        EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        // Read before the test types anything: the suggested name was passed without an extension
        // and already shows one.
        EXPECT_EQ(name->text(), "New Document 1.vexo");
        dialog->setDirectory(QString::fromStdString(folder));
        // Typed without an extension, so the result other.vexo shows that the suffix was added on
        // accepting.
        name->setText("other");
        static_cast<QDialog*>(dialog)->accept();
    });
    EXPECT_TRUE(ovRunFilePanel(false, "New Document 1", "vexo", collect, &calls));
    EXPECT_EQ(calls.paths, std::vector<std::string>{folder + "/other.vexo"});
}

// Qt's dialog reads double quotes as a list of names; a save panel gives back the one path
// typed, quotes and all, made absolute against the panel's folder and with the extension
// where it has none, never another name in another folder. Replacing a file with such a
// name is asked as for any other, and No keeps the panel open.
TEST(FilePanels, ASavePanelGivesBackExactlyTheTypedPathWithQuotes) {
    std::string folder = folderWith({});
    // Holds one existing file whose name has both kinds of quotes. The first part types other
    // names and so meets no question; the second part types exactly this one.
    std::string elsewhere = folderWith({"\"C\" it's.vexo"});
    struct Case {
        std::string typed;    // into the name field
        std::string expected; // the path the callback gets
    };
    // The first case is an absolute path outside the panel's folder and already has the extension,
    // so it comes back unchanged. The other two are relative and gain both the folder and the
    // extension: B "x" becomes B "x".vexo in the panel's folder. The last is quoted as a whole,
    // which a list reading would strip of its quotes.
    const Case cases[] = {
        {elsewhere + "/A \"quoted\" it's.vexo", elsewhere + "/A \"quoted\" it's.vexo"},
        {"B \"x\"", folder + "/B \"x\".vexo"},
        {"\"only quoted\"", folder + "/\"only quoted\".vexo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        PanelCalls calls;
        whenModalOpens([folder, c](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->setDirectory(QString::fromStdString(folder));
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(c.typed));
            static_cast<QDialog*>(dialog)->accept();
        });
        EXPECT_TRUE(ovRunFilePanel(false, "New Document 1", "vexo", collect, &calls));
        EXPECT_EQ(calls.paths, std::vector<std::string>{c.expected});
    }

    // An existing file: No keeps the panel open (then cancelled), Yes gives its path.
    std::string existing = elsewhere + "/\"C\" it's.vexo";
    // The callback only records paths and writes nothing, so the file is still there for the
    // second run whatever the first one did.
    for (bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replace" : "keep");
        PanelCalls calls;
        std::string asked;
        bool stillOpen = false;
        // Capturing the locals by reference works because the panel's run blocks until the dialog
        // is finished, so they outlive the action. The loop's flag is copied.
        whenModalOpens([&, replace](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->findChild<QLineEdit*>("fileNameEdit")
                ->setText(QString::fromStdString(existing));
            // Queued before accept, since accepting opens the question in a further modal run and
            // does not return until it is answered. The inner action then finds the question, not
            // the panel, as the active modal widget.
            whenModalOpens([&, replace, dialog](QWidget* question) {
                auto* box = qobject_cast<QMessageBox*>(question);
                ASSERT_NE(box, nullptr) << "the question whether to replace";
                asked = box->text().toStdString();
                box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
                // Waits for the loop's next turn, when the question has closed and control is back
                // in the panel. Naming the dialog as context drops the call if the dialog is
                // destroyed first.
                if (!replace)
                    QTimer::singleShot(0, dialog, [&stillOpen, dialog] {
                        // Visibility has to be read before rejecting, because reject hides the
                        // dialog. Rejecting is also what ends the blocked run in the No case.
                        stillOpen = dialog->isVisible();
                        dialog->reject();
                    });
            });
            static_cast<QDialog*>(dialog)->accept();
        });
        // The return value follows the answer: true after Yes, and false after No, because the
        // panel is then cancelled.
        EXPECT_EQ(ovRunFilePanel(false, "New Document 1", "vexo", collect, &calls), replace);
        EXPECT_NE(asked.find("\"C\" it's.vexo"), std::string::npos) << asked;
        if (replace) {
            EXPECT_EQ(calls.paths, std::vector<std::string>{existing});
        } else {
            EXPECT_TRUE(stillOpen);
            EXPECT_EQ(calls.calls, 0);
        }
    }
}

// ---------------------------------------------------------------------------------------
// Alerts.

TEST(Alerts, AnAlertShowsItsTitleAndMessageWithOneDefaultButton) {
    struct Case {
        int32_t kind;
        QMessageBox::Icon icon;
    };
    // The last kind is outside the three named ones and must still show a working box, just
    // without an icon.
    const Case cases[] = {{OV_ALERT_INFORMATIONAL, QMessageBox::Information},
                          {OV_ALERT_WARNING, QMessageBox::Warning},
                          {OV_ALERT_CRITICAL, QMessageBox::Critical},
                          {7, QMessageBox::NoIcon}};
    for (const Case& c : cases) {
        // The alert returns nothing to check, so this flag proves that the box came up and that
        // the checks in the action were reached.
        bool seen = false;
        whenModalOpens([&seen, c](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->icon(), c.icon);
            EXPECT_EQ(box->windowTitle(), "Could not save");
            EXPECT_EQ(box->text(), "Could not save");
            EXPECT_EQ(box->informativeText(), "The folder is gone.");
            EXPECT_EQ(box->buttons().size(), 1);
            // The cast brings both sides to one pointer type. value(0) yields null on an empty
            // list where indexing would be out of range.
            EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->buttons().value(0));
            seen = true;
            // Comes last because the click closes the box and lets the blocked call return.
            box->defaultButton()->click();
        });
        ovPresentAlertBox(c.kind, "Could not save", "The folder is gone.");
        EXPECT_TRUE(seen) << c.kind;
    }
}

// A choice has its buttons in the given order, the first as default, and only a button
// answers it: Escape and the window's close leave it open.
TEST(Alerts, AChoiceIsAnsweredOnlyByItsButtons) {
    // One run for each button, so each place is tied to its return value: 0 for Save, 1 for
    // Discard, 2 for Cancel.
    for (int answer = 0; answer < 3; answer++) {
        whenModalOpens([answer](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            QList<QAbstractButton*> buttons = box->buttons();
            ASSERT_EQ(buttons.size(), 3);
            // The list from buttons() need not follow the layout, as Qt may place buttons by role
            // and platform. Sorting by horizontal screen position gives the order a user sees from
            // left to right.
            std::vector<QAbstractButton*> byPlace(buttons.begin(), buttons.end());
            std::sort(byPlace.begin(), byPlace.end(), [](QAbstractButton* a, QAbstractButton* b) {
                return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
            });
            EXPECT_EQ(byPlace[0]->text(), "Save");
            EXPECT_EQ(byPlace[1]->text(), "Discard");
            EXPECT_EQ(byPlace[2]->text(), "Cancel");
            EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), byPlace[0]);
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(box, &escape);
            box->close();
            // Lets pending events run, so a close that takes effect late would show in the next
            // check.
            vexotest::settle(20);
            EXPECT_TRUE(box->isVisible()) << "Escape and close leave the choice open";
            byPlace[answer]->click();
        });
        EXPECT_EQ(ovPresentChoiceAlert("Save?", "", "Save", "Discard", "Cancel"), answer);
    }
    // A null third label leaves a choice of two buttons. The second one answers 1, the same index
    // it would have among three.
    whenModalOpens([](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->buttons().size(), 2);
        for (QAbstractButton* button : box->buttons())
            if (button->text() == "Drop") button->click();
    });
    EXPECT_EQ(ovPresentChoiceAlert("Keep?", "Really", "Keep", "Drop", nullptr), 1);
}

// Qt's own texts (standard buttons, dialog labels) speak the interface language.
TEST(Alerts, QtsOwnTextsFollowTheInterfaceLanguage) {
    ovSetTranslatorLanguagePreference(ovPackLanguageCode("deu"));
    // Changing the preference alone is not what is tested here: this call follows it each time,
    // before Qt's text is looked up.
    ovQtFollowInterfaceLanguage();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen");
    ovSetTranslatorLanguagePreference(ovPackLanguageCode("fra"));
    ovQtFollowInterfaceLanguage();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Annuler");
    // Going back to English shows that the earlier translations are taken away again, and leaves
    // Qt's texts in English for the tests that follow.
    ovSetTranslatorLanguagePreference(ovPackLanguageCode("eng"));
    ovQtFollowInterfaceLanguage();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}

// ---------------------------------------------------------------------------------------
// Cursors.

OvImageSet* newSquareSet(uint32_t size, OvColor color) {
    // Makes a set from one square image of a single colour. The set goes on being used after this
    // function's reference to the image is released, so it must not depend on that reference. The
    // caller owns the set and releases it.
    OvFloatImage* image = ovNewFloatImage(size, size, &color);
    OvImageSet* set = ovNewImageSet(image, size, size, 0);
    ovRelease(image);
    return set;
}

// The program's cursor is one override cursor; hiding until the next move blanks it, a move
// of the pointer brings it back (a move event where it stands does not); null gives the
// arrow.
TEST(Cursors, TheProgramsCursorIsOneOverrideThatHidingBlanks) {
    OvImageSet* set = newSquareSet(16, {1, 0, 0, 1});
    void* cursor = ovNewCursor(set, 3.4, 5.6);
    // A reference into the native object, valid only until that object is released and deleted.
    const QCursor& made = static_cast<OvQtNativeCursor*>(cursor)->cursor;
    // Fractions are cut off and not rounded: 3.4 gives 3, but 5.6 gives 5 where rounding would
    // give 6.
    EXPECT_EQ(made.hotSpot(), QPoint(3, 5));
    EXPECT_EQ(made.pixmap().size(), QSize(16, 16));
    // Starting without an override is what gives the last check its meaning, since Qt keeps
    // overrides as a stack and an older entry would show through.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);

    ovSetCursor(cursor);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BitmapCursor);
    // Fixes the resting place before hiding. The first move below repeats this position and the
    // second differs from it by one pixel in x.
    QCursor::setPos(40, 30);
    ovHideMouseUntilMovement(true);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
    QWidget widget;
    auto moveTo = [&widget](QPointF global) {
        // The local position is the same for both moves, so only the global one tells a real
        // movement from a repeated event.
        QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), global, Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(&widget, &move);
    };
    moveTo(QPointF(40, 30)); // what Qt sends when a widget appears under a pointer at rest
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
    moveTo(QPointF(41, 30));
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BitmapCursor);

    // Unlike the hiding above, this one is ended by an explicit call to show the cursor, and it is
    // what the visibility query reports.
    ovHideMouse();
    EXPECT_FALSE(ovIsMouseCursorVisible());
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
    ovShowMouse();
    EXPECT_TRUE(ovIsMouseCursorVisible());
    // The override is removed before the cursor object behind it is released.
    ovSetCursor(nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "no stale entry stays behind";
    ovReleaseNativeObject(cursor);
    ovRelease(set);
    vexotest::flushReleasedViews();
}

// ---------------------------------------------------------------------------------------
// Released objects.

/*
 * A released object is deleted before the loop's next pass hands out an event, whether it
 * was released by a reaction inside a pass, by several passes in a row, or by code between
 * two passes.
 */
TEST(NativeObjects, AReleasedObjectIsGoneBeforeTheNextPassDeliversAnEvent) {
    enum class Where { InAPass, InTwoPassesInARow, BetweenPasses };
    for (Where where : {Where::InAPass, Where::InTwoPassesInARow, Where::BetweenPasses}) {
        SCOPED_TRACE(static_cast<int>(where));
        // The second round releases a fresh object straight after the first was checked, so a
        // deletion that worked just once would be noticed.
        int rounds = where == Where::InTwoPassesInARow ? 2 : 1;
        for (int round = 0; round < rounds; round++) {
            auto* object = new QObject;
            bool gone = false;
            QObject::connect(object, &QObject::destroyed, [&gone] { gone = true; });
            if (where == Where::BetweenPasses) {
                ovReleaseNativeObject(object);
            } else {
                bool released = false;
                // Released from within an event, as a reaction would do it. The passes run until
                // the flag is set, so the release has happened before the next timer is queued.
                QTimer::singleShot(0, [&] {
                    ovReleaseNativeObject(object);
                    released = true;
                });
                ASSERT_TRUE(vexotest::runPassesUntil([&] { return released; }));
            }
            bool delivered = false, goneThen = false;
            // The state is sampled inside the event itself. Checking the flag only after the
            // passes would also accept an object that was deleted later in the same pass.
            QTimer::singleShot(0, [&] {
                goneThen = gone;
                delivered = true;
            });
            ASSERT_TRUE(vexotest::runPassesUntil([&] { return delivered; }));
            EXPECT_TRUE(goneThen) << "round " << round;
        }
    }
}

// ---------------------------------------------------------------------------------------
// Images.

TEST(Images, FloatImagesAreReadFromFilesAndAnUnreadableOneIsOneClearPixel) {
    QImage picture(2, 1, QImage::Format_RGBA8888);
    picture.setPixelColor(0, 0, QColor(255, 0, 0));
    picture.setPixelColor(1, 0, QColor(0, 0, 255, 128));
    std::string path = vexotest::scratchDir() + "/picture.png";
    ASSERT_TRUE(picture.save(QString::fromStdString(path)));
    OvFloatImage* image = ovNewFloatImageWithFilePath(path.c_str());
    ASSERT_EQ(image->width, 2u);
    ASSERT_EQ(image->height, 1u);
    EXPECT_NEAR(image->pixels[0].red, 1, 1e-3);
    // Blue stays near 1 although the pixel's alpha is 128 / 255, about 0.502, so the colours are
    // held without being multiplied by alpha.
    EXPECT_NEAR(image->pixels[1].blue, 1, 0.01);
    EXPECT_NEAR(image->pixels[1].alpha, 128.0 / 255, 1e-3);
    ovRelease(image);

    // Two ways to fail: a file that does not exist and a file that holds no picture. Both give an
    // image object and not null, which the caller releases like any other.
    for (const std::string& bad : {vexotest::scratchDir() + "/missing.png", path + ".txt"}) {
        vexotest::writeFile(path + ".txt", "not a picture");
        OvFloatImage* none = ovNewFloatImageWithFilePath(bad.c_str());
        ASSERT_EQ(none->width, 1u);
        ASSERT_EQ(none->height, 1u);
        EXPECT_EQ(none->pixels[0].alpha, 0);
        ovRelease(none);
    }
}

// An icon draws the set at the size and pixel ratio it is shown at; the bitmap form holds
// the 1x and 2x variants only.
TEST(Images, IconsOfImageSetsDrawEachSizeFromTheSet) {
    OvImageSet* set = newSquareSet(10, {0, 1, 0, 1});
    void* drawn = ovNewQtImageWithImageSet(set, OV_INTERACTION_NORMAL, false, false);
    QIcon icon = ovQtIconOf(drawn);
    // 24 units at a ratio of 2 are 48 pixels. The set was built from a 10 by 10 image, so the
    // variant looked up next has a size it did not start with.
    QPixmap shown = icon.pixmap(QSize(24, 24), 2.0);
    EXPECT_EQ(shown.size(), QSize(48, 48));
    EXPECT_NE(ovFindImageSetVariant(set, 48, 48, OV_SKIN_SYSTEM, 0), nullptr);
    EXPECT_EQ(shown.toImage().pixelColor(24, 24), QColor(0, 255, 0));

    // The last argument asks for the bitmap form. From a 10 by 10 set it holds 10 by 10 and 20 by
    // 20, and no size is added for drawing.
    void* bitmap = ovNewQtImageWithImageSet(set, OV_INTERACTION_NORMAL, false, true);
    QList<QSize> sizes = ovQtIconOf(bitmap).availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(10, 10)));
    EXPECT_TRUE(sizes.contains(QSize(20, 20)));
    EXPECT_EQ(sizes.size(), 2);

    QImage canvas(40, 40, QImage::Format_RGBA8888_Premultiplied);
    // A new QImage has uninitialised pixels, so the canvas is cleared before anything outside the
    // drawn square can be checked.
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        // The rectangle of 15 units becomes 30 pixels, covering 0 to 29. Pixel 29 is therefore
        // green and pixel 31 is still clear.
        painter.scale(2, 2);
        // The drawing call takes no painter, so the scope supplies this one. It is declared after
        // the painter and so ends before it, and both are gone before the canvas is read.
        OvQtPaintingScope scope(&painter);
        ovDrawImageSetInRect(set, OV_INTERACTION_NORMAL, false, {{0, 0}, {15, 15}});
    }
    EXPECT_NE(ovFindImageSetVariant(set, 30, 30, OV_SKIN_SYSTEM, 0), nullptr);
    EXPECT_EQ(canvas.pixelColor(29, 29), QColor(0, 255, 0));
    EXPECT_EQ(canvas.pixelColor(31, 31).alpha(), 0);
    ovReleaseNativeObject(drawn);
    ovReleaseNativeObject(bitmap);
    vexotest::flushReleasedViews();
    ovRelease(set);
}

TEST(Colours, TheWindowBackgroundIsThePalettesWindowColour) {
    OvColor color;
    ovFillWindowBackgroundColor(&color);
    // The expected colour is read from the running palette, so the test holds under any theme.
    QColor window = QGuiApplication::palette().color(QPalette::Window);
    EXPECT_NEAR(color.red, window.redF(), 1e-6);
    EXPECT_NEAR(color.blue, window.blueF(), 1e-6);
    EXPECT_EQ(color.alpha, 1);
}

} // namespace

namespace {

// Start and end swap sides right to left; anything else is centred.
TEST(TextAlignment, StartAndEndAreMirroredRightToLeft) {
    struct Case {
        int32_t alignment;
        bool rightToLeft;
        Qt::Alignment expected;
    };
    // 0 is the start and 2 the end, so 0 gives left, or right when mirrored. 1 and the unknown 9
    // are both centred.
    const Case cases[] = {{0, false, Qt::AlignLeft},   {0, true, Qt::AlignRight},
                          {2, false, Qt::AlignRight},  {2, true, Qt::AlignLeft},
                          {1, true, Qt::AlignHCenter}, {9, false, Qt::AlignHCenter}};
    for (const Case& c : cases)
        EXPECT_EQ(ovGetQtTextAlignment(c.alignment, c.rightToLeft), c.expected) << c.alignment;
}

// A colour given with a base is that colour laid over the base.
TEST(Colours, AColourOverABaseIsBlendedIntoIt) {
    // Red at half alpha over opaque blue gives red 1 × 0.5 = 0.5, blue 1 × (1 - 0.5) = 0.5 and
    // alpha 0.5 + 1 × 0.5 = 1. Without a base the colour keeps its alpha of 0.5.
    OvColor halfRed = {1, 0, 0, 0.5f}, blue = {0, 0, 1, 1};
    void* plain = ovNewQtColorWithColor(&halfRed, nullptr);
    void* over = ovNewQtColorWithColor(&halfRed, &blue);
    // Both colours are copied out by value, so they do not depend on the native objects released
    // below.
    QColor a = static_cast<OvQtNativeColor*>(plain)->color;
    QColor b = static_cast<OvQtNativeColor*>(over)->color;
    EXPECT_NEAR(a.alphaF(), 0.5, 1e-3);
    EXPECT_NEAR(b.redF(), 0.5, 1e-3);
    EXPECT_NEAR(b.blueF(), 0.5, 1e-3);
    EXPECT_NEAR(b.alphaF(), 1.0, 1e-3);
    ovReleaseNativeObject(plain);
    ovReleaseNativeObject(over);
    vexotest::flushReleasedViews();
}

} // namespace
