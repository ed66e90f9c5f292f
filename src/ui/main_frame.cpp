// fof2db — GPL-3.0-or-later
#include "main_frame.h"

#include <QMenuBar>
#include <QMessageBox>

// Builds the main window around one form and borrows that form's actions for its menus. The
// constructor creates the form first, because the title and the menu entries are read from it.
// Menu commands then run in the form itself, and only the About box is handled here.
TMainFrame::TMainFrame(TForm1::OpeningRead opening, QString version) : version_(std::move(version))
{
    form_ = new TForm1(TForm1::ShowErrorBox, this, std::move(opening));
    // A widget with a window flag stays a separate window even when it has a parent, so the flag
    // is cleared before embedding.
    form_->setWindowFlags(Qt::Widget);
    setCentralWidget(form_);
    // The signal reports only later changes, so the current title is copied once first.
    setWindowTitle(form_->windowTitle());
    connect(form_, &QWidget::windowTitleChanged, this, &QWidget::setWindowTitle);
    TForm1& f = *form_;
    QMenu* base = menuBar()->addMenu(tr("База"));
    base->addActions({f.OpenAction, f.NewAction, f.DemoAction, f.ImportAction, f.IndicesAction});
    base->addSeparator();
    base->addAction(f.N2);
    QMenu* analysis = menuBar()->addMenu(tr("Анализ"));
    analysis->addActions({f.N1, f.N3, f.N4, f.N5});
    analysis->addSeparator();
    analysis->addActions({f.AnalysisAction, f.AtlasAction, f.ModelAction, f.EpochAction});
    // addMenu does not take ownership of an existing menu.
    analysis->addMenu(f.HmFormulaMenu);
    QMenu* view = menuBar()->addMenu(tr("Вид"));
    view->addActions({f.FindAction, f.StationMapAction, f.ModelOverlayAction});
    view->addSeparator();
    view->addAction(f.LanguageAction);
    QMenu* help = menuBar()->addMenu(tr("Справка"));
    connect(help->addAction(tr("О программе")), &QAction::triggered, this, &TMainFrame::ShowAbout);
}

void TMainFrame::ShowAbout()
{
    // The version is filled in after translation, so a translated text must keep %1.
    QMessageBox::about(
        this, tr("О программе"),
        tr("<b>fof2db %1</b><p>Часовые значения foF2 ионосферных станций и солнечный поток F10.7: просмотр, "
           "регрессии, таблицы, тренды и эталонная модель.</p>"
           "<p>Данные программы:</p><ul>"
           "<li>суточный наблюдённый и приведённый к 1 а. е. поток F10.7 и индексы Ap с 1958 года "
           "из таблицы космической погоды CelesTrak SW-All.csv;</li>"
           "<li>карты foF2 CCIR и URSI (Рек. МСЭ-R P.1239) в распространении PyIRI (лицензия MIT);</li>"
           "<li>геомагнитное поле IGRF-14 (IAGA, 2024).</li></ul>"
           "<p>Лицензия GPL-3.0-or-later.</p>")
            .arg(version_));
}
