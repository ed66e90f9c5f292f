// fof2db — GPL-3.0-or-later
// "Найти станцию…" (Ctrl+F): a code or part of a name lists the matching stations
// with their names and coordinates; Enter selects one as a click on the list would.
#pragma once
#include "store/store.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <functional>

class TStationFinder : public QDialog {
    Q_OBJECT
public:
    using Choose = std::function<void(int station)>;
    TStationFinder(QWidget* parent, const fof2::Store& store, Choose choose);

    QLineEdit* Query;
    QListWidget* Matches; // each item holds its station's index

private:
    void Filter(const QString& text);
    void ChooseCurrent();
    bool eventFilter(QObject* watched, QEvent* event) override;

    const fof2::Store& store_;
    Choose choose_;
};

// "CODE — Name, широта …°, долгота …°": how a station is named to the user.
QString StationLabel(const fof2::Store& store, int station);
QString StationLabel(const QString& code, const std::string& name, float latitude, float longitude);
