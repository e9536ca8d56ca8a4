// Alerts as QMessageBox. Without an application object nothing can be shown: the answer is
// then that of a user who changes nothing.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "toolkit/alerts.h"
#include "toolkit/qt/qt_native.h"
#include "toolkit/qt/qt_translations.h"

namespace {

QMessageBox::Icon iconOf(int32_t kind) {
    switch (kind) {
    case OV_ALERT_INFORMATIONAL:
        return QMessageBox::Information;
    case OV_ALERT_WARNING:
        return QMessageBox::Warning;
    case OV_ALERT_CRITICAL:
        return QMessageBox::Critical;
    default:
        return QMessageBox::NoIcon;
    }
}

// The title is both the window's title and the main text; the message goes below it.
void prepare(QMessageBox* box, QMessageBox::Icon icon, const char* title, const char* message) {
    QString heading = QString::fromUtf8(title ? title : "");
    box->setIcon(icon);
    box->setWindowTitle(heading);
    box->setText(heading);
    box->setInformativeText(QString::fromUtf8(message ? message : ""));
}

} // namespace

void ovPresentAlertBox(int32_t kind, const char* title, const char* message) {
    if (!ovQtHasWidgetApplication()) return;
    ovQtFollowInterfaceLanguage();
    QMessageBox box(QApplication::activeWindow());
    prepare(&box, iconOf(kind), title, message);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

/*
 * Every button takes the same role, so the box keeps them in the order given; none is the
 * escape button, since only a press of one of them may answer (Escape and the window's close
 * leave the alert open).
 */
int32_t ovPresentChoiceAlert(const char* title, const char* message, const char* first,
                             const char* second, const char* third) {
    if (!ovQtHasWidgetApplication()) return third ? 2 : 1;
    ovQtFollowInterfaceLanguage();
    QMessageBox box(QApplication::activeWindow());
    prepare(&box, QMessageBox::Warning, title, message);
    QPushButton* buttons[3] = {};
    const char* texts[3] = {first, second, third};
    for (int i = 0; i < 3; i++) {
        if (!texts[i]) continue;
        buttons[i] = box.addButton(QString::fromUtf8(texts[i]), QMessageBox::ActionRole);
    }
    box.setDefaultButton(buttons[0]);
    box.setEscapeButton(static_cast<QAbstractButton*>(nullptr));
    for (;;) {
        box.exec();
        QAbstractButton* clicked = box.clickedButton();
        for (int i = 0; i < 3; i++)
            if (clicked && clicked == buttons[i]) return i;
    }
}
