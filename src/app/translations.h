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

// For a terminal mode, its help and messages, without an application: the translations of the
// language the locale variables choose serve the plain C++ code's texts. Returns the language,
// empty for English.
std::string installTerminalTranslations();
