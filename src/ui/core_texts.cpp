// fof2db — GPL-3.0-or-later
// The texts of the core (src/store, src/analysis, src/archive) that reach the
// window, as patterns for translation: each number, «quoted» name and path of a
// text stands as %1, %2 … (CoreText in language.h). A text made of "head: reason"
// is looked up whole, then as its head and its reason.
#include <QtGlobal>

namespace {

[[maybe_unused]] const char* const kCoreTexts[] = {
    // Station selection and its lines in Memo1.
    QT_TRANSLATE_NOOP("core", "Долгота %1"),
    QT_TRANSLATE_NOOP("core", "Широта %1"),
    QT_TRANSLATE_NOOP("core", "Станция не выбрана"),
    QT_TRANSLATE_NOOP("core", "выберите станцию в списке"),
    QT_TRANSLATE_NOOP("core", "в каталоге нет станции с номером %1"),
    QT_TRANSLATE_NOOP("core", "Каталог %1"),
    QT_TRANSLATE_NOOP("core", "загружено станций %1 из %2"),
    QT_TRANSLATE_NOOP("core", "запись %1 неполная"),
    QT_TRANSLATE_NOOP("core", "Файл %1"),
    QT_TRANSLATE_NOOP("core", "пропущено записей с датой вне таблицы %1–%2: %3"),
    // Fits, bands and tables.
    QT_TRANSLATE_NOOP("core", "Слишком мало пар для регрессии: %1 (нужно больше %2)"),
    QT_TRANSLATE_NOOP("core", "Регрессия невозможна"),
    QT_TRANSLATE_NOOP("core", "коэффициенты вне диапазона чисел (значения или поток слишком велики)"),
    QT_TRANSLATE_NOOP("core", "Шаг по широте должен быть от %1 до %2 градусов, задан %3"),
    QT_TRANSLATE_NOOP("core", "%1 не является целым числом"),
    QT_TRANSLATE_NOOP("core", "Полоса широт не выбрана"),
    QT_TRANSLATE_NOOP("core", "при шаге %1 есть полосы с %2 по %3"),
    QT_TRANSLATE_NOOP("core", "Таблица %1"),
    QT_TRANSLATE_NOOP("core",
                      "нет регрессии в %1 клетках из %2 (записано nan): мало пар — %3, вырожденные данные — %4"),
    // Files.
    QT_TRANSLATE_NOOP("core", "Не удалось открыть файл %1"),
    QT_TRANSLATE_NOOP("core", "Не удалось прочитать файл %1"),
    QT_TRANSLATE_NOOP("core", "Не удалось записать файл %1"),
    QT_TRANSLATE_NOOP("core", "файл слишком велик: %1 байт, а в файле этого вида не может быть больше %2"),
    QT_TRANSLATE_NOOP("core", "это не обычный файл (канал, устройство или сокет)"),
    QT_TRANSLATE_NOOP("core", "файл защищён от записи"),
    QT_TRANSLATE_NOOP("core", "файл или папка не найдены"),
    QT_TRANSLATE_NOOP("core", "нет доступа"),
    QT_TRANSLATE_NOOP("core", "это папка, а не файл"),
    QT_TRANSLATE_NOOP("core", "часть пути не является папкой"),
    QT_TRANSLATE_NOOP("core", "нет места на диске"),
    QT_TRANSLATE_NOOP("core", "превышена дисковая квота"),
    QT_TRANSLATE_NOOP("core", "файловая система только для чтения"),
    QT_TRANSLATE_NOOP("core", "слишком длинное имя файла или пути"),
    QT_TRANSLATE_NOOP("core", "открыто слишком много файлов"),
    QT_TRANSLATE_NOOP("core", "недостаточно памяти"),
    QT_TRANSLATE_NOOP("core", "ошибка ввода-вывода устройства"),
    QT_TRANSLATE_NOOP("core", "файл слишком велик"),
    QT_TRANSLATE_NOOP("core", "файл уже существует"),
    QT_TRANSLATE_NOOP("core", "устройство или ресурс заняты"),
    QT_TRANSLATE_NOOP("core", "файл занят"),
    QT_TRANSLATE_NOOP("core", "системная ошибка номер %1"),
};

} // namespace
