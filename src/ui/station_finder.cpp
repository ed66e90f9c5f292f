// fof2db — GPL-3.0-or-later
#include "station_finder.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

QString StationLabel(const fof2::Store& store, int station)
{
    return StationLabel(QString::fromStdString(store.StationCode[station]), store.StationName[station],
                        store.Latitude[station], store.Longitude[station]);
}

QString StationLabel(const QString& code, const std::string& name, float latitude, float longitude)
{
    return QCoreApplication::translate("TStationFinder", "%1 — %2, широта %3°, долгота %4°")
        .arg(code, QString::fromStdString(name))
        .arg(latitude, 0, 'f', 2)
        .arg(longitude, 0, 'f', 2);
}

TStationFinder::TStationFinder(QWidget* parent, const fof2::Store& store, Choose choose)
    : QDialog(parent), store_(store), choose_(std::move(choose))
{
    setWindowTitle(tr("Найти станцию"));
    resize(420, 360);
    Query = new QLineEdit(this);
    Query->setPlaceholderText(tr("Код или часть названия"));
    Matches = new QListWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Query);
    layout->addWidget(Matches);
    connect(Query, &QLineEdit::textChanged, this, &TStationFinder::Filter);
    connect(Query, &QLineEdit::returnPressed, this, &TStationFinder::ChooseCurrent);
    connect(Matches, &QListWidget::itemActivated, this, &TStationFinder::ChooseCurrent);
    Query->installEventFilter(this); // the arrow keys move through the matches while typing
    Filter("");
}

void TStationFinder::Filter(const QString& text)
{
    Matches->clear();
    const QString query = text.trimmed();
    for (int s = 0; s < store_.StationCount; ++s) {
        const QString code = QString::fromStdString(store_.StationCode[s]);
        const QString name = QString::fromStdString(store_.StationName[s]);
        if (!code.contains(query, Qt::CaseInsensitive) && !name.contains(query, Qt::CaseInsensitive))
            continue;
        auto* item = new QListWidgetItem(StationLabel(store_, s), Matches);
        item->setData(Qt::UserRole, s);
    }
    Matches->setCurrentRow(0);
}

void TStationFinder::ChooseCurrent()
{
    const QListWidgetItem* item = Matches->currentItem();
    if (!item)
        return;
    accept();
    choose_(item->data(Qt::UserRole).toInt());
}

bool TStationFinder::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Query && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            const int row = Matches->currentRow() + (key == Qt::Key_Down ? 1 : -1);
            if (row >= 0 && row < Matches->count())
                Matches->setCurrentRow(row);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
