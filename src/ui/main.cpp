// fof2db — GPL-3.0-or-later
// fof2db [WORKDIR]                    the window, working in WORKDIR
// fof2db --screenshot FILE [WORKDIR]  runs start-up, saves the window as a PNG, exits
// fof2db --first-paint [WORKDIR]      runs start-up, exits once the window is drawn
// fof2db --help | --version
#include "Unit1.h"
#include "background_start.h"
#include "language.h"
#include "main_frame.h"
#include "figure.h"
#include "png_file.h"
#include "scenes.h"

#include "analysis/proxies.h"
#include "analysis/quantities.h"
#include "store/error.h"
#include "store/catalogue.h"
#include "store/file_io.h"
#include "store/help_text.h"
#include "store/store.h"
#include "store/text_scan.h"

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <map>
#include <filesystem>
#include <optional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace {
const fof2::HelpText kUsage = {
    "Использование: fof2db [--lang ru|en] [--screenshot FILE [--scene month|band|analysis|map] | --first-paint]\n"
    "                      [WORKDIR]\n"
    "       fof2db --figure FILE --scene SCENE [--size WxHmm|WxHpx|single|one-and-half|double[:Hmm]] [--dpi N]\n"
    "              [--font-size P] [--no-caption] [--stats] [ВЫБОР] [ПАРАМЕТРЫ АНАЛИЗА] [WORKDIR]\n"
    "Окно базы данных fof2: часовые значения foF2 станций и поток F10.7.\n"
    "WORKDIR — рабочая папка с coord.txt и f107.bin (по умолчанию текущая, а если в ней нет базы —\n"
    "открытая в прошлый раз); данные станций лежат в WORKDIR/../../base58/<код>/.\n"
    "  --lang ru|en       язык окна, рисунка и этой справки на этот запуск (по умолчанию русский или выбранный\n"
    "                     в меню; справка — на английском при LANG=en*)\n"
    "  --screenshot FILE  выполнить запуск, сохранить окно в PNG и выйти (код 1, если запуск прошёл с ошибками)\n"
    "  --scene NAME       перед снимком: просмотр марта в 12 ч (month), регрессия по полосе широт (band),\n"
    "                     окно анализа (analysis) или карта станций (map); снимок — того окна, что открыто\n"
    "  --figure FILE      рисунок сцены (PNG, PDF, SVG, JPEG или TIFF по расширению) без окна на экране, и выйти.\n"
    "                     Сцены и их выбор:\n"
    "                       month         регрессия станции за месяц и час: --station, --month, --hour\n"
    "                       timeseries    значения станции по годам, точками в их даты: --station, --month, --hour\n"
    "                       band          регрессия по полосе широт: --month, --hour, --step, --band\n"
    "                       analysis      окно анализа; residuals — его остатки с трендом: --station, --month,\n"
    "                                     --hour и параметры анализа\n"
    "                       map           карта станций: --station, --background earth|none (снимок Земли\n"
    "                                     или белый фон с сеткой)\n"
    "                       trendmap      тренды станций за месяц и час: --month, --hour, --background\n"
    "                       table         карта таблицы регрессии: --station\n"
    "                       distribution  число станций по полосам широт: --step\n"
    "                       model         модель за сутки рядом с медианами: --station, --month, --maps ursi|ccir\n"
    "                       atlas         атлас трендов всех станций, месяцев и часов: --quantity, --proxy, --char\n"
    "                       epoch         наложенные эпохи бурь по Ap ≥ 50: --station\n"
    "                     --quantity fof2|ne|dfof2|rfof2 и --proxy f107|f107a|p — величина и индекс (month, band,\n"
    "                     analysis, residuals, table, trendmap); --char NAME — характеристика (и timeseries):\n"
    "                     foF2, foF1, foE, M3000F2, MUFD, hmF2, hmF2-m3000, hF, hF2, foEs, fmin.\n"
    "                     Параметры анализа (analysis, residuals):\n"
    "                     --years Y1:Y2, --max-ap A, --min-ap A, --max-ap-prev A, --phase rising|falling,\n"
    "                     --median, --model linear|quadratic|hysteresis, --trend[=joint|two-step|sen].\n"
    "                     Параметр, которого сцена не рисует, — ошибка; рисунок регрессии без регрессии — ошибка.\n"
    "                     По умолчанию RO556, март, 12 ч.\n"
    "                     --size 160x100mm или 1200x800px (по умолчанию размер графика), или колонка журнала:\n"
    "                     single (84 мм), one-and-half (129 мм), double (174 мм), высота — по пропорциям\n"
    "                     графика или после двоеточия (single:60mm); --dpi N (96); --font-size P — все надписи\n"
    "                     в P пунктов (4–24); --no-caption без строки подписи; --stats — строки отчёта окна\n"
    "                     под графиком (month, band)\n"
    "  --first-paint      выполнить запуск и выйти, как только окно нарисовано (замер времени запуска;\n"
    "                     код 1, если запуск прошёл с ошибками)\n"
    "  --help             эта справка\n"
    "  --version          версия\n",
    "Usage: fof2db [--lang ru|en] [--screenshot FILE [--scene month|band|analysis|map] | --first-paint]\n"
    "              [WORKDIR]\n"
    "       fof2db --figure FILE --scene SCENE [--size WxHmm|WxHpx|single|one-and-half|double[:Hmm]] [--dpi N]\n"
    "              [--font-size P] [--no-caption] [--stats] [CHOICE] [ANALYSIS OPTIONS] [WORKDIR]\n"
    "The window of the fof2 database: hourly foF2 of the stations and the flux F10.7.\n"
    "WORKDIR is the working folder with coord.txt and f107.bin (default: the current one, or, when it holds no\n"
    "database, the one opened last); the stations' data lie in WORKDIR/../../base58/<code>/.\n"
    "  --lang ru|en       the language of the window, the figure and this help for this start (default: Russian\n"
    "                     or the menu's choice; the help is English for LANG=en*)\n"
    "  --screenshot FILE  run the start-up, save the window as a PNG and exit (status 1 when the start-up met errors)\n"
    "  --scene NAME       before the picture: view March at 12 h (month), fit the latitude band (band),\n"
    "                     open the analysis window (analysis) or the station map (map); the picture is of the open\n"
    "                     window\n"
    "  --figure FILE      the scene's figure (PNG, PDF, SVG, JPEG or TIFF by the suffix) without a window on the\n"
    "                     screen, then exit. The scenes and their choice:\n"
    "                       month         a station's fit for the month and hour: --station, --month, --hour\n"
    "                       timeseries    the station's values over the years, as points at their dates:\n"
    "                                     --station, --month, --hour\n"
    "                       band          the fit of a latitude band: --month, --hour, --step, --band\n"
    "                       analysis      the analysis window; residuals its residuals with the trend: --station,\n"
    "                                     --month, --hour and the analysis options\n"
    "                       map           the station map: --station, --background earth|none (the Earth's\n"
    "                                     image, or a white ground with the grid)\n"
    "                       trendmap      the stations' trends for the month and hour: --month, --hour,\n"
    "                                     --background\n"
    "                       table         the map of the regression table: --station\n"
    "                       distribution  the stations per latitude band: --step\n"
    "                       model         the model's day beside the medians: --station, --month, --maps ursi|ccir\n"
    "                       atlas         the trend atlas of every station, month and hour: --quantity, --proxy,\n"
    "                                     --char\n"
    "                       epoch         the superposed epochs of the storms of Ap ≥ 50: --station\n"
    "                     --quantity fof2|ne|dfof2|rfof2 and --proxy f107|f107a|p: the quantity and index (month,\n"
    "                     band, analysis, residuals, table, trendmap); --char NAME the characteristic (and\n"
    "                     timeseries): foF2, foF1, foE, M3000F2, MUFD, hmF2, hmF2-m3000, hF, hF2, foEs, fmin.\n"
    "                     The analysis options (analysis, residuals):\n"
    "                     --years Y1:Y2, --max-ap A, --min-ap A, --max-ap-prev A, --phase rising|falling,\n"
    "                     --median, --model linear|quadratic|hysteresis, --trend[=joint|two-step|sen].\n"
    "                     An option the scene does not draw is an error, and so is a fit's figure without a fit.\n"
    "                     Default: RO556, March, 12 h.\n"
    "                     --size 160x100mm or 1200x800px (default: the chart's size), or a journal's column:\n"
    "                     single (84 mm), one-and-half (129 mm), double (174 mm), the height from the chart's\n"
    "                     proportions or after a colon (single:60mm); --dpi N (96); --font-size P: every text at\n"
    "                     P points (4–24); --no-caption without the caption line; --stats: the window's report\n"
    "                     lines below the plot (month, band)\n"
    "  --first-paint      run the start-up and exit as soon as the window is drawn (to time the start;\n"
    "                     status 1 when the start-up met errors)\n"
    "  --help             this help\n"
    "  --version          the version\n"};

// The window as painted. The offscreen platform hands over the image it
// painted into; on a real screen something may lie over the window, so there it
// is painted again on its own.
QImage PictureOf(QWidget& window)
{
    if (QGuiApplication::platformName() == "offscreen")
        if (QScreen* screen = window.screen())
            return screen->grabWindow(window.winId()).toImage();
    return window.grab().toImage();
}

// The end of a run without a user once its work is done and its file, if any,
// is on disk: the system frees the window and Qt at once, rather than the
// program taking them apart piece by piece.
[[noreturn]] void EndAtOnce(int status)
{
    std::fflush(nullptr);
    std::_Exit(status);
}

// The errors of a start-up that no one watches: to stderr, and failed is set.
TForm1::ErrorSink ToStderr(bool& failed)
{
    return [&failed](QWidget*, const QString& message) {
        failed = true;
        std::fprintf(stderr, "%s\n", message.toUtf8().constData());
    };
}

// Ends the event loop once the window it watches is first painted. The quit is
// queued from the window's own paint event, so it comes after its children's.
class QuitAfterPaint : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return false;
    }
};

// A message of the program itself in the language of its messages.
const char* Say(const char* ru, const char* en) { return fof2::HelpText{ru, en}.In(fof2::MessageLanguage()); }

// Start-up until the window is first drawn, then the end: the wait of a user
// who opens the program.
int FirstPaint(TForm1::OpeningRead opening)
{
    bool failed = false;
    TForm1 form(ToStderr(failed), nullptr, std::move(opening));
    QuitAfterPaint quit;
    form.installEventFilter(&quit);
    form.show();
    QApplication::exec();
    EndAtOnce(failed ? 1 : 0);
}

// Start-up, then the scene asked for, then its window as a PNG; errors go to
// stderr and make the status 1.
int Screenshot(const QString& file, const std::string& scene, TForm1::OpeningRead opening)
{
    bool failed = false;
    TForm1 form(ToStderr(failed), nullptr, std::move(opening));
    form.show();
    if (!scene.empty()) {
        form.ListBox2->SetItemIndex(2);
        form.ListBox3->SetItemIndex(12);
    }
    QWidget* shown = PlayScene(form, scene).window;
    if (!shown)
        return 1;
    form.RedrawCharts();           // the charts drawn before the window is,
    QApplication::processEvents(); // so that its first paint is the picture
    const std::string png = PngOf(PictureOf(*shown));
    if (png.empty()) {
        std::fprintf(stderr, "fof2db: %s\n",
                     Say("не удалось закодировать снимок окна в PNG", "could not encode the window's picture as PNG"));
        return 1;
    }
    fof2::WriteFileAtomically(file.toStdString(), png);
    EndAtOnce(failed ? 1 : 0);
}
// The place of an option's word in the core's table of quantities or indices (the
// order of RadioGroup1's and ComboBox2's items), or none.
template <class Table> std::optional<int> OptionIndex(const Table& table, const std::string& word)
{
    for (size_t i = 0; i < std::size(table); ++i)
        if (word == table[i].option)
            return static_cast<int>(i);
    return std::nullopt;
}

// The place of an option's word among a box's choices, in the order of its items; −1 for none.
int ChoiceOf(const std::string& word, std::initializer_list<const char*> choices)
{
    int at = 0;
    for (const char* choice : choices) {
        if (word == choice)
            return at;
        ++at;
    }
    return -1;
}

struct FigureRequest {
    QString file;
    std::string scene;
    QString size;
    int dpi = 96;
    bool caption = true, stats = false, background = true;
    double fontPoints = 0; // 0: the figure's own 8 pt
    std::string station = "RO556";
    int month = 3, hour = 12;
    std::optional<int> step, band;      // of the band and distribution scenes; else the window's own
    std::optional<int> quantity, proxy; // RadioGroup1's and ComboBox2's items
    std::optional<std::string> series;  // ComboBox3's item, by the characteristic's name
    // The analysis window's options (analysis, residuals).
    std::optional<std::pair<int, int>> years;
    std::optional<int> maxAp, minAp, maxApPrev;
    bool median = false, trend = false;
    int model = 0, trendMethod = 0, phase = 0; // ModelChoice's, TrendChoice's and PhaseChoice's items
    std::optional<int> maps;                   // of the model scene: MapsChoice's item
    std::set<std::string> selection;           // the selection's options given: --station, --month, …
};

// The analysis window's options of a figure request, as a user would set them.
void SetAnalysisOptions(TAnalysisWindow& a, const FigureRequest& r)
{
    if (r.years) {
        a.FirstYear->setValue(r.years->first);
        a.LastYear->setValue(r.years->second);
        a.YearsGiven->setChecked(true);
    }
    for (const auto& [limit, box, given] : {std::tuple{r.maxAp, a.MaxAp, a.MaxApGiven},
                                            {r.minAp, a.MinAp, a.MinApGiven},
                                            {r.maxApPrev, a.MaxApPrev, a.MaxApPrevGiven}})
        if (limit) {
            box->setValue(*limit);
            given->setChecked(true);
        }
    a.Median->setChecked(r.median);
    a.ModelChoice->setCurrentIndex(r.model);
    a.TrendChoice->setCurrentIndex(r.trendMethod);
    a.PhaseChoice->setCurrentIndex(r.phase);
    a.Trend->setChecked(r.trend);
}

// The selection's options each scene draws with; another one given is a usage error.
const std::set<std::string>& OptionsOfScene(const std::string& scene)
{
    static const std::set<std::string> kAnalysisOptions = {
        "--station", "--month",       "--hour",   "--quantity", "--proxy", "--years", "--max-ap",
        "--min-ap",  "--max-ap-prev", "--median", "--model",    "--trend", "--char",  "--phase"};
    static const std::map<std::string, std::set<std::string>> kOptions = {
        {"month", {"--station", "--month", "--hour", "--quantity", "--proxy", "--stats", "--char"}},
        {"timeseries", {"--station", "--month", "--hour", "--char"}},
        {"band", {"--month", "--hour", "--step", "--band", "--quantity", "--proxy", "--stats", "--char"}},
        {"analysis", kAnalysisOptions},
        {"residuals", kAnalysisOptions},
        {"map", {"--station", "--background"}},
        {"trendmap", {"--month", "--hour", "--quantity", "--proxy", "--background", "--char"}},
        {"table", {"--station", "--quantity", "--proxy", "--char"}},
        {"distribution", {"--step"}},
        {"model", {"--station", "--month", "--maps"}},
        {"atlas", {"--quantity", "--proxy", "--char"}},
        {"epoch", {"--station"}},
    };
    return kOptions.at(scene);
}

// Start-up, the selection and the scene, then that chart through the figure
// writer; errors go to stderr and make the status 1.
int Figure(const FigureRequest& r, TForm1::OpeningRead opening)
{
    bool failed = false;
    TForm1 form(ToStderr(failed), nullptr, std::move(opening));
    form.show();
    std::optional<FigureSize> size = r.size.isEmpty() ? FigureSize{.dpi = r.dpi} : ParseFigureSize(r.size, r.dpi);
    if (!size) {
        std::fprintf(stderr,
                     Say("fof2db: --size: ожидается WxHmm, WxHpx, single, one-and-half или double, получено «%s»\n",
                         "fof2db: --size: WxHmm, WxHpx, single, one-and-half or double expected, got “%s”\n"),
                     r.size.toUtf8().constData());
        return 2;
    }
    size->look = {.caption = r.caption, .stats = r.stats, .points = r.fontPoints, .background = r.background};
    if (failed) // the start-up told why
        return 1;
    if (r.series) // before the station is read: it is read with the characteristic
        form.ComboBox3->setCurrentIndex(form.ComboBox3->findText(QString::fromStdString(*r.series)));
    if (r.scene != "distribution" && r.scene != "band" && r.scene != "trendmap" && r.scene != "atlas") {
        const std::optional<int> station = fof2::FindStationCode(form.StationStore(), r.station);
        if (!station) {
            std::fprintf(stderr,
                         Say("fof2db: в каталоге нет станции с кодом «%s»\n",
                             "fof2db: the catalogue has no station with the code “%s”\n"),
                         r.station.c_str());
            return 1;
        }
        form.SelectStationAsClicked(*station);
    }
    form.ListBox2->SetItemIndex(r.month - 1);
    form.ListBox3->SetItemIndex(r.hour);
    if (r.quantity)
        form.RadioGroup1->SetItemIndex(*r.quantity);
    if (r.proxy)
        form.ComboBox2->setCurrentIndex(*r.proxy);
    if ((r.step || r.band) && !form.SelectBand(r.step.value_or(form.ComboBox1->currentText().toInt()),
                                               r.band.value_or(form.ListBox4->ItemIndex()))) {
        std::fprintf(stderr,
                     Say("fof2db: --band: при шаге %d° есть полосы с 0 по %d\n",
                         "fof2db: --band: with the step %d° the bands are 0 to %d\n"),
                     form.ComboBox1->currentText().toInt(), form.ListBox4->count() - 1);
        return 1;
    }
    QCustomPlot* plot = PlayScene(form, r.scene).plot;
    if (!plot || failed)
        return 1;
    if (TAnalysisWindow* analysis = form.AnalysisWindow();
        analysis && (r.scene == "analysis" || r.scene == "residuals"))
        SetAnalysisOptions(*analysis, r);
    if (TModelWindow* model = form.ModelWindow(); model && r.maps && r.scene == "model")
        model->MapsChoice->setCurrentIndex(*r.maps);
    if (failed) // the window refused the options, and told why: what it shows is not what was asked
        return 1;
    if ((r.scene == "month" || r.scene == "band") && !form.Chart2ShowsFit()) {
        std::fprintf(stderr,
                     Say("fof2db: сцена %s не нарисована: регрессия не построена (%s)\n",
                         "fof2db: the scene %s is not drawn: no fit was made (%s)\n"),
                     r.scene.c_str(), form.Memo1->toPlainText().section('\n', -1).toUtf8().constData());
        return 1;
    }
    if (r.scene == "timeseries" && form.Chart1->Series(0).Count() == 0) {
        std::fprintf(stderr, "fof2db: %s\n",
                     Say("сцена timeseries не нарисована: у станции нет значений за этот месяц и час",
                         "the timeseries scene is not drawn: the station has no values for this month and hour"));
        return 1;
    }
    form.RedrawCharts();
    try {
        SaveFigure(plot, r.file, *size);
    } catch (const fof2::Fof2Error& e) {
        std::fprintf(stderr, "fof2db: %s\n", e.what());
        return 1;
    }
    EndAtOnce(0);
}
} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> words(argv + 1, argv + argc);
    // The help's language for the messages until the window's is applied.
    fof2::SetMessageLanguage(fof2::HelpLanguageOf(fof2::HelpLanguageAsked(words)));
    const char* const usage = kUsage.In(fof2::MessageLanguage());
    if (std::find(words.begin(), words.end(), "--help") != words.end() ||
        words == std::vector<std::string>{"--version"}) {
        std::fputs(words.front() == "--version" ? "fof2db " FOF2DB_VERSION "\n" : usage, stdout);
        return 0;
    }
    try {
        QString screenshot;
        std::string workdir;
        std::optional<Language> language;
        std::string scene;
        bool firstPaint = false;
        FigureRequest figure;
        const auto number = [&](int& i, int low, int high) {
            const std::optional<int> value = fof2::ParseWhole<int>(argv[++i]);
            return value && *value >= low && *value <= high ? *value : -1;
        };
        bool badNumber = false, figureOptionGiven = false;
        for (int i = 1; i < argc; ++i) {
            const std::string word = argv[i];
            if (word == "--lang" && i + 1 < argc && !language && LanguageNamed(argv[i + 1]))
                language = LanguageNamed(argv[++i]);
            else if (word == "--scene" && i + 1 < argc && scene.empty() &&
                     std::set<std::string>{"month", "timeseries", "band", "analysis", "residuals", "map", "trendmap",
                                           "table", "distribution", "model", "atlas", "epoch"}
                         .count(argv[i + 1]))
                scene = argv[++i];
            else if (word == "--figure" && i + 1 < argc && figure.file.isEmpty())
                figure.file = QString::fromStdString(std::filesystem::absolute(argv[++i]).string());
            else if (word == "--size" && i + 1 < argc && figure.size.isEmpty())
                figureOptionGiven = true, figure.size = argv[++i];
            else if (word == "--dpi" && i + 1 < argc)
                figureOptionGiven = true, badNumber |= (figure.dpi = number(i, 24, 2400)) < 0;
            else if (word == "--month" && i + 1 < argc && figure.selection.insert(word).second)
                badNumber |= (figure.month = number(i, 1, 12)) < 0;
            else if (word == "--hour" && i + 1 < argc && figure.selection.insert(word).second)
                badNumber |= (figure.hour = number(i, 0, 23)) < 0;
            else if (word == "--step" && i + 1 < argc && figure.selection.insert(word).second)
                badNumber |= (figure.step = number(i, 1, 180)) < 0;
            else if (word == "--band" && i + 1 < argc && figure.selection.insert(word).second)
                badNumber |= (figure.band = number(i, 0, 179)) < 0;
            else if (word == "--station" && i + 1 < argc && figure.selection.insert(word).second)
                figure.station = argv[++i];
            else if (word == "--quantity" && i + 1 < argc && figure.selection.insert(word).second)
                // The window's four (RadioGroup1): dM3000F2 and dhmF2 are the command line's.
                badNumber |= !(figure.quantity = OptionIndex(fof2::kQuantities, argv[++i])) || *figure.quantity > 3;
            else if (word == "--proxy" && i + 1 < argc && figure.selection.insert(word).second)
                badNumber |= !(figure.proxy = OptionIndex(fof2::kProxies, argv[++i]));
            else if (word == "--char" && i + 1 < argc && figure.selection.insert(word).second) {
                const std::optional<fof2::Series> series = fof2::SeriesNamed(argv[++i]);
                badNumber |= !series;
                if (series)
                    figure.series = fof2::NameOf(*series);
            } else if (word == "--model" && i + 1 < argc && figure.selection.insert(word).second) {
                const int model = ChoiceOf(argv[++i], {"linear", "quadratic", "hysteresis"});
                badNumber |= model < 0, figure.model = std::max(model, 0);
            } else if (word == "--phase" && i + 1 < argc && figure.selection.insert(word).second) {
                const int phase = ChoiceOf(argv[++i], {"rising", "falling"});
                badNumber |= phase < 0, figure.phase = phase + 1;
            } else if (word.rfind("--trend=", 0) == 0 && figure.selection.insert("--trend").second) {
                const int method = ChoiceOf(word.substr(8), {"joint", "two-step", "sen"});
                badNumber |= method < 0, figure.trend = true, figure.trendMethod = std::max(method, 0);
            } else if (word == "--years" && i + 1 < argc && figure.selection.insert(word).second) {
                const std::string span = argv[++i];
                const size_t colon = span.find(':');
                const auto first = fof2::ParseWhole<int>(span.substr(0, colon)),
                           last = colon == std::string::npos ? std::nullopt
                                                             : fof2::ParseWhole<int>(span.substr(colon + 1));
                if (first && last && *first >= fof2::kFluxFirstYear && *first <= *last &&
                    *last < fof2::kFluxFirstYear + fof2::kFluxYears)
                    figure.years = std::pair{*first, *last};
                else
                    badNumber = true;
            } else if (word == "--max-ap" && i + 1 < argc && figure.selection.insert(word).second)
                badNumber |= (figure.maxAp = number(i, 0, 400)) < 0;
            else if (word == "--min-ap" && i + 1 < argc && figure.selection.insert(word).second)
                badNumber |= (figure.minAp = number(i, 0, 400)) < 0;
            else if (word == "--max-ap-prev" && i + 1 < argc && figure.selection.insert(word).second)
                badNumber |= (figure.maxApPrev = number(i, 0, 400)) < 0;
            else if (word == "--maps" && i + 1 < argc && figure.selection.insert(word).second) {
                const std::string maps = argv[++i];
                badNumber |= maps != "ursi" && maps != "ccir", figure.maps = maps == "ccir" ? 1 : 0;
            } else if (word == "--background" && i + 1 < argc && figure.selection.insert(word).second) {
                const std::string ground = argv[++i];
                badNumber |= ground != "earth" && ground != "none", figure.background = ground == "earth";
            } else if (word == "--font-size" && i + 1 < argc && !figure.fontPoints)
                figureOptionGiven = true, badNumber |= (figure.fontPoints = number(i, 4, 24)) < 0;
            else if (word == "--stats" && figure.selection.insert(word).second)
                figure.stats = true;
            else if ((word == "--median" || word == "--trend") && figure.selection.insert(word).second)
                (word == "--median" ? figure.median : figure.trend) = true;
            else if (word == "--no-caption")
                figureOptionGiven = true, figure.caption = false;
            else if (word == "--screenshot" && i + 1 < argc && screenshot.isEmpty())
                screenshot = QString::fromStdString(std::filesystem::absolute(argv[++i]).string()); // before the chdir
            else if (word == "--first-paint" && !firstPaint)
                firstPaint = true;
            else if (workdir.empty() && word.rfind("--", 0) != 0)
                workdir = word;
            else {
                std::fputs(usage, stderr);
                return 2;
            }
        }
        const bool figureAsked = !figure.file.isEmpty();
        const bool ofScene = !screenshot.isEmpty() != figureAsked; // --scene needs one of them, not both
        if (badNumber || (!scene.empty() && !ofScene) || (figureAsked && (scene.empty() || !screenshot.isEmpty())) ||
            (firstPaint && (!screenshot.isEmpty() || figureAsked))) {
            std::fputs(usage, stderr);
            return 2;
        }
        // The figure's own options do nothing without a figure, and a scene takes only the selection it draws.
        if (!figureAsked && (figureOptionGiven || !figure.selection.empty())) {
            std::fprintf(
                stderr, "fof2db: %s\n",
                Say("--size, --dpi, --font-size, --no-caption, --stats, выбор (--station, --month, "
                    "--hour, --step, --band, --quantity, --proxy, --maps, --background) и параметры анализа задают "
                    "рисунок: они даются только с --figure",
                    "--size, --dpi, --font-size, --no-caption, --stats, the choice (--station, "
                    "--month, --hour, --step, --band, --quantity, --proxy, --maps, --background) and the analysis "
                    "options describe a figure: they are given with --figure only"));
            return 2;
        }
        for (const std::string& option : figure.selection)
            if (figureAsked && !OptionsOfScene(scene).count(option)) {
                std::fprintf(stderr, "fof2db: %s %s %s\n", option.c_str(),
                             Say("не используется сценой", "is not used by the scene"), scene.c_str());
                return 2;
            }
        if (!workdir.empty()) {
            std::error_code error;
            std::filesystem::current_path(workdir, error);
            if (error) {
                std::fprintf(stderr,
                             Say("fof2db: не удалось перейти в папку «%s»: %s\n",
                                 "fof2db: could not go to the folder “%s”: %s\n"),
                             workdir.c_str(), fof2::ErrnoReason(error.value()).Said().c_str());
                return 1;
            }
        }
        if ((!screenshot.isEmpty() || figureAsked) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");

        BackgroundStart fontConfiguration(ReadFontConfiguration);
        QApplication app(argc, argv);
        BackgroundStart imagePlugins(LoadImagePlugins);
        QApplication::setApplicationName("fof2db");
        QApplication::setOrganizationName("fof2db");
        // Started without a folder where there is no database (as from the desktop
        // entry): the database opened last, if it is still there.
        if (workdir.empty() && !std::filesystem::exists("coord.txt")) {
            const std::filesystem::path last = TForm1::LastFolder().toStdString();
            std::error_code ignored;
            if (!last.empty() && std::filesystem::exists(last / "coord.txt", ignored))
                std::filesystem::current_path(last, ignored);
        }
        // Lines and files are printed with C patterns; the decimal point must stay a point
        // whatever the user's locale (QApplication takes the locale from the environment).
        std::setlocale(LC_NUMERIC, "C");
        // Read while the translation and the font configuration are, and the window is built.
        TForm1::OpeningRead opening = TForm1::ReadOpeningInBackground();
        if (!ApplyLanguage(StartLanguage(language)))
            std::fprintf(stderr, "fof2db: %s\n",
                         Say("не найден файл перевода: часть текстов останется без перевода",
                             "the translation file is missing: some texts stay untranslated"));
        fontConfiguration.Wait(); // read once, before the window's first text
        if (!screenshot.isEmpty())
            return Screenshot(screenshot, scene, std::move(opening));
        if (figureAsked) {
            figure.scene = scene;
            return Figure(figure, std::move(opening));
        }
        if (firstPaint)
            return FirstPaint(std::move(opening));
        // A new window after a change of language, in the same working folder, of the
        // old one's size, selection and fit.
        std::optional<std::pair<QByteArray, TForm1::Carried>> carried;
        for (;;) {
            TMainFrame frame(std::exchange(opening, {}), FOF2DB_VERSION); // the next one reads its own
            if (carried) {
                frame.restoreGeometry(carried->first);
                frame.Form()->Resume(carried->second);
            }
            frame.show();
            const int status = app.exec();
            if (status != kRestartInNewLanguage)
                return status;
            carried = std::pair{frame.saveGeometry(), frame.Form()->Carry()};
        }
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "fof2db: %s\n", Say("недостаточно памяти", "out of memory"));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fof2db: %s\n", e.what());
    }
    return 1;
}
