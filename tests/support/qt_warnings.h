// What Qt warns about while a test runs, collected instead of printed, so that a test can
// ask for none: a warning on the terminal in normal use is a fault of ours.
#pragma once
#include <QString>
#include <QtGlobal>

#include <string>

namespace vexotest {

// Collects Qt's warnings and errors (not its debug and info notes) from its making to its
// end; one at a time.
class QtWarnings {
public:
    QtWarnings() {
        collected().clear();
        previous() = qInstallMessageHandler(&QtWarnings::collect);
    }
    ~QtWarnings() { qInstallMessageHandler(previous()); }
    QtWarnings(const QtWarnings&) = delete;
    QtWarnings& operator=(const QtWarnings&) = delete;

    // The messages so far, one a line; "" when there was none.
    std::string text() const { return collected(); }

private:
    static void collect(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        // The offscreen platform's note on every top-level window it cannot size by hints:
        // about the test's platform, not about the program.
        bool platformNote =
            text == QStringLiteral("This plugin does not support propagateSizeHints()");
        if (!platformNote &&
            (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg)) {
            collected() += text.toStdString() + "\n";
            return;
        }
        if (previous()) previous()(type, context, text);
    }
    static std::string& collected() {
        static std::string text;
        return text;
    }
    static QtMessageHandler& previous() {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
};

} // namespace vexotest
