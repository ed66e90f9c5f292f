// fof2db — GPL-3.0-or-later
// The window's language: Russian, whatever the system locale, or English when
// asked for (--lang en, or the popup menu's choice, which is remembered). Qt's own
// dialogs and buttons follow it through Qt's translations.
#pragma once
#include "store/help_text.h"
#include "store/message.h"

#include <QString>
#include <exception>
#include <optional>

using Language = fof2::HelpLanguage; // the window's languages are the help's

// The language of the command line if given ("ru" or "en"; another is nullopt),
// else the one remembered, else Russian.
std::optional<Language> LanguageNamed(const QString& name);
Language StartLanguage(std::optional<Language> commandLine);
void RememberLanguage(Language language);
Language CurrentLanguage();

// Installs the translators of the language in the application, replacing the
// ones before; false when a translation file is missing (the texts stay Russian).
bool ApplyLanguage(Language language);

// Exit code of the window's event loop that asks main for a new window, in the
// language just chosen.
inline constexpr int kRestartInNewLanguage = 0x4c414e47;

// A message of the core in the window's language: each pattern looked up (a
// pattern with no translation stays Russian), the arguments filled in as they are.
QString CoreText(const fof2::Message& message);

// The text of any error in the window's language.
QString ErrorText(const std::exception& error);
