// fof2db — GPL-3.0-or-later
// The table of messages: each Russian pattern of the core and the CLI with its
// English one, the same %1 … %9 in each. A pattern the table lacks is shown in
// Russian (the test of the table finds every pattern of the sources here).
#include "message.h"

#include <string_view>
#include <unordered_map>
#include <utility>

namespace fof2 {

namespace {

// Long patterns are written in pieces: no comma is missing between them.
// NOLINTBEGIN(bugprone-suspicious-missing-comma)
const std::pair<const char*, const char*> kMessages[] = {
    {"бутстреп не выполнен: пары охватывают меньше двух календарных лет",
     "bootstrap not run: the pairs span fewer than two calendar years"},
    {"бутстреп не выполнен: ни в одной выборке нет прямой", "bootstrap not run: no resample has a line"},
    {"интервал тренда по бутстрепу не вычислен: ни в одной выборке нет тренда",
     "the trend's bootstrap interval not computed: no resample has a trend"},
    {"%1: ожидается Ap от 0 до 400, задано %2", "%1: Ap from 0 to 400 expected, %2 given"},
    {"--min-ap %1 больше --max-ap %2: ни один день не подошёл бы",
     "--min-ap %1 is greater than --max-ap %2: no day would qualify"},
    {"--years: ожидается Y1:Y2 с Y1 ≤ Y2, задано %1:%2", "--years: Y1:Y2 with Y1 ≤ Y2 expected, %1:%2 given"},
    {"Регрессия невозможна: среди значений или потока в парах есть бесконечность, NaN или числа, "
     "сумма которых не помещается в число с плавающей точкой",
     "No regression is possible: the values or the flux of the pairs hold an infinity, a NaN or "
     "numbers whose sum does not fit a floating-point number"},
    {"Регрессия невозможна: знаменатель равен нулю, все %1 значений F10.7 в парах одинаковы "
     "(например, 0 там, где в файле потока нет этих дней)",
     "No regression is possible: the denominator is zero, all %1 values of F10.7 in the pairs "
     "are equal (0, for example, where the flux file lacks these days)"},
    {"Регрессия невозможна: коэффициенты вне диапазона чисел (значения или поток слишком велики)",
     "No regression is possible: coefficients out of the number range (values or flux too large)"},
    {"Слишком мало пар для регрессии: %1 (нужно больше 10)",
     "Too few pairs for a regression: %1 (more than 10 needed)"},
    {"парабола не построена: индекс принимает меньше трёх разных значений",
     "no parabola: the index takes fewer than three different values"},
    {"Шаг по широте должен быть от 1 до 180 градусов, задано «%1» (вне диапазона целых чисел)",
     "The latitude step must be from 1 to 180 degrees, “%1” is given (out of the integer range)"},
    {"«%1» не является целым числом", "“%1” is not a whole number"},
    {"Шаг по широте должен быть от 1 до 180 градусов, задан %1",
     "The latitude step must be from 1 to 180 degrees, %1 is given"},
    {"Полоса широт не выбрана: при шаге %1 есть полосы с 0 по %2",
     "No latitude band is chosen: with step %1 the bands are 0 to %2"},
    {"Станция %1 пропущена: %2", "Station %1 skipped: %2"},
    {"панельный тренд не вычислен: у станций с трендом меньше 6 лет с парами",
     "panel trend not computed: the stations with a trend have fewer than 6 years with pairs"},
    {"панельный тренд не вычислен: пар %1, а коэффициентов %2",
     "panel trend not computed: %1 pairs for %2 coefficients"},
    {"панельный тренд не вычислен: время не отделить от потока",
     "panel trend not computed: time cannot be told apart from the flux"},
    {"панельный тренд не вычислен: его стандартная ошибка равна нулю или не определена",
     "panel trend not computed: its standard error is zero or undefined"},
    {"Таблица %1: нет регрессии в %2 клетках из 288 (записано nan): мало пар — %3, вырожденные "
     "данные — %4",
     "Table %1: no regression in %2 cells of 288 (nan written): too few pairs — %3, degenerate "
     "data — %4"},
    {"Строк без модели пропущено: %1 (в записи потока нет их месяца и соседних ±6 месяцев)",
     "Rows without the model skipped: %1 (the flux record lacks their month and the ±6 months "
     "around it)"},
    {"лет с парами %1, меньше %2", "%1 years with pairs, fewer than %2"},
    {"тренд не вычислен: его стандартная ошибка равна нулю или не определена (остатки не "
     "меняются со временем, или время в парах почти одно)",
     "trend not computed: its standard error is zero or undefined (the residuals do not change "
     "with time, or the pairs' times are nearly one)"},
    {"тренд не вычислен: интервал дикого бутстрепа не ограничен (лет с парами слишком мало)",
     "trend not computed: the wild bootstrap interval is unbounded (too few years with pairs)"},
    {"тренд не вычислен: пары ни одной станции полосы не охватывают двух календарных лет",
     "trend not computed: no station of the band has pairs spanning two calendar years"},
    {"тренд не вычислен: пар %1, а коэффициентов тренда %2, степеней свободы не осталось",
     "trend not computed: %1 pairs for %2 coefficients of the trend, no degrees of freedom left"},
    {"тренд не вычислен: лагов Дрисколла–Краая %1, а лет с парами %2; лагов должно быть меньше, "
     "чем лет, иначе сумма оценок по годам, равная нулю, сводит ошибку к нулю",
     "trend not computed: %1 Driscoll–Kraay lags for %2 years with pairs; the lags must be fewer "
     "than the years, or the yearly scores, which sum to zero, bring the error to zero"},
    {"тренд не вычислен: пары охватывают меньше двух календарных лет",
     "trend not computed: the pairs span fewer than two calendar years"},
    {"тренд не вычислен: лет с парами %1, а нужно не меньше %2",
     "trend not computed: %1 years with pairs, at least %2 needed"},
    {"тренд не вычислен: поток в парах не меняется или меняется вместе со временем, тренд от "
     "него не отделить",
     "trend not computed: the flux of the pairs does not vary, or varies with time itself, so "
     "the trend cannot be told apart from it"},
    {"слишком мало пар для регрессии (нужно больше 10)", "too few pairs for a regression (more than 10 needed)"},
    {"%1: «%2» не из списка", "%1: “%2” is not one of the list"},
    {"Не удалось прочитать файл «%1»: %2", "Could not read the file “%1”: %2"},
    {"повреждённый архив gzip: %1", "damaged gzip archive: %1"},
    {"В списке «%1» нет строки с названиями столбцов: укажите столбец foF2 (--column N)",
     "The listing “%1” has no line naming its columns: give the foF2 column (--column N)"},
    {"В списке «%1» нет столбца foF2; столбцы: %2; укажите столбец foF2 (--column N)",
     "The listing “%1” has no foF2 column; its columns: %2; give the foF2 column (--column N)"},
    {"Файлы разных станций: %1 и %2 («%3»)", "Files of different stations: %1 and %2 (“%3”)"},
    {"Не удалось открыть файл блокировки «%1»: %2", "Could not open the lock file “%1”: %2"},
    {"Не удалось заблокировать «%1»: %2", "Could not lock “%1”: %2"},
    {"Не удалось создать папку «%1»: %2", "Could not create the folder “%1”: %2"},
    {"Станция не обновлена, исправьте %1: строка %2 %3", "The station is not updated; mend %1: line %2 %3"},
    {"называет год %1 вне %2…%3", "names the year %1 outside %2…%3"},
    {"повторяет год %1", "repeats the year %1"},
    {"лишняя: в списке лет не больше %1 строк", "is one too many: a year list holds at most %1 lines"},
    {"Название станции должно быть непустым и не длиннее 1000 знаков",
     "A station's name must be non-empty and at most 1000 characters long"},
    {"Координаты станции вне каталога: долгота %1 (от -360 до 360), широта %2 (от -90 до 90)",
     "The station's coordinates are outside the catalogue's: longitude %1 (from -360 to 360), "
     "latitude %2 (from -90 to 90)"},
    {"Станции %1 нет в каталоге: для новой станции нужны --name, --lon и --lat (или формат, "
     "который их даёт)",
     "Station %1 is not in the catalogue: a new station needs --name, --lon and --lat (or a "
     "format that gives them)"},
    {"В каталоге уже %1 станций, больше он не вмещает: станция %2 не добавлена",
     "The catalogue holds %1 stations already, and no more: station %2 not added"},
    {"В каталоге после записи %1 есть нечитаемые записи: новая станция не была бы прочитана; "
     "исправьте coord.txt",
     "The catalogue has unreadable records after record %1: a new station would not be read; "
     "mend coord.txt"},
    {"Код станции «%1» не годится для каталога: в нём не должно быть пробелов, и он не длиннее "
     "1000 знаков",
     "The station code “%1” does not suit the catalogue: it must have no blanks and be at most "
     "1000 characters long"},
    {"Год %1 вне %2…%3: станция %4 не записана", "The year %1 is outside %2…%3: station %4 not written"},
    {"У станции %1 было бы %2 лет, а список лет вмещает %3: ничего не записано",
     "Station %1 would have %2 years, and a year list holds %3: nothing written"},
    {"Файл %1: «%2» не число", "File %1: “%2” is not a number"},
    {"Файл %1: нет заголовка таблицы IG12 (дата обновления и месяцы начала и конца)",
     "File %1: no header of the IG12 table (the update date and the first and last months)"},
    {"Файл %1: месяцы таблицы %2-%3 … %4-%5 не годятся", "File %1: the table's months %2-%3 … %4-%5 do not fit"},
    {"Файл %1: значений %2, а месяцев %3 нужно по два (IG12 и R12) — %4",
     "File %1: %2 values, and %3 months need two each (IG12 and R12), %4"},
    {"Файл %1: месяц %2-%3: IG12 %4 или R12 %5 вне −50…400 и 0…1000",
     "File %1: month %2-%3: IG12 %4 or R12 %5 outside −50…400 and 0…1000"},
    {"В файлах значения больше чем за %1 лет: ничего не записано",
     "The files hold values of more than %1 years: nothing written"},
    {"Ни одного суточного значения не прочитано (пропущено: %1)", "No daily value read (skipped: %1)"},
    {"В папке «%1» уже есть база: она оставлена как есть",
     "The folder “%1” holds a database already: it is left as it is"},
    {"Папка «%1» не рабочая папка базы (в ней нет coord.txt): станция легла бы в «%2», вне её. "
     "Новую базу здесь делает «fof2db-cli init %1» (рабочая папка %1/home/fof2db, станции "
     "%1/base58)",
     "The folder “%1” is no database's working folder (it has no coord.txt): the station would "
     "go to “%2”, outside it. “fof2db-cli init %1” makes a new database here (working folder "
     "%1/home/fof2db, stations %1/base58)"},
    {"Строка Location файла называет станцию %1, а импорт идёт в станцию %2: ничего не записано "
     "(проверьте файл или задайте --force-station)",
     "The file's Location line names station %1, and the import goes into station %2: nothing "
     "written (check the file or give --force-station)"},
    {"Строка Location файла даёт место %1° %2° (станция %3), а станция %4 в каталоге стоит в %5° "
     "%6°: дальше %7°, ничего не записано (проверьте файл или задайте --force-station)",
     "The file's Location line gives the place %1° %2° (station %3), and the catalogue has "
     "station %4 at %5° %6°: farther than %7°, nothing written (check the file or give "
     "--force-station)"},
    {"Формат файла «%1» не распознан: укажите его (aswfc или csv, в командной строке --format)",
     "The format of the file “%1” is not recognised: give it (aswfc or csv, --format on the "
     "command line)"},
    {"Ни одного часового значения не импортировано (пропущено: %1)%2", "No hourly value imported (skipped: %1)%2"},
    {"Код станции не указан, а в файлах нет строки «# Location: … URSI-Code КОД …»: укажите код",
     "No station code is given, and the files have no line “# Location: … URSI-Code CODE …”: "
     "give the code"},
    {"%1: нет значения", "%1: no value"},
    {"--lang: ожидается ru или en, получено «%1»", "--lang: ru or en expected, got “%1”"},
    {"-C: пустое имя папки", "-C: empty folder name"},
    {"не указана команда", "no command given"},
    {"неизвестная команда «%1»", "unknown command “%1”"},
    {"%1 %2: значение параметра %1 даётся через «=»: %1=%2", "%1 %2: the value of %1 is given after “=”: %1=%2"},
    {"станция указана дважды: %1 и «%2»", "the station is given twice: %1 and “%2”"},
    {"лишний аргумент «%1»", "unexpected argument “%1”"},
    {"команда %1 не знает параметра %2", "the command %1 has no option %2"},
    {"параметр %1 указан дважды", "the option %1 is given twice"},
    {"станция указана дважды: «%1» и --index", "the station is given twice: “%1” and --index"},
    {"параметр %1 не принимает значения", "the option %1 takes no value"},
    {"команда %1 требует станцию (код или --index N)", "the command %1 needs a station (a code or --index N)"},
    {"В каталоге нет станции с номером %1 (станций %2)", "The catalogue has no station number %1 (it has %2 stations)"},
    {"В каталоге нет станции с кодом «%1»", "The catalogue has no station with the code “%1”"},
    {"Пар в дни вспышек (F10.7 > %1 × F10.7A) вне регрессии: %2",
     "Pairs on burst days (F10.7 > %1 × F10.7A) left out of the regression: %2"},
    {"Ни у одной станции нет тренда за этот месяц и час", "No station has a trend for this month and hour"},
    {"stdin, строка %1: %2", "stdin, line %1: %2"},
    {"Файлы таблицы не записаны: с параметрами исследования клетки выводятся в stdout",
     "No table files written: with the research options the cells go to stdout"},
    {"Ни в одной из 288 клеток таблицы нет регрессии: слишком мало пар (нужно больше 10)",
     "None of the table's 288 cells has a regression: too few pairs (more than 10 needed)"},
    {"Станция %1: %2", "Station %1: %2"},
    {"Таблицы не записаны для %1 станций из %2", "Tables not written for %1 of %2 stations"},
    {"команда %1 требует %2", "the command %1 needs %2"},
    {"%1 действует только %2", "%1 works only %2"},
    {"с --quantity dfof2 или rfof2", "with --quantity dfof2 or rfof2"},
    {"--ne и --quantity называют разные величины", "--ne and --quantity name different quantities"},
    {"с --trend", "with --trend"},
    {"с --bootstrap или --trend", "with --bootstrap or --trend"},
    {"model --batch читает точки из stdin и не принимает ни станции, ни точки",
     "model --batch reads the points from stdin and takes neither a station nor a point"},
    {"станция или --lat LAT --lon LON", "a station or --lat LAT --lon LON"},
    {"ровно одно из --hour H и --ut U", "exactly one of --hour H and --ut U"},
    {"model: --ig12 или --f107, не оба", "model: --ig12 or --f107, not both"},
    {"model: --ig12-source выбирает запись, а --ig12 и --f107 дают индекс сами",
     "model: --ig12-source chooses a record, and --ig12 and --f107 give the index themselves"},
    {"--day: в месяце %1 года %2 дней %3", "--day: month %1 of %2 has %3 days"},
    {"trends: --json или --csv FILE, не оба", "trends: --json or --csv FILE, not both"},
    {"table --all не принимает станцию", "table --all takes no station"},
    {"table --all не принимает параметров исследования (--years, --max-ap, --min-ap, "
     "--max-ap-prev, --median, --trend, --model, --drop-bursts, --json)",
     "table --all takes no research options (--years, --max-ap, --min-ap, --max-ap-prev, "
     "--median, --trend, --model, --drop-bursts, --json)"},
    {"ровно одно из --month M и --all-months", "exactly one of --month M and --all-months"},
    {"ровно одно из --hour H и --all-hours", "exactly one of --hour H and --all-hours"},
    {"import: станцию задаёт её код, а не --index", "import: the station is given by its code, not --index"},
    {"import: --name, --lon и --lat даются вместе", "import: --name, --lon and --lat go together"},
    {"init: ожидается одна папка DIR", "init: one folder DIR expected"},
    {"flux: ожидается «flux import FILE...» или «flux info»", "flux: “flux import FILE...” or “flux info” expected"},
    {"flux info: лишние аргументы", "flux info: too many arguments"},
    {"хотя бы один FILE", "at least one FILE"},
    {"%1 (искали в папке «%2»; папку базы задаёт -C DIR)",
     "%1 (looked for in the folder “%2”; -C DIR gives the database's folder)"},
    {"Не удалось перейти в папку «%1»: %2", "Could not go to the folder “%1”: %2"},
    {"%1: ожидается целое число от %2 до %3, получено «%4»", "%1: a whole number from %2 to %3 expected, got “%4”"},
    {"%1: ожидается число градусов от %2 до %3, получено «%4»",
     "%1: a number of degrees from %2 to %3 expected, got “%4”"},
    {"%1: ожидается число Ap от 0 до 400, получено «%2»", "%1: an Ap from 0 to 400 expected, got “%2”"},
    {"%1: пустое имя файла", "%1: empty file name"},
    {"%1: ожидается число больше %2 до %3, получено «%4»", "%1: a number above %2 up to %3 expected, got “%4”"},
    {"%1: ожидается число от %2 до %3, получено «%4»", "%1: a number from %2 to %3 expected, got “%4”"},
    {"--proxy: ожидается f107, f107a или p, получено «%1»", "--proxy: f107, f107a or p expected, got “%1”"},
    {"--format: ожидается aswfc или csv, получено «%1»", "--format: aswfc or csv expected, got “%1”"},
    {"--years: ожидается Y1:Y2, два года через двоеточие (например 1965:1996), получено «%1»",
     "--years: Y1:Y2 expected, two years with a colon between (1965:1996, for example), got “%1”"},
    {"--model: ожидается linear или quadratic, получено «%1»", "--model: linear or quadratic expected, got “%1”"},
    {"--trend: ожидается --trend, --trend=two-step или --trend=joint, получено «%1»",
     "--trend: --trend, --trend=two-step or --trend=joint expected, got “%1”"},
    {"--quantity: ожидается fof2, ne, dfof2 или rfof2, получено «%1»",
     "--quantity: fof2, ne, dfof2 or rfof2 expected, got “%1”"},
    {"--ig12-source: ожидается f107 или record, получено «%1»", "--ig12-source: f107 or record expected, got “%1”"},
    {"--maps: ожидается ursi или ccir, получено «%1»", "--maps: ursi or ccir expected, got “%1”"},
    {"Карта foF2 «%1», строка %2: «%3» не число", "The foF2 map “%1”, line %2: “%3” is not a number"},
    {"Карта foF2 «%1» обрывается: чисел %2 из %3", "The foF2 map “%1” is cut short: %2 numbers of %3"},
    {"Файл поля IGRF «%1» не в формате .shc: %2", "The IGRF field file “%1” is not in the .shc format: %2"},
    {"%1: ожидается число %2 %3 до %4, задано %5", "%1: a number %2 %3 to %4 expected, %5 given"},
    {"day: в месяце %1 года %2 дней %3, задан %4", "day: month %1 of %2 has %3 days, %4 given"},
    {"окно 13 месяцев выходит за запись потока: взяты месяцев %1",
     "the 13-month window runs past the flux record: %1 months taken"},
    {"модель: точка, время или индекс не заданы числом (широта %1, долгота %2, UT %3, IG12 %4, "
     "месяц %5)",
     "model: the point, time or index is not a number (latitude %1, longitude %2, UT %3, IG12 "
     "%4, month %5)"},
    {"В записи потока из окна %1-%2 ± 6 месяцев есть месяцев %3, а нужно хотя бы %4: задайте "
     "--f107 или --ig12",
     "The flux record has %3 months of the window %1-%2 ± 6 months, and at least %4 are needed: "
     "give --f107 or --ig12"},
    {"В базе нет записи IG12 (ig12.bin): её даёт flux import ig_rz.dat",
     "The database has no IG12 record (ig12.bin): flux import ig_rz.dat gives it"},
    {"В записи IG12 (ig12.bin) нет месяца %1-%2", "The IG12 record (ig12.bin) lacks the month %1-%2"},
    {"запись %1 неполная", "record %1 is incomplete"},
    {"запись %1: код или название длиннее %2 символов", "record %1: the code or the name is longer than %2 characters"},
    {"запись %1: долгота «%2» не число от -360 до 360",
     "record %1: the longitude “%2” is not a number from -360 to 360"},
    {"запись %1: широта «%2» не число от -90 до 90", "record %1: the latitude “%2” is not a number from -90 to 90"},
    {"Каталог %1: загружено станций %2 из %3; %4", "Catalogue %1: %2 of %3 stations loaded; %4"},
    {"Каталог %1: загружено станций %2 из %3", "Catalogue %1: %2 of %3 stations loaded"},
    {"Код «%1» без учёта регистра подходит к нескольким станциям (%2, %3…): укажите код точно",
     "The code “%1” matches several stations in any case (%2, %3…): give the code exactly"},
    {"файл слишком велик: %1 байт, а в файле этого вида не может быть больше %2",
     "file too large: %1 bytes, and a file of this kind cannot hold more than %2"},
    {"системная ошибка номер %1", "system error number %1"},
    {"Файл %1: пропущено записей с датой вне таблицы 1958–2037: %2",
     "File %1: records dated outside the table 1958–2037 skipped: %2"},
    {"Отбор дней по Ap требует суточных Ap (ap.bin; их даёт flux import): %1",
     "Choosing days by Ap needs the daily Ap (ap.bin; flux import gives it): %1"},
    {"Станция не выбрана: выберите станцию в списке", "No station is chosen: choose a station in the list"},
    {"Станция не выбрана: в каталоге нет станции с номером %1",
     "No station is chosen: the catalogue has no station number %1"},
    {"Код станции «%1» не годится как имя папки", "The station code “%1” does not suit a folder's name"},
    {"«%1» — файл базы данных: выходной файл его не заменит, выберите другое имя",
     "“%1” is a file of the database: an output will not replace it; choose another name"},
    {"Файл %1 короче списка лет: прочитано суток %2 из %3, остальные считаются пропущенными",
     "The file %1 is shorter than its year list: %2 of %3 days read, the rest taken as missing"},
    {"В списке лет %1 год %2 вне диапазона %3…%4: список окончен на нём",
     "In the year list %1 the year %2 is outside %3…%4: the list ends there"},
    {"В списке лет %1 больше %2 лет: взяты первые %2", "The year list %1 has more than %2 years: the first %2 taken"},
    {"Данные станции %1 не загружены; выберите станцию в списке",
     "The data of station %1 are not loaded; choose a station in the list"},
    {"Долгота %1", "Longitude %1"},
    {"Широта %1", "Latitude %1"},
    {"Не удалось открыть файл «%1»: %2", "Could not open the file “%1”: %2"},
    {"Не удалось записать файл «%1»: %2", "Could not write the file “%1”: %2"},
    {"это не обычный файл (канал, устройство или сокет)", "not a regular file (a pipe, a device or a socket)"},
    {"файл защищён от записи", "the file is write-protected"},
    {"не удалось сохранить изображение", "the image could not be saved"},
    {"файл или папка не найдены", "no such file or folder"},
    {"нет доступа", "permission denied"},
    {"это папка, а не файл", "a folder, not a file"},
    {"часть пути не является папкой", "a part of the path is not a folder"},
    {"нет места на диске", "no space left on the disk"},
    {"превышена дисковая квота", "disk quota exceeded"},
    {"файловая система только для чтения", "read-only file system"},
    {"слишком длинное имя файла или пути", "file or path name too long"},
    {"слишком много символических ссылок в пути", "too many symbolic links in the path"},
    {"открыто слишком много файлов", "too many open files"},
    {"недостаточно памяти", "out of memory"},
    {"ошибка ввода-вывода устройства", "device input/output error"},
    {"файл слишком велик", "file too large"},
    {"файл уже существует", "the file exists"},
    {"папка не пуста", "the folder is not empty"},
    {"устройство или ресурс заняты", "device or resource busy"},
    {"файл занят", "file busy"},
    {"файл и папка на разных файловых системах", "the file and the folder are on different file systems"},
    {"недопустимый аргумент", "invalid argument"},
    {"ресурс временно недоступен", "resource temporarily unavailable"},
    {"операция прервана сигналом", "operation interrupted by a signal"},
    {"нет такого устройства или адреса", "no such device or address"},
    {"нет такого устройства", "no such device"},
    {"значение слишком велико", "value too large"},
    {"файл не допускает перемещения по нему", "the file cannot seek"},
    {"слишком много ссылок", "too many links"},
    {"неверный дескриптор файла", "bad file descriptor"},
    {"неверный адрес", "bad address"},
    {"устаревший дескриптор сетевого файла", "stale network file handle"},
    {"время ожидания истекло", "timed out"},
    {"в соединении отказано", "connection refused"},
    {"сеть недоступна", "network unreachable"},
    {"операция не поддерживается", "operation not supported"},
    {"нет свободных блокировок", "no locks available"},
    {"взаимная блокировка", "deadlock"},
    {"функция не реализована", "function not implemented"},
    {"результат вне допустимого диапазона", "result out of range"},
    {"неподходящая операция для устройства", "inappropriate operation for the device"},
    {"канал закрыт", "broken pipe"},
};
// NOLINTEND(bugprone-suspicious-missing-comma)

} // namespace

const char* EnglishPattern(std::string_view russian)
{
    static const std::unordered_map<std::string_view, const char*> kByPattern = [] {
        std::unordered_map<std::string_view, const char*> table;
        for (const auto& [ru, en] : kMessages)
            table.emplace(ru, en);
        return table;
    }();
    const auto found = kByPattern.find(russian);
    return found == kByPattern.end() ? nullptr : found->second;
}

} // namespace fof2
