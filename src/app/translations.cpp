#include "app/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "platform/app_dir.h"
#include "platform/locale_environment.h"
#include "text/translated_text.h"

std::string deliveredTranslation(const std::string& language) {
    return findDeliveredFile("translations/velocitrone_" + language + ".qm");
}

std::string installTranslations(QCoreApplication& app,
                                const std::function<std::string(const std::string&)>& find) {
    const std::string language =
        chooseUiLanguage(readLocaleVariables(), [&](const std::string& l) { return !find(l).empty(); });
    if (language.empty())
        return language;
    // Owned by the application: they live as long as its texts are shown.
    auto* own = new QTranslator(&app);
    // A file that cannot be read (vanished, damaged) leaves the program in English.
    if (!own->load(QString::fromStdString(find(language)))) {
        delete own;
        return "";
    }
    QCoreApplication::installTranslator(own);
    // The plain C++ code's texts through the same translators.
    installTextTranslator([](const char* context, const char* text, int n) {
        return QCoreApplication::translate(context, text, nullptr, n).toStdString();
    });
    // Qt's own texts (the standard buttons, the file dialog); missing ones leave them English.
    auto* qt = new QTranslator(&app);
    if (qt->load(QLocale(QString::fromStdString(language)), "qtbase", "_",
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    return language;
}

std::string installTerminalTranslations() {
    const std::string language = chooseUiLanguage(
        readLocaleVariables(), [](const std::string& l) { return !deliveredTranslation(l).empty(); });
    if (language.empty())
        return language;
    // Kept for the whole run: the terminal's texts are asked for until the program ends.
    static QTranslator translator;
    if (!translator.load(QString::fromStdString(deliveredTranslation(language))))
        return "";
    installTextTranslator([](const char* context, const char* text, int n) {
        return translator.translate(context, text, nullptr, n).toStdString();
    });
    return language;
}
