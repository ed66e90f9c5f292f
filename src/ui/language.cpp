// fof2db — GPL-3.0-or-later
#include "language.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QRegularExpression>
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

std::optional<Language> LanguageNamed(const QString& name)
{
    if (name == "ru")
        return Language::Russian;
    if (name == "en")
        return Language::English;
    return std::nullopt;
}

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
    const QString qtDir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (language == Language::Russian)
        return Install("qtbase_ru", qtDir); // the window's own texts are Russian already
    return Install("fof2db_en", ProgramTranslations());
}

// The text looked up as a pattern, if it has a translation.
static std::optional<QString> Translated(const QString& text)
{
    // Kept as they are: «quoted» names, paths, and numbers that stand alone (not
    // the digits of a code such as AB123).
    static const QRegularExpression kept(
        "«[^»]*»|[^\\s«»]*/[^\\s«»:,]*|(?<![\\w.])[-+]?\\d+(?:\\.\\d+)?(?:[eE][-+]?\\d+)?(?![\\w])",
        QRegularExpression::UseUnicodePropertiesOption);
    QString pattern;
    QStringList values;
    qsizetype from = 0;
    for (auto match = kept.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        pattern += text.mid(from, m.capturedStart() - from) + "%" + QString::number(values.size() + 1);
        values << m.captured();
        from = m.capturedEnd();
    }
    pattern += text.mid(from);
    const QByteArray key = pattern.toUtf8();
    QString translated = QCoreApplication::translate("core", key.constData());
    if (translated == pattern)
        return std::nullopt;
    for (const QString& value : values)
        translated = translated.arg(value);
    return translated;
}

static QString Translate(const QString& text)
{
    if (const auto whole = Translated(text))
        return *whole;
    const qsizetype colon = text.indexOf(": ");
    if (colon < 0)
        return text;
    return Translate(text.left(colon)) + ": " + Translate(text.mid(colon + 2));
}

QString CoreText(const std::string& text)
{
    const QString original = QString::fromStdString(text);
    return current == Language::Russian ? original : Translate(original);
}
