// fof2db — GPL-3.0-or-later
#include "language.h"

#include "window_error.h"

#include "store/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QSettings>
#include <QTranslator>
#include <memory>
#include <vector>

namespace {

Language current = Language::Russian;
std::vector<std::unique_ptr<QTranslator>> installed;

// The program's own translations: installed beside the program, or in the build tree.
QString ProgramTranslations()
{
    const QString installedDir = QCoreApplication::applicationDirPath() + "/../share/fof2db/translations";
    return QDir(installedDir).exists("fof2db_en.qm") ? installedDir : QString(FOF2DB_BUILD_TRANSLATIONS);
}

bool Install(const QString& name, const QString& dir)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(name, dir))
        return false;
    QCoreApplication::installTranslator(translator.get());
    installed.push_back(std::move(translator));
    return true;
}

} // namespace

std::optional<Language> LanguageNamed(const QString& name) { return fof2::HelpLanguageNamed(name.toStdString()); }

Language StartLanguage(std::optional<Language> commandLine)
{
    if (commandLine)
        return *commandLine;
    return LanguageNamed(QSettings().value("language").toString()).value_or(Language::Russian);
}

void RememberLanguage(Language language)
{
    QSettings().setValue("language", language == Language::English ? "en" : "ru");
}

Language CurrentLanguage() { return current; }

bool ApplyLanguage(Language language)
{
    for (const auto& translator : installed)
        QCoreApplication::removeTranslator(translator.get());
    installed.clear();
    current = language;
    // The core's messages and summaries (import, flux) follow the window.
    fof2::SetMessageLanguage(language == Language::English ? fof2::HelpLanguage::English : fof2::HelpLanguage::Russian);
    const QString qtDir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (language == Language::Russian)
        return Install("qtbase_ru", qtDir); // the window's own texts are Russian already
    return Install("fof2db_en", ProgramTranslations());
}

QString CoreText(const fof2::Message& message)
{
    return QString::fromStdString(
        message.Text(current == Language::English ? fof2::HelpLanguage::English : fof2::HelpLanguage::Russian));
}

QString ErrorText(const std::exception& error)
{
    if (const auto* own = dynamic_cast<const WindowError*>(&error))
        return own->text;
    if (const auto* core = dynamic_cast<const fof2::Fof2Error*>(&error))
        return CoreText(core->message);
    return QString::fromStdString(error.what());
}
