// fof2db — GPL-3.0-or-later
// The main window: it owns the station store and every control, and binds the
// controls to the analyses of the core.
#pragma once
#include "analysis_window.h"
#include "atlas_window.h"
#include "epoch_window.h"
#include "figure_caption.h"
#include "chart.h"
#include "dated_points.h"
#include "list_box.h"
#include "map_window.h"
#include "model_window.h"
#include "radio_group.h"
#include "station_finder.h"
#include "start_panel.h"
#include "station_map.h"

#include "analysis/fit.h"
#include "analysis/opening.h"
#include "analysis/selection.h"
#include "archive/station_import.h"
#include "archive/demo_database.h"
#include "store/sinks.h"
#include "store/calendar.h"
#include "store/flux_file.h"
#include "store/store.h"

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QWidget>
#include <functional>
#include <future>
#include <memory>
#include <string>

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // How an error reaches the user: by default a message box titled with the
    // application's title.
    using ErrorSink = std::function<void(QWidget* window, const QString& message)>;
    static void ShowErrorBox(QWidget* window, const QString& message);

    // The opening of the working folder's database (its catalogue, default station
    // and flux), read on a thread of its own, as while Qt is set up. Nothing when
    // the folder holds no catalogue; a window given nothing reads it itself.
    using OpeningRead = std::future<fof2::Opening>;
    static OpeningRead ReadOpeningInBackground();
    explicit TForm1(ErrorSink showError = ShowErrorBox, QWidget* parent = nullptr, OpeningRead opening = {});
    ~TForm1() override;

    const fof2::Store& StationStore() const { return *store_; }
    TMapWindow* MapWindow() const { return mapWindow_; } // the map of the last regression table, if any
    TAnalysisWindow* AnalysisWindow() const { return analysisWindow_; }
    TModelWindow* ModelWindow() const { return modelWindow_; }
    void OpenAnalysis(); // the analysis window for the current selection (or band in latitude mode)
    void RedrawCharts(); // draws at once what the charts were given and have not drawn yet (for a screenshot)

    // The commands of the database, run by their menu items after their dialogs.
    void OpenDatabase(const QString& folder); // start-up again in that working folder, remembered
    void CreateDemoDatabase(const QString& folder, fof2::demo::Size size = fof2::demo::Size::Full); // then opened
    void CreateNewDatabase(const QString& folder); // an empty one at folder (its root), then opened
    // "Импорт индексов…": F10.7 and Ap tables into f107.bin and ap.bin, as fof2db-cli flux import; the report in Memo1.
    void ImportIndices(const QStringList& files);
    // The import; its report in Memo1, its summary lines returned.
    std::vector<std::string> ImportStation(const fof2::ImportRequest& request);
    static QString LastFolder();              // the working folder last opened, if any
    void SaveLog(const QString& file);        // "Сохранить журнал…": Memo1's text
    void SelectStationAsClicked(int station); // as a click on ListBox1 would
    // What a change of language carries to the window made anew: the selection,
    // the quantity and index, the band, and the fit last shown (month or band).
    struct Carried {
        int station = -1, month = 0, hour = 0;
        bool allMonths = false, allHours = false, lati = false;
        int quantity = 0, proxy = 0, characteristic = 0, step = 5, band = 0;
        int shown = 0; // 1 the month's view (N1), 4 the band's fit (N4), 0 none
    };
    Carried Carry() const;
    void Resume(const Carried& carried); // as a user would choose it all again
    // As typing the step and clicking a band would; false for a band the step has not.
    bool SelectBand(int step, int band);
    void MapRegressionTable() { SaveRegressionTable(false); } // the table's map, no file written
    bool Chart2ShowsFit() const; // Chart2 holds a line fitted to its pairs, not the distribution or too few pairs
    TStationMap* StationMap() const { return stationMap_; }
    void ShowStationMap(); // "Карта станций…"
    TAtlasWindow* AtlasWindow() const { return atlasWindow_; }
    void ShowAtlas(); // "Атлас трендов…": every station, month and hour of the chosen quantity and index
    void ViewAtlasCell(int month, int hour); // the station trend map of that month and hour
    TEpochWindow* EpochWindow() const { return epochWindow_; }
    void ShowEpochs();                      // "Наложенные эпохи бурь…" of the chosen station
    TStationMap::Trends StationTrendsNow(); // each station's trend for the chosen month and hour
    TStationFinder* OpenFinder();           // "Найти станцию…", shown and not waited for

    TListBox* ListBox1;
    QPlainTextEdit* Memo1;
    QGroupBox* GroupBox1;
    QFrame* Panel1;
    QCheckBox* CheckMon;
    TListBox* ListBox2;
    QCheckBox* CheckAllMon;
    QFrame* Panel2;
    QCheckBox* CheckTime;
    TListBox* ListBox3;
    QCheckBox* CheckAllTime;
    QFrame* Panel3;
    QCheckBox* CheckLati;
    QLabel* Label4;
    QComboBox* ComboBox1;
    TListBox* ListBox4;
    TRadioGroup* RadioGroup1;
    QComboBox* ComboBox2; // solar proxy of the fits: F10.7 (as the fits have always used), F10.7A, P
    QComboBox* ComboBox3; // the characteristic the charts, fits and tables are of: foF2 (as always), foE, hmF2 …
    TChart* Chart1;
    TChart* Chart2;
    TChart* Chart3;
    QProgressBar* ProgressBar1;
    QPushButton* Button3;
    QMenu* PopupMenu1;
    QAction* N1;
    QAction* N2;
    QAction* N3;
    QAction* N4;
    QAction* N5;
    QAction* OpenAction;          // "Открыть базу…", Ctrl+O
    QAction* DemoAction;          // "Создать демонстрационную базу…", Ctrl+D
    QAction* ImportAction;        // "Импорт станции…", Ctrl+I
    QAction* IndicesAction;       // "Импорт индексов…": the daily F10.7 and Ap
    QAction* AnalysisAction;      // "Анализ регрессии…", Ctrl+R
    QAction* FindAction;          // "Найти станцию…", Ctrl+F
    QAction* StationMapAction;    // "Карта станций…"
    QAction* AtlasAction;         // "Атлас трендов…"
    QAction* EpochAction;         // "Наложенные эпохи бурь…"
    QAction* NewAction;           // "Новая база…": an empty database, as fof2db-cli init makes it
    QAction* ModelAction;         // "Модель…": the model's day beside the observed medians
    QAction* ModelOverlayAction;  // "Модель на графике foF2": the model of each year on Chart1
    QAction* LanguageAction;      // "Язык окна: English", or back to Russian in English
    QMenu* HmFormulaMenu;         // "hmF2 из M(3000)F2": how the series hmF2-m3000 is derived
    QAction* HmFormulaActions[3]; // Shimazaki's, Bilitza's (checked at first) or Dudeney's formula, one at a time
    QAction* ModelFoEAction;      // "foE модели, где нет измеренной": Bilitza's and Dudeney's foE
    TStartPanel* StartPanel;      // over the charts while the folder holds no database

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateControls();
    void SetPointTexts(); // what the charts' tooltips say of a point
    void BindHandlers();
    // Runs a handler; an error ends it and is shown, and the window goes on.
    void Guarded(const std::function<void()>& handler);
    void MemoAdd(const QString& line);       // a text of the window's own, in its language
    void MemoAdd(const fof2::Message& line); // a line of the core, translated here
    fof2::Echo MemoEcho();
    void FlushMemo();
    void MemoClear();

    // Handlers, named after their control and event.
    void FormCreate(OpeningRead opening = {});
    void ListBox1Click();
    void ListBox2Click();
    void ListBox3Click();
    void ListBox4Click();
    void RadioGroup1Click();
    void ComboBox2Change();
    void ComboBox3Change();
    void DerivationChange(); // the formula or foE source of hmF2-m3000 chosen
    void ComboBox1Change();
    void CheckAllMonClick();
    void CheckMonClick();
    void CheckAllTimeClick();
    void CheckTimeClick();
    void CheckLatiClick();
    void Button3Click();
    void N1Click();
    int shown_ = 0; // the last of N1 and N4 run, for Carry
    void N2Click();
    void N3Click();
    void N4Click();
    void N5Click();

    // Commands.
    void ViewStation(); // of the current selection, ending with its fit for one month and hour
    // A newly selected station: what belonged to the previous one goes, then
    // `select` reads the station, echoing its lines to Memo1.
    void ShowStation(const std::function<void(const fof2::Echo&)>& select);
    void LoadAndPlotFlux(); // the start-up's flux step
    void PlotFlux(const std::vector<fof2::PlotPoint>& points);
    void ApplyYearRange(int minYear, int maxYear); // the Chart3 bottom axis (and Chart1's) to minYear … maxYear + 1
    void RegressLatitudeBand();
    void SaveRegressionTable(bool writeFiles = true); // N3; without the files for a figure of its map
    void SaveStationData();
    int BandStep() const; // the step box's text, read as a step
    void ShowLatitudeDistribution(int step);
    void ShowDistributionBars(const fof2::Distribution& distribution);
    FigureCaptionParts FigureCaption(const fof2::Selection& selection, int n) const;
    QCPBars* distributionBars_ = nullptr;
    bool RerunBandInLatitudeMode(); // the band fit again when CheckLati is ticked; tells whether it ran

    void ShowModel();
    void ShowModelOverlay(); // the view again, with or without the model's line
    void ClearModelOverlay();
    void ViewMapCell(const TMapWindow::Origin& origin, int month, int hour); // a cell of the map, as its table was made
    // Scatter (its pairs are taken), line and report on Chart2 and Memo1.
    void ShowFit(fof2::FitResult& fit, const fof2::Selection& selection, bool told = true); // told: its report to Memo1
    fof2::Quantity SelectedQuantity() const;
    fof2::Proxy SelectedProxy() const;
    fof2::Series SelectedSeries() const;
    // Station, month, hour (the member below), the "Все" boxes, quantity and index;
    // a month or hour not chosen is an error.
    fof2::Selection CurrentSelection() const;
    // The chosen station, month and hour: ListBox1–3 follow it, set from here, and
    // it follows their choice; the handlers read it, never the lists. A month or
    // hour of −1 is none chosen.
    struct Chosen {
        int station = -1, month = -1, hour = -1;
    } chosen_;
    void PushSelectionToControls();
    void ShowChosenStation(); // reads the chosen station and shows it
    // Moves ProgressBar1 and repaints; user input waits until the command ends.
    fof2::Progress progress_;
    QElapsedTimer sinceRepaint_;
    bool stepErrorPending_ = false; // the step box holds a wrong step not yet told
    bool tableRunning_ = false;     // the regression table shows its cells' fits
    bool controlsMade_ = false;     // resizeEvent has every control to place
    bool interactive_ = false;      // errors go to message boxes: a user is there to use the start panel
    QStringList pendingMemo_;
    TMapWindow* mapWindow_ = nullptr;
    TAnalysisWindow* analysisWindow_ = nullptr;
    TStationMap* stationMap_ = nullptr;
    TAtlasWindow* atlasWindow_ = nullptr;
    TEpochWindow* epochWindow_ = nullptr;
    TModelWindow* modelWindow_ = nullptr;
    fof2::Distribution bands_;                              // the latitude bands ListBox4 shows
    void FollowInAnalysis(const fof2::FitRequest& request); // the analysis window takes the main window's fit
    // What the charts show now, for their tooltips and copied data.
    DatedPoints chart1Values_;
    DatedPoints chart2Pairs_;
    bool chart2Distribution_ = true;
    QString chart2Axes_[2];
    fof2::Quantity chart2Quantity_ = fof2::Quantity::FoF2;
    fof2::Series chart2Series_;

    fof2::StorePtr store_;
    fof2::FluxLoad flux_;
    ErrorSink showError_;
};
