#pragma once
#include <functional>
#include <string>

class QCoreApplication;

// The file of the program's translations into language ("de"), as delivered with the program
// (the build tree's data/translations/, or /usr/share/velocitrone/translations/); empty when
// none is.
std::string deliveredTranslation(const std::string& language);

// Chooses the language from the locale variables and installs the program's translations into
// it, with Qt's own for its standard dialogs and buttons. Returns the language, empty for
// English (nothing installed). find gives the file of a language's translations, empty when
// there is none.
std::string
installTranslations(QCoreApplication& app,
                    const std::function<std::string(const std::string&)>& find = deliveredTranslation);

// The program's translation of text (in context) for a plain C++ caller, through the installed
// translators; text itself when none has it.
std::string translatedText(const char* context, const char* text);
