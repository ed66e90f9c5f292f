// fof2db — GPL-3.0-or-later
#include "Unit1.h"

#include "archive/new_database.h"

#include "axis_ticks.h"
#include "figure.h"
#include "figure_layout.h"
#include "float_text.h"
#include "import_dialog.h"
#include "language.h"
#include "quantity_text.h"

#include "analysis/series_load.h"

#include "archive/bundled_indices.h"
#include "archive/index_tables.h"
#include "repaint.h"
#include "window_error.h"

#include "analysis/latitude.h"
#include "analysis/plot_points.h"
#include "analysis/station_view.h"
#include "analysis/regression_table.h"
#include "analysis/station_export.h"
#include "analysis/trend_atlas.h"
#include "store/calendar.h"
#include "store/error.h"
#include "store/file_io.h"
#include "store/format.h"
#include "store/paths.h"
#include "store/shared_database.h"
#include "store/station_load.h"

#include <QAbstractItemView>
#include <QActionGroup>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <filesystem>
#include <QLineEdit>
#include <QScrollBar>
#include <QMessageBox>
#include <QScreen>
#include <exception>
#include <system_error>
#include <utility>

namespace {

using fof2::kDefaultStation;
constexpr int kTimePlotLeft = 380, kTimePlotRight = 978; // window x of the time charts' plot areas
constexpr QSize kLayoutSize(1006, 627);
// ComboBox3's items, in their order.
constexpr const char* kSeriesNames[] = {"foF2",       "foF1", "foE", "M3000F2", "MUFD", "hmF2",
                                        "hmF2-m3000", "hF",   "hF2", "foEs",    "fmin"};
constexpr QRect kStartPanelPlace(317, 40, 689, 587); // over the charts, which have nothing to show yet
// The places of the controls that a larger window moves or stretches.
constexpr QRect kListBox1Place(8, 8, 65, 577), kMemo1Place(80, 8, 225, 537), kProgressBar1Place(8, 600, 305, 17),
    kButton3Place(168, 560, 75, 25), kChart1Place(320, 264, 681, 209), kChart2Place(597, 40, 404, 225),
    kChart3Place(317, 472, 676, 153);

// The step being typed, while it is no step yet: nothing (told once it is confirmed).
std::optional<int> StepTyped(const QString& text)
{
    try {
        return fof2::ParseStep(text.toStdString());
    } catch (const fof2::Fof2Error&) {
        return std::nullopt;
    }
}

// The item is made whole before it joins the list, which then hears of it once.
void AddItem(TListBox* list, QListWidgetItem* item)
{
    item->setSizeHint(QSize(0, 13));
    list->addItem(item);
}

// A station of ListBox1. Its tooltip, the station's name and place, is written
// when it is asked for, not for every station at start-up.
class StationItem : public QListWidgetItem {
public:
    StationItem(const fof2::Store& store, int station)
        : QListWidgetItem(QString::fromStdString(store.StationCode[station])),
          name_(store.StationName[station]),
          latitude_(store.Latitude[station]),
          longitude_(store.Longitude[station])
    {
    }
    QVariant data(int role) const override
    {
        if (role == Qt::ToolTipRole)
            return StationLabel(text(), name_, latitude_, longitude_);
        return QListWidgetItem::data(role);
    }

private:
    std::string name_;
    float latitude_;
    float longitude_;
};

TListBox* NewList(QWidget* parent, QRect geometry, const QStringList& items)
{
    auto* list = new TListBox(parent);
    list->setGeometry(geometry);
    for (const QString& text : items)
        AddItem(list, new QListWidgetItem(text));
    return list;
}

// A caption's control as wide as its text needs, up to `most` pixels: the
// form's widths were set for a narrower font than the desktop's.
void WidenToText(QWidget* control, int most)
{
    control->resize(std::max(control->width(), std::min(control->minimumSizeHint().width(), most)), control->height());
}

QCheckBox* NewCheck(QWidget* parent, const QString& caption, QRect geometry)
{
    auto* box = new QCheckBox(caption, parent);
    box->setGeometry(geometry);
    WidenToText(box, parent->width() - geometry.x() - 2); // within the panel's frame
    return box;
}

QFrame* NewPanel(QWidget* parent, QRect geometry)
{
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Box | QFrame::Sunken); // lowered outer, raised inner bevel
    panel->setGeometry(geometry);
    return panel;
}

TChart* NewChart(QWidget* parent, QRect geometry, TChart::Options options)
{
    auto* chart = new TChart(parent, options);
    chart->setGeometry(geometry);
    return chart;
}

QStringList Numbers(int first, int last)
{
    QStringList items;
    for (int i = first; i <= last; ++i)
        items << QString::number(i);
    return items;
}

} // namespace

void TForm1::ShowErrorBox(QWidget* window, const QString& message)
{
    QMessageBox::critical(window, QCoreApplication::applicationName(), message);
}

TForm1::OpeningRead TForm1::ReadOpeningInBackground()
{
    if (!std::filesystem::exists("coord.txt"))
        return {};
    try {
        return std::async(std::launch::async, fof2::ReadOpening);
    } catch (const std::system_error&) { // no thread to be had: the window reads it itself
        return {};
    }
}

TForm1::TForm1(ErrorSink showError, QWidget* parent, OpeningRead opening)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      store_(fof2::NewStore()),
      showError_(std::move(showError))
{
    using Box = void (*)(QWidget*, const QString&);
    interactive_ = showError_.target<Box>() && *showError_.target<Box>() == &ShowErrorBox;
    // The bar repaints itself on each new value, so the bar and the window move
    // together at most every kRepaintIntervalMs; the start and the end are shown at once.
    progress_ = [this](int position, int max) {
        const bool due = sinceRepaint_.elapsed() >= kRepaintIntervalMs;
        if (!due && position != 0)
            return;
        ProgressBar1->setMaximum(max);
        ProgressBar1->setValue(position);
        if (!due)
            return;
        FlushMemo();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        sinceRepaint_.start();
    };
    CreateControls();
    SetPointTexts();
    BindHandlers();
    FormCreate(std::move(opening));
}

TForm1::~TForm1() = default;

// Beyond the layout's size, the charts grow: all three to the right, and each by
// a third of the extra height, the lower ones moving down; the lists and Memo1
// grow downward, and what sits under them moves with them.
void TForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!controlsMade_)
        return;
    const int dx = std::max(0, width() - kLayoutSize.width()), dy = std::max(0, height() - kLayoutSize.height());
    const int third = dy / 3;
    Chart2->setGeometry(kChart2Place.adjusted(0, 0, dx, third));
    Chart1->setGeometry(kChart1Place.adjusted(0, third, dx, 2 * third));
    Chart3->setGeometry(kChart3Place.adjusted(0, 2 * third, dx, dy));
    for (TChart* chart : {Chart1, Chart3})
        chart->SetSideMargins(kTimePlotLeft - chart->x(), chart->x() + chart->width() - (kTimePlotRight + dx));
    ListBox1->setGeometry(kListBox1Place.adjusted(0, 0, 0, dy));
    Memo1->setGeometry(kMemo1Place.adjusted(0, 0, 0, dy));
    Button3->setGeometry(kButton3Place.translated(0, dy));
    WidenToText(Button3, kMemo1Place.right() - kButton3Place.x()); // "Очистить" in the desktop's font
    ProgressBar1->setGeometry(kProgressBar1Place.translated(0, dy));
    StartPanel->setGeometry(kStartPanelPlace.adjusted(0, 0, dx, dy));
}

void TForm1::CreateControls()
{
    setWindowTitle(tr("База данных fof2"));
    // The layout below is the least size; a larger window gives the charts the room.
    setMinimumSize(kLayoutSize);
    resize(kLayoutSize);
    QFont font("Sans Serif");
    font.setPointSize(8);
    setFont(font);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    ListBox1 = NewList(this, kListBox1Place, {});
    Memo1 = new QPlainTextEdit(this);
    Memo1->setGeometry(kMemo1Place);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap); // a report line is read whole, never broken inside a number
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);

    GroupBox1 = new QGroupBox(tr("Фильтр"), this);
    GroupBox1->setGeometry(320, 8, 273, 257);
    Panel1 = NewPanel(GroupBox1, {8, 24, 81, 225});
    CheckMon = NewCheck(Panel1, tr("месяцы"), {8, 8, 65, 17});
    ListBox2 = NewList(Panel1, {8, 32, 65, 161}, Numbers(1, 12));
    CheckAllMon = NewCheck(Panel1, tr("Все"), {8, 200, 65, 17});
    Panel2 = NewPanel(GroupBox1, {96, 24, 81, 225});
    CheckTime = NewCheck(Panel2, tr("время"), {8, 8, 65, 17});
    ListBox3 = NewList(Panel2, {8, 32, 57, 161}, Numbers(0, 23));
    CheckAllTime = NewCheck(Panel2, tr("Все"), {8, 200, 65, 17});
    Panel3 = NewPanel(GroupBox1, {176, 24, 89, 225});
    CheckLati = NewCheck(Panel3, tr("широта"), {8, 8, 65, 17});
    Label4 = new QLabel(tr("Шаг"), Panel3);
    Label4->setGeometry(8, 32, 20, 13);
    Label4->setFont(QFont("Sans Serif", 7)); // the caption fits its 20 pixels as it does in the designer's font
    WidenToText(Label4, 30);                 // or up to the step's box, as "Step" needs
    ComboBox1 = new QComboBox(Panel3);
    ComboBox1->setEditable(true);
    ComboBox1->setGeometry(40, 26, 41, 21);
    ComboBox1->addItems({"2", "3", "5", "6", "9", "10", "15", "30"});
    ComboBox1->setCurrentIndex(2);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert); // typed steps are used, not added to the list
    ListBox4 = NewList(Panel3, {8, 56, 73, 161}, {});

    // "fof2" and "Ne" where they always were; the departures from the model below them.
    // The four quantities in one row: two rows of them do not fit the group's height in every font.
    RadioGroup1 = new TRadioGroup(this, {"fof2", "Ne", "dfof2", "rfof2"}, 4);
    RadioGroup1->setGeometry(592, 4, 250, 33);
    RadioGroup1->SetItemIndex(0);
    RadioGroup1->Button(2)->setToolTip(tr("foF2 минус модель (карты URSI) того же дня, МГц"));
    RadioGroup1->Button(3)->setToolTip(tr("foF2, делённое на модель (карты URSI), минус 1, в процентах"));
    ComboBox3 = new QComboBox(this);
    ComboBox3->setGeometry(934, 10, 68, 22);
    for (const char* name : kSeriesNames)
        ComboBox3->addItem(name);
    // The box has the form's last 68 px; its list shows every name whole.
    ComboBox3->view()->setMinimumWidth(ComboBox3->view()->sizeHintForColumn(0) + 24);
    ComboBox3->setToolTip(tr("Характеристика графиков, регрессии и таблиц: foF2 или другая, которую держит станция; "
                             "hmF2-m3000 — hmF2 из M(3000)F2 по формуле, выбранной в меню «hmF2 из M(3000)F2»"));
    ComboBox2 = new QComboBox(this);
    ComboBox2->setGeometry(850, 10, 80, 22);
    for (const fof2::ProxyInfo& proxy : fof2::kProxies)
        ComboBox2->addItem(proxy.label);
    ComboBox2->setToolTip(tr("Индекс солнечной активности для регрессии: F10.7, его 81-дневное среднее F10.7A, "
                             "P = (F10.7 + F10.7A) / 2, поток 30 см F30 или индекс Mg II и их 81-дневные средние "
                             "(из записей f30.bin и mgii.bin базы)"));

    using Kind = TChartSeries::Kind;
    Chart1 = NewChart(this, kChart1Place, {.autoBottomAxis = false, .timeAxis = true});
    Chart1->AddSeries(Kind::Line, Qt::red, 1, "foF2");
    Chart2 = NewChart(this, kChart2Place, {.titleShown = true});
    Chart2->AddSeries(Kind::Point, Qt::red, 1, tr("измерения"));
    Chart2->AddSeries(Kind::Line, Qt::green, 2, tr("регрессия"));
    MarkFittedLine(Chart2->graph(1)); // a figure draws it over the data, the window from 65 to 350
    Chart3 = NewChart(this, kChart3Place, {.autoBottomAxis = false, .timeAxis = true});
    Chart3->AddSeries(Kind::Line, Qt::red, 1, "F10.7");
    Chart3->AddSeries(Kind::Point, Qt::green, 1, tr("F10.7 дней выборки"));
    Chart1->LinkTimeAxis(Chart3);
    Chart3->LinkTimeAxis(Chart1);
    // The two time charts show the same years at the same x: their plot areas
    // share their left and right edges in the window, and their year ranges agree.
    for (TChart* chart : {Chart1, Chart3}) {
        chart->SetSideMargins(kTimePlotLeft - chart->x(), chart->x() + chart->width() - kTimePlotRight);
        chart->SetTimeAxisTitles(tr("Год"), tr("Дата"));
    }
    Chart1->yAxis->setLabel(tr("foF2, МГц")); // the view plots foF2 whatever quantity the fits take
    Chart3->yAxis->setLabel(tr("F10.7, с.е.п."));

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setGeometry(kProgressBar1Place);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    Button3 = new QPushButton(tr("Очистить"), this);
    Button3->setGeometry(kButton3Place);

    PopupMenu1 = new QMenu(this);
    N1 = PopupMenu1->addAction(tr("Просмотр"));
    N2 = PopupMenu1->addAction(tr("Сохранить в файле"));
    N3 = PopupMenu1->addAction(tr("Регрессия по месяцам и местному времени"));
    N4 = PopupMenu1->addAction(tr("Регрессия по всем станциям по широте"));
    N5 = PopupMenu1->addAction(tr("Распределение  количества станций по широте"));
    PopupMenu1->addSeparator();
    OpenAction = PopupMenu1->addAction(tr("Открыть базу…"));
    OpenAction->setShortcut(QKeySequence("Ctrl+O"));
    NewAction = PopupMenu1->addAction(tr("Новая база…"));
    NewAction->setShortcut(QKeySequence("Ctrl+N"));
    DemoAction = PopupMenu1->addAction(tr("Создать демонстрационную базу…"));
    DemoAction->setShortcut(QKeySequence("Ctrl+D"));
    ImportAction = PopupMenu1->addAction(tr("Импорт станции…"));
    ImportAction->setShortcut(QKeySequence("Ctrl+I"));
    IndicesAction = PopupMenu1->addAction(tr("Импорт индексов…"));
    PopupMenu1->addSeparator();
    AnalysisAction = PopupMenu1->addAction(tr("Анализ регрессии…"));
    AnalysisAction->setShortcut(QKeySequence("Ctrl+R"));
    FindAction = PopupMenu1->addAction(tr("Найти станцию…"));
    FindAction->setShortcut(QKeySequence("Ctrl+F"));
    StationMapAction = PopupMenu1->addAction(tr("Карта станций…"));
    AtlasAction = PopupMenu1->addAction(tr("Атлас трендов…"));
    EpochAction = PopupMenu1->addAction(tr("Наложенные эпохи бурь…"));
    ModelAction = PopupMenu1->addAction(tr("Модель…"));
    ModelOverlayAction = PopupMenu1->addAction(tr("Модель на графике foF2"));
    ModelOverlayAction->setCheckable(true);
    HmFormulaMenu = PopupMenu1->addMenu(tr("hmF2 из M(3000)F2"));
    auto* formulas = new QActionGroup(this);
    const QString formulaNames[] = {tr("по Шимадзаки (1955): 1490/M − 176"),
                                    tr("по Билице и др. (1979): поправка ΔM по foF2/foE"),
                                    tr("по Дудени (1983): поправка ΔM по foF2/foE")};
    for (int f = 0; f < 3; ++f) {
        HmFormulaActions[f] = formulas->addAction(formulaNames[f]);
        HmFormulaActions[f]->setCheckable(true);
        HmFormulaMenu->addAction(HmFormulaActions[f]);
    }
    HmFormulaActions[static_cast<int>(fof2::HmFormula::Bilitza)]->setChecked(true);
    HmFormulaMenu->addSeparator();
    ModelFoEAction = HmFormulaMenu->addAction(tr("foE модели, где нет измеренной"));
    ModelFoEAction->setCheckable(true);
    PopupMenu1->addSeparator();
    LanguageAction = PopupMenu1->addAction(tr("Язык окна: English"));
    // Their shortcuts work anywhere in the window.
    addActions({OpenAction, NewAction, DemoAction, ImportAction, AnalysisAction, FindAction, StationMapAction});
    GroupBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    GroupBox1->setToolTip(tr("Команды — в меню правой кнопки мыши над группой «Фильтр»"));
    StartPanel = new TStartPanel(this, {OpenAction, DemoAction, ImportAction});
    StartPanel->setGeometry(kStartPanelPlace);
    StartPanel->hide();
    controlsMade_ = true;
}

// The day a calendar position of the flux chart stands for. A float position is
// within an hour of its day's start, so half a day on is always inside that day.
static fof2::PairSource FluxDayAt(double x)
{
    const fof2::PlotDate date = fof2::DateOfPosition(x + 0.5 / 366, fof2::Position::Calendar);
    return {date.year, date.month, date.day, 0};
}

void TForm1::SetPointTexts()
{
    Chart1->SetPointText([this](double x, double y) {
        const fof2::PairSource* source = chart1Values_.Find(x, y);
        if (!source) // a point of the model's line
            return tr("модель: foF2 = %1 МГц").arg(ShortestFloat(y));
        return DateHourText(*source) + tr(": foF2 = %1 МГц").arg(ShortestFloat(y));
    });
    Chart3->SetPointText(
        [](double x, double y) { return DateText(FluxDayAt(x)) + tr(": F10.7 = %1 с.е.п.").arg(ShortestFloat(y)); });
    Chart2->SetPointText([this](double x, double y) {
        if (chart2Distribution_)
            return tr("от %1°: станций %2").arg(x).arg(y);
        const fof2::PairSource* source = chart2Pairs_.Find(x, y);
        return (source ? DateHourText(*source) + ": " : QString()) +
               tr("%1 = %2%3, %4 = %5 %6")
                   .arg(chart2Axes_[0], ShortestFloat(x), chart2Axes_[0].startsWith("MgII") ? "" : tr(" с.е.п."),
                        chart2Axes_[1], ShortestFloat(y), QuantityUnit(chart2Quantity_, chart2Series_));
    });
    Chart1->SetDataText([this] { return chart1Values_.Text({Chart1->yAxis->label()}, false); });
    Chart2->SetDataText([this] {
        if (chart2Distribution_)
            return Chart2->SeriesText();
        QString text = chart2Pairs_.Text({Chart2->xAxis->label(), Chart2->yAxis->label()}, true);
        const TChartSeries& line = Chart2->Series(1);
        if (line.Count() > 0)
            text += tr("# линия регрессии\t%1\t%2\n").arg(Chart2->xAxis->label(), Chart2->yAxis->label());
        for (int i = 0; i < line.Count(); ++i)
            text += ShortestFloat(line.X(i)) + '\t' + ShortestFloat(line.Y(i)) + '\n';
        return text;
    });
    Chart3->SetDataText([this] {
        QString text;
        for (int s = 0; s < Chart3->SeriesCount(); ++s) {
            const TChartSeries& series = Chart3->Series(s);
            text += "# " + Chart3->graph(s)->name() + tr("\tдата\tF10.7, с.е.п.\n");
            for (int i = 0; i < series.Count(); ++i)
                text += IsoDateText(FluxDayAt(series.X(i))) + '\t' + ShortestFloat(series.Y(i)) + '\n';
        }
        return text;
    });
}

void TForm1::BindHandlers()
{
    auto bind = [this](auto* sender, auto signal, void (TForm1::*handler)()) {
        connect(sender, signal, this, [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
    };
    // The lists' choice, by the user or from the program, is the chosen cell.
    connect(ListBox1, &TListBox::RowChanged, this, [this](int row) { chosen_.station = row; });
    connect(ListBox2, &TListBox::RowChanged, this, [this](int row) { chosen_.month = row; });
    connect(ListBox3, &TListBox::RowChanged, this, [this](int row) { chosen_.hour = row; });
    bind(ListBox1, &TListBox::Click, &TForm1::ListBox1Click);
    bind(ListBox2, &TListBox::Click, &TForm1::ListBox2Click);
    bind(ListBox3, &TListBox::Click, &TForm1::ListBox3Click);
    bind(ListBox4, &TListBox::Click, &TForm1::ListBox4Click);
    bind(RadioGroup1, &TRadioGroup::Click, &TForm1::RadioGroup1Click);
    bind(ComboBox2, &QComboBox::activated, &TForm1::ComboBox2Change);
    bind(ComboBox3, &QComboBox::activated, &TForm1::ComboBox3Change);
    // Another formula or foE source shows again what was shown of a derived hmF2.
    for (QAction* action : HmFormulaActions)
        bind(action, &QAction::triggered, &TForm1::DerivationChange);
    bind(ModelFoEAction, &QAction::triggered, &TForm1::DerivationChange);
    // The step runs its command on the user's typing and list choice, not on program changes.
    bind(ComboBox1, &QComboBox::textActivated, &TForm1::ComboBox1Change);
    // Typing follows a valid step at once; a wrong one is told once, when the user
    // confirms it (Enter or leaving the box), not at every key.
    connect(ComboBox1->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        const std::optional<int> step = StepTyped(text);
        stepErrorPending_ = !step;
        if (step)
            Guarded([this, step] { ShowLatitudeDistribution(*step); });
    });
    connect(ComboBox1->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (std::exchange(stepErrorPending_, false))
            Guarded([this] { ComboBox1Change(); });
    });
    // A box set from the program runs its handler too when its state changes.
    bind(CheckAllMon, &QCheckBox::toggled, &TForm1::CheckAllMonClick);
    bind(CheckMon, &QCheckBox::toggled, &TForm1::CheckMonClick);
    bind(CheckAllTime, &QCheckBox::toggled, &TForm1::CheckAllTimeClick);
    bind(CheckTime, &QCheckBox::toggled, &TForm1::CheckTimeClick);
    bind(CheckLati, &QCheckBox::toggled, &TForm1::CheckLatiClick);
    bind(Button3, &QPushButton::clicked, &TForm1::Button3Click);
    bind(N1, &QAction::triggered, &TForm1::N1Click);
    bind(N2, &QAction::triggered, &TForm1::N2Click);
    bind(N3, &QAction::triggered, &TForm1::N3Click);
    bind(N4, &QAction::triggered, &TForm1::N4Click);
    bind(N5, &QAction::triggered, &TForm1::N5Click);
    connect(OpenAction, &QAction::triggered, this, [this] {
        const QString folder =
            QFileDialog::getExistingDirectory(this, tr("Открыть базу: рабочая папка с coord.txt"),
                                              QString::fromStdString(std::filesystem::current_path()));
        if (!folder.isEmpty())
            Guarded([&] { OpenDatabase(folder); });
    });
    connect(NewAction, &QAction::triggered, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, tr("Папка для новой базы"));
        if (!folder.isEmpty())
            Guarded([&] { CreateNewDatabase(folder); });
    });
    connect(DemoAction, &QAction::triggered, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, tr("Папка для демонстрационной базы"));
        if (!folder.isEmpty())
            Guarded([&] { CreateDemoDatabase(folder); });
    });
    connect(AnalysisAction, &QAction::triggered, this, [this] { Guarded([this] { OpenAnalysis(); }); });
    connect(FindAction, &QAction::triggered, this, [this] { OpenFinder(); });
    connect(LanguageAction, &QAction::triggered, this, [] {
        // Remembered, and the window is made anew in the other language.
        const Language other = CurrentLanguage() == Language::Russian ? Language::English : Language::Russian;
        RememberLanguage(other);
        ApplyLanguage(other);
        QCoreApplication::exit(kRestartInNewLanguage);
    });
    connect(StationMapAction, &QAction::triggered, this, [this] { Guarded([this] { ShowStationMap(); }); });
    connect(AtlasAction, &QAction::triggered, this, [this] { Guarded([this] { ShowAtlas(); }); });
    connect(EpochAction, &QAction::triggered, this, [this] { Guarded([this] { ShowEpochs(); }); });
    connect(ModelAction, &QAction::triggered, this, [this] { Guarded([this] { ShowModel(); }); });
    connect(ModelOverlayAction, &QAction::toggled, this, [this] { Guarded([this] { ShowModelOverlay(); }); });
    connect(IndicesAction, &QAction::triggered, this, [this] {
        const QStringList files =
            QFileDialog::getOpenFileNames(this, tr("Таблицы индексов F10.7 и Ap"), QString(),
                                          tr("Таблицы индексов (*.txt *.csv *.dat *.gz);;Все файлы (*)"));
        if (!files.isEmpty())
            Guarded([&] { ImportIndices(files); });
    });
    connect(ImportAction, &QAction::triggered, this, [this] {
        TImportDialog dialog(
            this, [this](const fof2::ImportRequest& request) { return ImportStation(request); }, store_.get());
        dialog.SetMakeDatabase([this](const QString& folder) { CreateNewDatabase(folder); });
        dialog.exec();
    });
    connect(Memo1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu* menu = Memo1->createStandardContextMenu();
        menu->addSeparator();
        connect(menu->addAction(tr("Сохранить журнал…")), &QAction::triggered, this, [this] {
            const QString file = WithSuffix(
                QFileDialog::getSaveFileName(this, tr("Сохранить журнал"), QString(), tr("Текст (*.txt)")), "txt");
            if (!file.isEmpty())
                Guarded([&] { SaveLog(file); });
        });
        menu->exec(Memo1->mapToGlobal(at));
        delete menu;
    });
    connect(GroupBox1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(GroupBox1->mapToGlobal(at)); });
}

void TForm1::Guarded(const std::function<void()>& handler)
{
    sinceRepaint_.start(); // the window was drawn before this command began
    try {
        handler();
        FlushMemo();
    } catch (const std::exception& e) {
        FlushMemo();
        QString message = ErrorText(e);
        if (!message.endsWith('.') && !message.endsWith('!') && !message.endsWith('?'))
            message += '.';
        showError_(this, message);
    }
}

// Lines reach Memo1 in batches: one append per line costs more than a fit.
void TForm1::MemoAdd(const QString& line) { pendingMemo_ << line; }
void TForm1::MemoAdd(const fof2::Message& line) { MemoAdd(CoreText(line)); }
fof2::Echo TForm1::MemoEcho()
{
    return [this](const fof2::Message& line) { MemoAdd(line); };
}

void TForm1::FlushMemo()
{
    if (pendingMemo_.isEmpty())
        return;
    Memo1->appendPlainText(pendingMemo_.join('\n'));
    pendingMemo_.clear();
    Memo1->moveCursor(QTextCursor::End); // the newest line in sight, from its start
    Memo1->ensureCursorVisible();
    Memo1->horizontalScrollBar()->setValue(0);
}

void TForm1::MemoClear()
{
    pendingMemo_.clear();
    Memo1->clear();
}

void TForm1::SaveLog(const QString& file)
{
    FlushMemo();
    fof2::RefuseDatabaseFile(file.toStdString(), store_->Folder);
    fof2::WriteFileAtomically(file.toStdString(), Memo1->toPlainText().toStdString() + "\n");
}

void TForm1::RedrawCharts()
{
    for (TChart* chart : {Chart1, Chart2, Chart3})
        chart->RedrawDue();
}

// Start-up. The catalogue, the default station, the flux record and the latitude
// bands do not depend on each other's success, so a failure in one does not keep
// the others from the user.
void TForm1::FormCreate(OpeningRead opening)
{
    if (!std::filesystem::exists("coord.txt")) { // no database here: the ways to one, and nothing of another
        ListBox1->Clear();
        chosen_.station = -1;
        ListBox2->SetItemIndex(0);
        ListBox3->SetItemIndex(0);
        if (std::filesystem::exists("f107.bin"))
            Guarded([this] { LoadAndPlotFlux(); });
        Guarded([this] { ShowLatitudeDistribution(BandStep()); });
        const QString message =
            tr("В папке «%1» нет базы данных (каталога станций coord.txt). Откройте базу командой "
               "«Открыть базу…» (Ctrl+O) или создайте демонстрационную командой «Создать демонстрационную "
               "базу…» (Ctrl+D); команды — в меню правой кнопки мыши над группой «Фильтр».")
                .arg(QString::fromStdString(fof2::ShownPath(std::filesystem::current_path())));
        StartPanel->Message->setText(message);
        StartPanel->show();
        StartPanel->raise();
        if (!interactive_) // a run without a user reports it, as any failed start-up
            showError_(this, message);
        return;
    }
    StartPanel->hide();
    fof2::Opening read = opening.valid() ? opening.get() : fof2::ReadOpening();
    store_ = std::move(read.store);
    QStringList notes;
    Guarded([&] {
        ListBox1->Clear();
        read.catalogue.Replay([&](const fof2::Message& note) { notes << CoreText(note); });
        for (int i = 0; i < store_->StationCount; ++i)
            AddItem(ListBox1, new StationItem(*store_, i));
    });
    ListBox2->SetItemIndex(0);
    ListBox3->SetItemIndex(0);
    Guarded([&] {
        if (store_->StationCount > kDefaultStation) {
            ListBox1->SetItemIndex(kDefaultStation);
            ShowStation([&](const fof2::Echo& memo) { read.station.Replay(memo); });
        } else if (store_->StationCount > 0) {
            notes << tr("Станция по умолчанию (номер %1) в каталоге отсутствует: выберите станцию в списке")
                         .arg(kDefaultStation + 1);
        }
    });
    Guarded([&] {
        for (const QString& note : notes) // after the station lines, which clear Memo1
            MemoAdd(note);
    });
    Guarded([&] {
        flux_ = read.fluxLoad;
        read.flux.Replay(MemoEcho());
        PlotFlux(read.fluxPoints);
    });
    Guarded([this] { ShowLatitudeDistribution(BandStep()); });
}

template <class Window> static void CloseAndForget(Window*& window)
{
    if (!window)
        return;
    window->close();
    window->deleteLater();
    window = nullptr;
}

void TForm1::OpenDatabase(const QString& folder)
{
    std::error_code error;
    // A database's root stands for its working folder, ROOT/home/fof2db.
    std::filesystem::current_path(fof2::DatabaseWorkingFolder(folder.toStdString()).value_or(folder.toStdString()),
                                  error);
    if (error)
        throw WindowError(
            tr("Не удалось перейти в папку «%1»: %2").arg(folder, CoreText(fof2::ErrnoReason(error.value()))));
    store_ = fof2::NewStore();
    flux_ = {};
    MemoClear();
    // The windows of the database before are of it alone.
    CloseAndForget(mapWindow_);
    CloseAndForget(analysisWindow_);
    CloseAndForget(modelWindow_);
    for (TChart* chart : {Chart1, Chart2, Chart3}) {
        for (int i = 0; i < chart->SeriesCount(); ++i)
            chart->Series(i).Clear();
        chart->SetTitle("");
    }
    chart1Values_.Clear();
    chart2Pairs_.Clear();
    const QString shown = QString::fromStdString(fof2::ShownPath(std::filesystem::current_path()));
    setWindowTitle(tr("База данных fof2 — %1").arg(shown));
    QSettings().setValue("lastFolder", shown);
    FormCreate();
    if (stationMap_) // the map shows the new catalogue
        stationMap_->SetStations(*store_);
}

QString TForm1::LastFolder() { return QSettings().value("lastFolder").toString(); }

void TForm1::CreateDemoDatabase(const QString& folder, fof2::demo::Size size)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::filesystem::path work;
    try {
        work = fof2::demo::MakeDemoDatabase(folder.toStdString(), size, fof2::BundledDataDir());
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    OpenDatabase(QString::fromStdString(work.string()));
}

void TForm1::CreateNewDatabase(const QString& folder)
{
    const std::filesystem::path work = fof2::InitDatabase(folder.toStdString(), fof2::BundledDataDir());
    OpenDatabase(QString::fromStdString(work.string()));
    MemoAdd(tr("Новая база: рабочая папка %1, станции %2; станции добавляет «Импорт станции…»")
                .arg(QString::fromStdString(work.string()),
                     QString::fromStdString((work.parent_path().parent_path() / "base58").string())));
    FlushMemo();
}

std::vector<std::string> TForm1::ImportStation(const fof2::ImportRequest& request)
{
    const fof2::ImportReport report = fof2::ImportFiles(request);
    OpenDatabase(QString::fromStdString(std::filesystem::current_path().string())); // a new station joins the list
    for (const std::vector<std::string>* lines : {&report.rejected, &report.warnings, &report.summary})
        for (const std::string& line : *lines)
            MemoAdd(QString::fromStdString(line));
    FlushMemo();
    return report.summary;
}

void TForm1::ImportIndices(const QStringList& files)
{
    std::vector<std::pair<std::filesystem::path, std::string>> tables;
    for (const QString& file : files)
        tables.emplace_back(file.toStdString(), QFileInfo(file).fileName().toStdString());
    const fof2::IndexImportReport report = fof2::ImportIndexTables(store_->Folder, tables, false);
    for (const std::vector<std::string>* lines : {&report.rejected, &report.notes})
        for (const std::string& line : *lines)
            MemoAdd(QString::fromStdString(line));
    if (report.failure)
        throw fof2::Fof2Error(*report.failure);
    for (const std::string& line : report.summary)
        MemoAdd(QString::fromStdString(line));
    FlushMemo();
    LoadAndPlotFlux(); // the fits take the new record from now on
}

void TForm1::FollowInAnalysis(const fof2::FitRequest& request)
{
    if (analysisWindow_)
        analysisWindow_->Follow(request, FigureCaption(CurrentSelection(), 0));
}

void TForm1::OpenAnalysis()
{
    const fof2::Selection selection = CurrentSelection();
    fof2::FitRequest request = fof2::FitRequestOf(selection);
    if (CheckLati->isChecked())
        request.band = fof2::BandChoice{BandStep(), ListBox4->ItemIndex()};
    else
        fof2::CheckLoaded(*store_, selection.station);
    if (!analysisWindow_)
        analysisWindow_ = new TAnalysisWindow(
            this, [this](const fof2::FitRequest& r) { return fof2::Regress(*store_, r, progress_, MemoEcho()); },
            [this](const std::function<void()>& work) { Guarded(work); });
    analysisWindow_->show();
    analysisWindow_->raise();
    analysisWindow_->Follow(request, FigureCaption(CurrentSelection(), 0));
}

void TForm1::PushSelectionToControls()
{
    ListBox1->SetItemIndex(chosen_.station);
    if (QListWidgetItem* item = ListBox1->item(chosen_.station))
        ListBox1->scrollToItem(item);
    ListBox2->SetItemIndex(chosen_.month);
    ListBox3->SetItemIndex(chosen_.hour);
}

void TForm1::SelectStationAsClicked(int station)
{
    Guarded([&] {
        chosen_.station = station;
        PushSelectionToControls();
        ShowChosenStation();
    });
}

TStationFinder* TForm1::OpenFinder()
{
    auto* finder = new TStationFinder(this, *store_, [this](int station) { SelectStationAsClicked(station); });
    finder->setAttribute(Qt::WA_DeleteOnClose);
    finder->show();
    return finder;
}

TStationMap::Trends TForm1::StationTrendsNow()
{
    const fof2::Selection selection = CurrentSelection();
    fof2::FitRequest request = fof2::FitRequestOf(selection);
    request.keepSources = false;
    TStationMap::Trends trends{.trends = fof2::TrendsOfStations(*store_, request, 11, false, progress_),
                               .unit = QuantityUnit(selection.quantity, selection.series)};
    trends.caption.place = tr("Тренды станций");
    trends.caption.what =
        WhatIsFitted(selection.month, selection.localHour, selection.quantity, selection.proxy, selection.series);
    trends.caption.filters = FiltersOf(request);
    trends.caption.n = static_cast<int>(trends.trends.stations.size());
    return trends;
}

void TForm1::ShowStationMap()
{
    if (!stationMap_)
        stationMap_ = new TStationMap(
            this, [this](int station) { SelectStationAsClicked(station); },
            [this] {
                TStationMap::Trends trends;
                Guarded([&] { trends = StationTrendsNow(); });
                return trends;
            });
    stationMap_->SetStations(*store_);
    stationMap_->SetBands(bands_, ListBox4->ItemIndex());
    stationMap_->show();
    stationMap_->raise();
}

void TForm1::ShowAtlas()
{
    const fof2::Selection selection = CurrentSelection();
    fof2::TrendAtlas atlas = fof2::AtlasOf(*store_, fof2::FitRequestOf(selection), {}, progress_);
    fof2::CheckAtlasHasTrends(atlas);
    if (!atlasWindow_)
        atlasWindow_ =
            new TAtlasWindow(this, [this](int month, int hour) { Guarded([&, this] { ViewAtlasCell(month, hour); }); });
    atlasWindow_->SetAtlas(
        std::move(atlas), QuantityUnit(selection.quantity, selection.series),
        tr("%1 по %2").arg(QuantitySymbol(selection.quantity, selection.series), fof2::InfoOf(selection.proxy).label));
    atlasWindow_->show();
    atlasWindow_->raise();
}

void TForm1::ViewAtlasCell(int month, int hour)
{
    chosen_.month = month, chosen_.hour = hour;
    PushSelectionToControls();
    ShowStationMap();
    if (stationMap_->View->currentIndex() != 1)
        stationMap_->View->setCurrentIndex(1); // the trends of the month and hour now chosen
}

void TForm1::ShowEpochs()
{
    fof2::CheckStation(*store_, chosen_.station);
    if (!epochWindow_)
        epochWindow_ = new TEpochWindow(
            this,
            [this](double threshold, int before, int after) {
                // The station's foF2 in a store of its own, whatever characteristic the window shows.
                const int station = chosen_.station;
                const fof2::StorePtr own = fof2::CatalogueAndFluxOf(*store_);
                fof2::LoadStationQuietly(*own, station, fof2::kNoEcho);
                fof2::EnsureAp(*own);
                const std::vector<fof2::EpochKey> keys = fof2::StormOnsets(*own, threshold);
                return TEpochWindow::Epochs{QString::fromStdString(own->StationCode[station]),
                                            static_cast<int>(keys.size()),
                                            fof2::SuperposedEpochs(*own, station, keys, before, after)};
            },
            [this](const std::function<void()>& work) { Guarded(work); });
    epochWindow_->Recompute();
    epochWindow_->show();
    epochWindow_->raise();
}

void TForm1::ListBox1Click() { ShowChosenStation(); }

void TForm1::ShowChosenStation()
{
    const int station = chosen_.station;
    const fof2::Series series = SelectedSeries();
    ShowStation([&](const fof2::Echo& memo) {
        fof2::SelectStation(*store_, station, memo);
        if (!series.IsFoF2()) // the station's lines as ever, then the characteristic's values in place of foF2's
            fof2::LoadSeries(*store_, station, -1, series, memo);
    });
}

void TForm1::ShowStation(const std::function<void(const fof2::Echo&)>& select)
{
    // What belongs to the previous station goes: its values, its model, its fit, its flux days.
    Chart1->Series(0).Clear();
    ClearModelOverlay();
    Chart2->Series(0).Clear();
    if (!chart2Distribution_) {
        Chart2->Series(1).Clear();
        Chart2->SetTitle("");
    }
    Chart3->Series(1).Clear();
    chart1Values_.Clear();
    chart2Pairs_.Clear();
    MemoClear();
    select(MemoEcho());
    FlushMemo();
    Memo1->moveCursor(QTextCursor::Start); // the station's lines in view from their top
    Memo1->ensureCursorVisible();
}

bool TForm1::RerunBandInLatitudeMode()
{
    if (CheckLati->isChecked())
        RegressLatitudeBand();
    return CheckLati->isChecked();
}

void TForm1::ListBox2Click()
{
    if (!RerunBandInLatitudeMode() && CheckMon->isChecked())
        ViewStation();
}

void TForm1::ListBox3Click()
{
    if (!RerunBandInLatitudeMode() && CheckTime->isChecked())
        ViewStation();
}

void TForm1::ListBox4Click()
{
    if (stationMap_)
        stationMap_->SetBands(bands_, ListBox4->ItemIndex());
    RerunBandInLatitudeMode();
}
void TForm1::RadioGroup1Click() { RerunBandInLatitudeMode(); }

void TForm1::ComboBox1Change() { ShowLatitudeDistribution(BandStep()); }

bool TForm1::SelectBand(int step, int band)
{
    ComboBox1->setCurrentText(QString::number(step));
    ComboBox1Change();
    if (band < 0 || band >= ListBox4->count())
        return false;
    ListBox4->SetItemIndex(band);
    return true;
}

bool TForm1::Chart2ShowsFit() const { return !chart2Distribution_ && Chart2->Series(1).Count() == 2; }

void TForm1::ComboBox2Change() { RerunBandInLatitudeMode(); }

// The station is read again with the characteristic chosen, and what was shown is shown again of it.
void TForm1::ComboBox3Change()
{
    if (chosen_.station >= 0 && store_)
        ShowChosenStation();
    if (shown_ == 1)
        N1->trigger();
    else if (shown_ == 4)
        N4->trigger();
}

void TForm1::DerivationChange()
{
    if (SelectedSeries().derived)
        ComboBox3Change();
}

// The boxes exclude each other: a month box the "all months" box, an hour box the
// "all hours" box, and the latitude box all four. Only ticking acts, so the
// unticking it does never cascades.
static void UntickOthersWhenTicked(QCheckBox* box, std::initializer_list<QCheckBox*> others)
{
    if (box->isChecked())
        for (QCheckBox* other : others)
            other->setChecked(false);
}

void TForm1::CheckAllMonClick() { UntickOthersWhenTicked(CheckAllMon, {CheckMon, CheckLati}); }
void TForm1::CheckMonClick() { UntickOthersWhenTicked(CheckMon, {CheckAllMon, CheckLati}); }
void TForm1::CheckAllTimeClick() { UntickOthersWhenTicked(CheckAllTime, {CheckTime, CheckLati}); }
void TForm1::CheckTimeClick() { UntickOthersWhenTicked(CheckTime, {CheckAllTime, CheckLati}); }
void TForm1::CheckLatiClick() { UntickOthersWhenTicked(CheckLati, {CheckAllMon, CheckAllTime, CheckMon, CheckTime}); }

void TForm1::Button3Click() { MemoClear(); }

void TForm1::N1Click()
{
    shown_ = 1;
    ViewStation();
}
void TForm1::N2Click() { SaveStationData(); }
void TForm1::N3Click() { SaveRegressionTable(); }
void TForm1::N4Click()
{
    shown_ = 4;
    RegressLatitudeBand();
}

TForm1::Carried TForm1::Carry() const
{
    return {.station = ListBox1->ItemIndex(),
            .month = ListBox2->ItemIndex(),
            .hour = ListBox3->ItemIndex(),
            .allMonths = CheckAllMon->isChecked(),
            .allHours = CheckAllTime->isChecked(),
            .lati = CheckLati->isChecked(),
            .quantity = RadioGroup1->ItemIndex(),
            .proxy = ComboBox2->currentIndex(),
            .characteristic = ComboBox3->currentIndex(),
            .step = BandStep(),
            .band = ListBox4->ItemIndex(),
            .shown = shown_};
}

void TForm1::Resume(const Carried& c)
{
    if (!store_ || c.station < 0 || c.station >= store_->StationCount)
        return; // another database, or none: nothing to carry over
    ComboBox3->setCurrentIndex(std::max(0, c.characteristic));
    SelectStationAsClicked(c.station);
    ListBox2->SetItemIndex(c.month);
    ListBox3->SetItemIndex(c.hour);
    CheckAllMon->setChecked(c.allMonths);
    CheckAllTime->setChecked(c.allHours);
    CheckLati->setChecked(c.lati);
    RadioGroup1->SetItemIndex(std::max(0, c.quantity));
    ComboBox2->setCurrentIndex(std::max(0, c.proxy));
    SelectBand(c.step, std::max(0, c.band));
    if (c.shown == 1)
        N1->trigger();
    else if (c.shown == 4)
        N4->trigger();
}
void TForm1::N5Click() { ShowLatitudeDistribution(BandStep()); }

// RadioGroup1's items: 0 "fof2", 1 "Ne", 2 "dfof2", 3 "rfof2", as the quantities are listed.
fof2::Quantity TForm1::SelectedQuantity() const
{
    return fof2::kQuantities[std::max(0, RadioGroup1->ItemIndex())].quantity;
}

fof2::Proxy TForm1::SelectedProxy() const { return fof2::kProxies[std::max(0, ComboBox2->currentIndex())].proxy; }

fof2::Series TForm1::SelectedSeries() const
{
    fof2::Series series =
        fof2::SeriesNamed(kSeriesNames[std::max(0, ComboBox3->currentIndex())]).value_or(fof2::Series{});
    if (series.derived) {
        const auto checked = std::find_if(std::begin(HmFormulaActions), std::end(HmFormulaActions),
                                          [](const QAction* a) { return a->isChecked(); });
        series.derived = static_cast<fof2::HmFormula>(checked - std::begin(HmFormulaActions));
        series.modelFoE = ModelFoEAction->isChecked();
    }
    return series;
}

fof2::Selection TForm1::CurrentSelection() const
{
    if (chosen_.month < 0)
        throw WindowError(tr("Не выбран месяц"));
    if (chosen_.hour < 0)
        throw WindowError(tr("Не выбрано местное время"));
    const fof2::Selection selection{.station = chosen_.station,
                                    .month = chosen_.month,
                                    .localHour = chosen_.hour,
                                    .allMonths = CheckAllMon->isChecked(),
                                    .allHours = CheckAllTime->isChecked(),
                                    .quantity = SelectedQuantity(),
                                    .series = SelectedSeries(),
                                    .proxy = SelectedProxy()};
    fof2::CheckSeries(selection.quantity, selection.series);
    return selection;
}

void TForm1::ViewStation()
{
    const fof2::Selection selection = CurrentSelection();
    fof2::StationView view = fof2::ViewPoints(*store_, selection);
    Chart1->SetTimePositions(view.positions, selection.month);
    Chart1->Series(0).Clear();
    ClearModelOverlay();
    Chart2->Series(0).Clear();
    Chart2->Series(1).Clear();
    Chart2->SetTitle("");
    chart2Pairs_.Clear();
    Chart3->Series(1).Clear();
    Chart1->Series(0).AddXYs(view.values, kBlue);
    const bool plotted = !view.values.empty();
    chart1Values_ = {std::move(view.values), std::move(view.sources)};
    Chart3->Series(1).AddXYs(view.fluxMarkers, kRed);
    // The time chart is the quantity over the years, not against the index.
    FigureCaptionParts series = FigureCaption(selection, static_cast<int>(chart1Values_.points.size()));
    series.what = WhatIsShown(selection.allMonths ? std::nullopt : std::optional(selection.month),
                              selection.allHours ? std::nullopt : std::optional(selection.localHour),
                              selection.quantity, selection.series);
    SetFigureCaption(Chart1, series);
    Chart1->yAxis->setLabel(QuantityAxis(fof2::Quantity::FoF2, selection.series));
    // The model is foF2's: it is drawn over foF2 alone.
    if (plotted && selection.OneMonthAndHour() && ModelOverlayAction->isChecked() && selection.series.IsFoF2()) {
        if (Chart1->SeriesCount() == 1) // the model's line is a series of its own, made when first asked for
            Chart1->AddSeries(TChartSeries::Kind::Line, QColor(0, 140, 0), 2, tr("модель URSI"));
        Chart1->Series(1).AddXYs(fof2::ModelOfYears(*store_, selection), QColor(0, 140, 0));
    }
    if (view.fit) {
        ShowFit(*view.fit, selection);
        fof2::ThrowIfNoSolution(*view.fit);
        FollowInAnalysis(fof2::FitRequestOf(selection));
    }
    if (plotted)
        ApplyYearRange(view.minYear, view.maxYear);
}

void TForm1::ShowFit(fof2::FitResult& fit, const fof2::Selection& selection, bool told)
{
    if (fit.outcome == fof2::FitResult::Outcome::TooFewPairs && !tableRunning_) // before the pairs go to the chart
        MemoAdd(fof2::WhyNotMade(fit));
    TChartSeries& line = Chart2->Series(1);
    chart2Distribution_ = false;
    ShowDistributionBars({});
    chart2Axes_[0] = fof2::InfoOf(selection.proxy).label;
    chart2Axes_[1] = QuantitySymbol(selection.quantity, selection.series);
    chart2Quantity_ = selection.quantity;
    chart2Series_ = selection.series;
    const bool indexAlone = chart2Axes_[0].startsWith("MgII"); // an index without a unit, not a flux in sfu
    Chart2->xAxis->setLabel(chart2Axes_[0] + (indexAlone ? QString() : tr(", с.е.п.")));
    Chart2->yAxis->setLabel(QuantityAxis(selection.quantity, selection.series));
    UseValueTicks(Chart2->yAxis, selection.quantity == fof2::Quantity::Ne);
    chart2Pairs_ = {fit.pairs, fit.sources};
    Chart2->Series(0).Assign(std::move(fit.pairs), kBlue);
    line.Clear();
    Chart2->SetTitle("");
    SetFigureCaption(Chart2, FigureCaption(selection, fit.n)); // what the chart holds now, fitted or not
    if (fit.outcome != fof2::FitResult::Outcome::Made)
        return;
    for (const fof2::PlotPoint& p : fit.line)
        line.AddXY(p.x, p.y, kRed);
    if (told)
        MemoAdd(QString::fromStdString(fit.report));
    Chart2->SetTitle(QString::fromStdString(fit.report));
    Chart2->SetSubtitle(QString::fromStdString(fof2::QualityLine(fit)));
}

void TForm1::RegressLatitudeBand()
{
    const fof2::Selection selection = CurrentSelection();
    fof2::FitRequest request = fof2::FitRequestOf(selection);
    request.band = fof2::BandChoice{BandStep(), ListBox4->ItemIndex()};
    fof2::FitResult fit = fof2::Regress(*store_, request, progress_, MemoEcho());
    ShowFit(fit, selection);
    fof2::ThrowIfNoSolution(fit);
    FollowInAnalysis(request);
    if (fit.reloadError)
        throw WindowError(tr("Регрессия по полосе выполнена, но данные выбранной станции не загружены снова: %1")
                              .arg(CoreText(*fit.reloadError)));
}

void TForm1::SaveRegressionTable(bool writeFiles)
{
    const fof2::Selection selection = CurrentSelection();
    const int s = selection.station;
    tableRunning_ = true; // its cells without a fit are told once, after it
    const auto done = qScopeGuard([this] { tableRunning_ = false; });
    const auto showCell = [&](fof2::FitResult& fit) { ShowFit(fit, selection); };
    const fof2::RegressionTable table =
        writeFiles ? fof2::SaveRegressionTable(*store_, s, fof2::FitRequestOf(selection), showCell, progress_)
                   : fof2::RegressionTableOf(*store_, s, fof2::FitRequestOf(selection), showCell, progress_);
    if (writeFiles && table.CellsWithoutFit() > 0)
        MemoAdd(table.Note(fof2::ShownPath(table.file)));
    // The fit chart comes back to the cell the lists select, not the last one the table made;
    // its report line was told with the table's.
    if (selection.OneMonthAndHour()) {
        fof2::FitResult chosen = fof2::Regress(*store_, fof2::FitRequestOf(selection));
        ShowFit(chosen, selection, false);
    }
    if (!mapWindow_)
        mapWindow_ = new TMapWindow(this, [this](const TMapWindow::Origin& origin, int month, int hour) {
            Guarded([&, this] { ViewMapCell(origin, month, hour); });
        });
    mapWindow_->SetTable({s, store_->StationCode[s], selection.quantity, selection.proxy, selection.series}, table);
    mapWindow_->show();
    mapWindow_->raise();
}

void TForm1::ViewMapCell(const TMapWindow::Origin& origin, int month, int hour)
{
    // The cell is viewed as the table was made: its station, quantity and index are selected first.
    if (origin.station >= store_->StationCount || store_->StationCode[origin.station] != origin.code)
        throw WindowError(tr("Карта построена для станции %1, которой в каталоге на прежнем месте больше нет")
                              .arg(QString::fromStdString(origin.code)));
    const std::string series = fof2::NameOf(origin.series);
    const auto item = std::find_if(std::begin(kSeriesNames), std::end(kSeriesNames),
                                   [&](const char* name) { return series == name; });
    const bool otherValues = SelectedSeries().characteristic != origin.series.characteristic ||
                             SelectedSeries().derived != origin.series.derived;
    ComboBox3->setCurrentIndex(static_cast<int>(item - std::begin(kSeriesNames)));
    if (origin.series.derived) {
        HmFormulaActions[static_cast<int>(*origin.series.derived)]->setChecked(true);
        ModelFoEAction->setChecked(origin.series.modelFoE);
    }
    const bool otherStation =
        chosen_.station != origin.station || store_->LoadedStation != origin.station || otherValues;
    chosen_ = {origin.station, month, hour};
    PushSelectionToControls();
    if (otherStation)
        ShowChosenStation();
    RadioGroup1->SetItemIndex(static_cast<int>(origin.quantity));
    ComboBox2->setCurrentIndex(static_cast<int>(origin.proxy));
    CheckAllMon->setChecked(false);
    CheckAllTime->setChecked(false);
    ViewStation();
}

void TForm1::SaveStationData()
{
    const fof2::StationExport exported = fof2::SaveStationData(*store_, CurrentSelection());
    if (const std::optional<fof2::Message> note = exported.Note())
        MemoAdd(*note);
    MemoAdd(
        tr("Записано строк %1 в %2").arg(exported.rows).arg(QString::fromStdString(fof2::ShownPath(exported.file))));
}

int TForm1::BandStep() const { return fof2::ParseStep(ComboBox1->currentText().toStdString()); }

void TForm1::ShowLatitudeDistribution(int step)
{
    const fof2::Distribution distribution = fof2::LatitudeDistribution(*store_, step);
    ListBox4->Clear();
    for (const std::string& band : distribution.bands)
        AddItem(ListBox4, new QListWidgetItem(QString::fromStdString(band)));
    Chart2->Series(0).Clear();
    Chart2->Series(1).Clear();
    Chart2->Series(1).AddXYs(distribution.points, kRed);
    ShowDistributionBars(distribution);
    Chart2->SetTitle(tr("Распределение количества станций по широте"));
    SetFigureCaption(Chart2,
                     tr("Число станций по полосам широт шага %1°, всего %2").arg(step).arg(store_->StationCount));
    Chart2->xAxis->setLabel(tr("Широта, °"));
    Chart2->yAxis->setLabel(tr("Число станций"));
    UseCountTicks(Chart2->yAxis);
    chart2Distribution_ = true;
    chart2Pairs_.Clear();
    ListBox4->SetItemIndex(distribution.selected);
    bands_ = distribution;
    if (stationMap_)
        stationMap_->SetBands(bands_, distribution.selected);
}

// The counts drawn as bars over their bands, centred on them; Series(1) keeps
// them at the bands' lower edges, as the copied data and the tooltips give them,
// and is drawn again when it holds a fit's line. No bands: no bars.
void TForm1::ShowDistributionBars(const fof2::Distribution& distribution)
{
    if (!distributionBars_) {
        distributionBars_ = new QCPBars(Chart2->xAxis, Chart2->yAxis);
        distributionBars_->setName(tr("станций в полосе"));
        distributionBars_->setPen(QPen(kRed));
        distributionBars_->setBrush(QColor(255, 0, 0, 90));
    }
    QVector<double> centres, counts;
    for (const fof2::PlotPoint& p : distribution.points)
        centres << p.x + distribution.step / 2.0, counts << p.y;
    distributionBars_->setWidth(distribution.step);
    distributionBars_->setData(centres, counts, true);
    const bool bars = !distribution.points.empty();
    distributionBars_->setVisible(bars);
    Chart2->graph(1)->setVisible(!bars);
    Chart2->Changed();
}

void TForm1::LoadAndPlotFlux()
{
    flux_ = fof2::LoadFluxRecord(*store_, MemoEcho());
    PlotFlux(fof2::FluxOverview(*store_, flux_));
}

void TForm1::PlotFlux(const std::vector<fof2::PlotPoint>& points)
{
    TChartSeries& series = Chart3->Series(0);
    series.Clear();
    series.AddXYs(points, kBlue);
    if (!points.empty()) // with no flux at all the range stays as it was
        ApplyYearRange(store_->MinYear, store_->MaxYear);
}

void TForm1::ApplyYearRange(int minYear, int maxYear)
{
    Chart3->SetMinimum(-1);
    Chart3->SetMaximum(maxYear + 1);
    Chart3->SetMinimum(minYear);
    Chart1->SetRange(Chart3->Minimum(), Chart3->Maximum());
}

void TForm1::ClearModelOverlay()
{
    if (Chart1->SeriesCount() > 1)
        Chart1->Series(1).Clear();
}

void TForm1::ShowModelOverlay()
{
    if (!chart1Values_.points.empty()) // the view shown gains or loses its model
        ViewStation();
}

void TForm1::ShowModel()
{
    const fof2::Selection selection = CurrentSelection();
    fof2::CheckLoaded(*store_, selection.station);
    if (!modelWindow_)
        modelWindow_ = new TModelWindow(
            this,
            [this](int year, fof2::Maps maps) {
                const fof2::Selection now = CurrentSelection();
                fof2::CheckLoaded(*store_, now.station);
                // The window's way out of a year the flux record does not cover is its year box.
                return fof2::ModelDayOf(*store_, now.station, year, now.month, maps,
                                        tr("выберите год, который покрывает запись потока").toStdString());
            },
            [this](const std::function<void()>& work) { Guarded(work); });
    // The station's last year with flux comes first.
    int year = fof2::kFluxFirstYear;
    for (int y = 0; y < store_->YearCount; ++y)
        if (fof2::HasFluxSlot(store_->Years[y]))
            year = std::max(year, store_->Years[y]);
    modelWindow_->show();
    modelWindow_->raise();
    modelWindow_->Follow(QString::fromStdString(store_->StationCode[selection.station]), year);
}

// A figure's caption: the station with its name and coordinates (or the band), the
// month and local hour, the quantity against the index, and n.
FigureCaptionParts TForm1::FigureCaption(const fof2::Selection& selection, int n) const
{
    FigureCaptionParts parts;
    if (CheckLati->isChecked() && ListBox4->currentItem()) {
        parts.place = tr("полоса широт %1°").arg(ListBox4->currentItem()->text());
    } else if (selection.station >= 0 && selection.station < store_->StationCount) {
        const auto s = static_cast<size_t>(selection.station);
        parts.place = QString::fromStdString(store_->StationCode[s]);
        parts.placeDetail = QString::fromStdString(store_->StationName[s]) + ", " +
                            Coordinates(store_->Latitude[s], store_->Longitude[s]);
    }
    parts.what = WhatIsFitted(selection.allMonths ? std::nullopt : std::optional(selection.month),
                              selection.allHours ? std::nullopt : std::optional(selection.localHour),
                              selection.quantity, selection.proxy, selection.series);
    parts.n = n;
    return parts;
}
