// Alerts as QMessageBox. Without an application object nothing can be shown: the answer is
// then that of a user who changes nothing.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "toolkit/alerts.h"
#include "toolkit/qt/qt_native.h"
#include "toolkit/qt/qt_translations.h"
#include "toolkit/qt/qt_window.h"

namespace {

QString cancelText; // the program's Cancel, in the language of its texts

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

/*
 * The title is both the window's title and the main text; the message goes below it.
 */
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
    OvQtAboveFloatingWindows::exec(&box);
}

/*
 * Every button takes the same role, so the box keeps them in the order given. The first is
 * the default (Return); the one that reads as the program's Cancel answers Escape and the
 * window's close. Without such a button only a press answers: the box comes back.
 */
int32_t ovPresentChoiceAlert(const char* title, const char* message, const char* first,
                             const char* second, const char* third) {
    if (!ovQtHasWidgetApplication()) return third ? 2 : 1;
    ovQtFollowInterfaceLanguage();
    QMessageBox box(QApplication::activeWindow());
    prepare(&box, QMessageBox::Warning, title, message);
    QPushButton* buttons[3] = {};
    QPushButton* cancel = nullptr;
    const char* texts[3] = {first, second, third};
    for (int i = 0; i < 3; i++) {
        if (!texts[i]) continue;
        QString text = QString::fromUtf8(texts[i]);
        buttons[i] = box.addButton(text, QMessageBox::ActionRole);
        if (!cancel && !cancelText.isEmpty() && text == cancelText) cancel = buttons[i];
    }
    box.setDefaultButton(buttons[0]);
    box.setEscapeButton(cancel);
    for (;;) {
        OvQtAboveFloatingWindows::exec(&box);
        QAbstractButton* clicked = box.clickedButton();
        if (!clicked && cancel) clicked = cancel;
        for (int i = 0; i < 3; i++)
            if (clicked && clicked == buttons[i]) return i;
    }
}

void ovSetAlertCancelText(const char* text) {
    cancelText = QString::fromUtf8(text ? text : "");
}
