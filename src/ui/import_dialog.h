// fof2db — GPL-3.0-or-later
// "Импорт станции…": the files, their format and the station they go into, as
// fof2db-cli import takes them.
#pragma once
#include "archive/station_import.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>

class TImportDialog : public QDialog {
    Q_OBJECT
public:
    explicit TImportDialog(QWidget* parent);

    QListWidget* Files;
    QComboBox* Format; // "по содержимому", "ASWFC", "CSV"
    QSpinBox* Column;
    QSpinBox* MinCs;
    QLineEdit* Code;
    QCheckBox* NewStation; // the fields below make the catalogue record
    QLineEdit* Name;
    QDoubleSpinBox* Longitude;
    QDoubleSpinBox* Latitude;
    QCheckBox* Replace;
    QCheckBox* KeepQualified;

    // What the fields ask for; a Fof2Error when no file is given. An empty code is
    // the listing's own, a column of 1 the one its header names foF2.
    fof2::ImportRequest Request() const;
};
