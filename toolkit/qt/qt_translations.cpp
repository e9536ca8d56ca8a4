#include "toolkit/qt/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include "foundation/translator.h"

namespace {

// The translation goes with the application object; a later application starts afresh.
QPointer<QTranslator> loaded;
QPointer<QCoreApplication> loadedFor;
OvLanguageCode loadedLanguage = 0;

/*
 * The language the interface is shown in: the first of the translator's preferences.
 */
OvLanguageCode interfaceLanguage() {
    OvTranslator* translator = ovGetTranslator();
    if (!translator) return 0;
    OvListIterator it;
    ovInitListIterator(&it, &translator->preferredLanguages);
    if (!ovIterateListForward(&it)) return 0;
    return *static_cast<OvLanguageCode*>(ovGetListCurrent(&it));
}

QString lettersOf(OvLanguageCode code) {
    QString letters;
    for (int shift = 16; shift >= 0; shift -= 8)
        if (char c = static_cast<char>((code >> shift) & 0xFF)) letters += QLatin1Char(c);
    return letters;
}

} // namespace

/*
 * The translator keeps three-letter codes; Qt finds its files by locale, so the code becomes
 * the language's usual locale (zho gives zh_CN).
 */
void ovQtFollowInterfaceLanguage() {
    QCoreApplication* application = QCoreApplication::instance();
    OvLanguageCode language = interfaceLanguage();
    if (!application || language == 0) return;
    if (loadedFor == application && language == loadedLanguage) return;
    loadedFor = application;
    loadedLanguage = language;
    if (loaded) {
        QCoreApplication::removeTranslator(loaded);
        delete loaded;
    }
    QLocale::Language qtLanguage = QLocale::codeToLanguage(lettersOf(language));
    if (qtLanguage == QLocale::AnyLanguage) return;
    auto* translator = new QTranslator(application);
    if (translator->load(QLocale(qtLanguage), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
        loaded = translator;
    } else {
        delete translator;
    }
}
