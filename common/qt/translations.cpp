#include "translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace orbelin {

namespace {

// Qt's texts on the buttons our windows show, under the contexts Qt looks
// them up in, so that lupdate keeps them in our files: Qt's own translation
// answers first where the system has one.
[[maybe_unused]] const char* const kQtButtonTexts[] = {
    QT_TRANSLATE_NOOP("QPlatformTheme", "OK"),    QT_TRANSLATE_NOOP("QPlatformTheme", "Cancel"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "Close"), QT_TRANSLATE_NOOP("QPlatformTheme", "Yes"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "No"),    QT_TRANSLATE_NOOP("QGnomeTheme", "&OK"),
    QT_TRANSLATE_NOOP("QGnomeTheme", "&Cancel"),  QT_TRANSLATE_NOOP("QGnomeTheme", "&Close"),
};

struct Chosen {
    QString Name;
    QPointer<QTranslator> Ours;
    QPointer<QTranslator> Qts;
};

Chosen& Current() {
    static Chosen chosen;
    return chosen;
}

// A translator owned by the application, installed when its file loads.
QPointer<QTranslator> Install(const QLocale& locale, const QString& name, const QString& folder) {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(locale, name, "_", folder) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

}  // namespace

QLocale HostLanguageLocale(const QString& languageName) {
    for (int value = QLocale::C + 1; value <= QLocale::LastLanguage; ++value) {
        const auto language = static_cast<QLocale::Language>(value);
        if (QLocale::languageToString(language) == languageName) return QLocale(language);
    }
    return QLocale::c();
}

void UseHostLanguage(const QString& languageName) {
    Chosen& current = Current();
    if (current.Name == languageName) return;
    // A deleted translator leaves the application's list by itself.
    delete current.Ours.data();
    delete current.Qts.data();
    current = {languageName, nullptr, nullptr};
    const QLocale locale = HostLanguageLocale(languageName);
    if (locale.language() == QLocale::C) return;
    // Installed last, Qt's own is asked first.
    current.Ours = Install(locale, "orbelin", ":/translations");
    current.Qts = Install(locale, "qtbase", QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

}  // namespace orbelin
