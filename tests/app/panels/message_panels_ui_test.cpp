// The about, new-document and busy panels in the running program: Online Help and the mail
// link open their addresses, Done returns to the tools; New Document makes the next
// untitled document; the busy text follows the status in force (the application's without
// a view), hidden without text; the two hand-placed panels stand right at every size, also
// after a size change.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QLabel>
#include <QObject>
#include <QUrl>

#include <string>
#include <vector>

#include "app/panels/about_panel.h"
#include "app/panels/busy_panel.h"
#include "app/panels/new_document_panel.h"
#include "app/panels/panel_support.h"
#include "document/document.h"
#include "editor/work_status.h"
#include "foundation/string.h"
#include "prefs_texts/interface_texts.h"
#include "tests/app/panels/program_fixture.h"
#include "toolkit/button.h"
#include "toolkit/image_space.h"
#include "toolkit/label.h"
#include "toolkit/space.h"
#include "toolkit/window.h"

namespace {

const auto* environment = ::testing::AddGlobalTestEnvironment(new vexotest::ProgramEnvironment(0));

using vexotest::activeView;
using vexotest::app;
using vexotest::deliver;
using vexotest::palette;

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    std::vector<std::string> urls;
public slots:
    void open(const QUrl& url) { urls.push_back(url.toString().toStdString()); }
};

QWidget* widgetOf(Ov_UIElement* element) {
    return static_cast<QWidget*>(static_cast<QObject*>(ovGetUIElementNativePtr(element)));
}

TEST(AboutPanel, HelpAndMailOpenTheirAddressesAndDoneReturnsToTheTools) {
    UrlCatcher catcher;
    for (const char* scheme : {"https", "http", "mailto"})
        QDesktopServices::setUrlHandler(scheme, &catcher, "open");
    appShowAbout();
    deliver();
    ASSERT_EQ(palette()->mode, 2);
    AboutPanel* about = palette()->aboutPanel;
    ovDispatchUICommand(&about->helpButton->head, OV_UI_PRESSED);
    deliver();
    EXPECT_EQ(palette()->mode, 2) << "Online Help leaves the panel shown";
    auto* mail = dynamic_cast<QLabel*>(widgetOf(&about->mailLabel->head));
    ASSERT_NE(mail, nullptr);
    EXPECT_NE(mail->text().toStdString().find(aboutSupportMail), std::string::npos);
    emit mail->linkActivated(QStringLiteral("mailto:") + aboutSupportMail);
    for (const char* scheme : {"https", "http", "mailto"})
        QDesktopServices::unsetUrlHandler(scheme);
    ASSERT_GE(catcher.urls.size(), 1u);
    EXPECT_EQ(catcher.urls[0], l10nGetText(TEXT_HELP_PAGE_URL));
    // The version line and the icon of 128 x 128.
    auto* version = dynamic_cast<QLabel*>(widgetOf(&about->versionLabel->head));
    EXPECT_NE(version->text().toStdString().find("2.2.0"), std::string::npos);
    EXPECT_NE(about->iconSpace->imageSet, nullptr) << "the installed icon was not read";
    OvRect icon = ovGetUIElementRect(&about->iconSpace->head);
    EXPECT_EQ(icon.size.width, 128);
    EXPECT_EQ(icon.size.height, 128);
    OvRect space = ovGetUIElementRect(&about->space->head);
    OvRect window = ovGetUIElementRect(&palette()->window->head);
    EXPECT_EQ(window.size.width, space.size.width);

    ovDispatchUICommand(&about->doneButton->head, OV_UI_PRESSED);
    deliver();
    EXPECT_EQ(workStatusGetState(documentViewGetModeObject(activeView())), WORK_STATUS_TOOLS);
    EXPECT_EQ(palette()->mode, 4);
}

TEST(NewDocumentPanel, ItsButtonMakesTheNextUntitledDocument) {
    NewDocumentPanel* panel = palette()->newDocumentPanel;
    uint64_t works = ovGetListCount(&appShellGet()->works->works);
    ovDispatchUICommand(&panel->newDocumentButton->head, OV_UI_PRESSED);
    vexotest::runPassesUntil(
        [&] { return ovGetListCount(&appShellGet()->works->works) == works + 1; });
    ASSERT_EQ(ovGetListCount(&appShellGet()->works->works), works + 1);
    auto* last = static_cast<VexoWork*>(ovGetListLast(&appShellGet()->works->works));
    std::string name = documentGetName(last->document);
    std::string prefix = l10nGetText(TEXT_UNTITLED);
    EXPECT_EQ(name.rfind(prefix, 0), 0u) << name;
    EXPECT_STREQ(panel->newDocumentButton->text, l10nGetText(TEXT_UNTITLED));
}

// The busy text is the status in force of the active view, also when the palette is
// attached to another view; the label hides without a text.
TEST(BusyPanel, ShowsTheStatusInForceAndHidesWithoutText) {
    BusyPanel* busy = palette()->busyPanel;
    QWidget* label = widgetOf(&busy->busyLabel->head);
    auto shown = [&] { return dynamic_cast<QLabel*>(label)->text().toStdString(); };
    // Set and read at once: a document window that becomes main sets the application ready.
    appShellSetBusyText("Saving Document ...");
    paletteWindowUpdate(palette());
    EXPECT_EQ(palette()->mode, 1);
    EXPECT_EQ(shown(), "Saving Document ...");
    EXPECT_FALSE(label->isHidden());

    DocumentView* active = activeView();
    paletteWindowSetDocumentView(palette(), nullptr);
    busyPanelUpdate(busy);
    EXPECT_EQ(shown(), "Saving Document ...") << "the active view's status counts";

    // Without an active view the application's own status is in force.
    appSetActiveView(app(), nullptr);
    appShellSetBusyText("Initializing");
    busyPanelUpdate(busy);
    EXPECT_EQ(shown(), "Initializing");

    WorkStatus* status = appShellGetStatus();
    workStatusSetBusyText(status, nullptr);
    busyPanelUpdate(busy);
    EXPECT_TRUE(label->isHidden());
    workStatusSetBusyText(status, "Opening Document ...");
    busyPanelUpdate(busy);
    EXPECT_FALSE(label->isHidden());
    EXPECT_EQ(shown(), "Opening Document ...");

    appSetActiveView(app(), active);
    appShellSetReady();
    deliver();
}

// Button at x 97, 199, 301 and the label at -3, 99, 201 for sizes 0, 1, 2, y 10 and 8;
// after a size change too, as a start at that size places them.
TEST(HandPlacedPanels, StandWhereTheirSizePutsThemAfterEveryChange) {
    struct Row {
        uint32_t size;
        double buttonX, labelX;
    };
    for (Row row : {Row{2, 301, 201}, Row{0, 97, -3}, Row{1, 199, 99}, Row{0, 97, -3}}) {
        SCOPED_TRACE(row.size);
        prefsSetToolsSize(row.size);
        deliver();
        InterfaceMetrics m = panelMetrics();
        OvRect button = ovGetUIElementRect(&palette()->newDocumentPanel->newDocumentButton->head);
        EXPECT_EQ(button.pos.x, row.buttonX);
        EXPECT_EQ(button.pos.y, 10);
        EXPECT_EQ(button.size.width, 200);
        OvRect label = ovGetUIElementRect(&palette()->busyPanel->busyLabel->head);
        EXPECT_EQ(label.pos.x, row.labelX);
        EXPECT_EQ(label.pos.y, 8);
        OvRect space = ovGetUIElementRect(&palette()->newDocumentPanel->space->head);
        EXPECT_EQ(space.size.width, static_cast<double>(m.paletteWidth));
        EXPECT_EQ(space.size.height, static_cast<double>(m.stripHeight));
    }
    prefsSetToolsSize(1);
    deliver();
}

} // namespace

#include "message_panels_ui_test.moc"
