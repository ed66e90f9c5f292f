// fof2db — GPL-3.0-or-later
// "Импорт станции…": the files, their format and the station they go into, as
// fof2db-cli import takes them.
#pragma once
#include "archive/station_import.h"
#include "store/store.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <string>
#include <vector>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

class TImportDialog : public QDialog {
    Q_OBJECT
public:
    // run(request) imports and gives the summary lines; an error it throws is shown
    // in the dialog, which stays open with the files chosen. Without it the
    // dialog only asks (Request()). The catalogue, when given, names the code of
    // an ASWFC file's station.
    using Run = std::function<std::vector<std::string>(const fof2::ImportRequest& request)>;
    explicit TImportDialog(QWidget* parent, Run run = {}, const fof2::Store* catalogue = nullptr);
    void Import(); // what "Импорт" does: the import, then its summary or its error in Status
    // Into a folder that is no database's, the dialog offers a new database there:
    // makeHere(folder) makes and opens it, and the import goes on into it.
    using MakeDatabase = std::function<void(const QString& folder)>;
    void SetMakeDatabase(MakeDatabase makeHere) { makeHere_ = std::move(makeHere); }
    // With no code typed: the station of the first file (its location line, or the
    // ASWFC centre's number and the catalogue's station at its place), filled in
    // and shown in Status for the user to confirm.
    void GuessStation();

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
    QLabel* Status; // the error of the last try, or the summary of the import made

    // What the fields ask for; a Fof2Error when no file is given. An empty code is
    // the listing's own, a column of 1 the one its header names foF2.
    fof2::ImportRequest Request() const;

private:
    Run run_;
    MakeDatabase makeHere_;
    std::vector<std::string> RunAsking(fof2::ImportRequest request);
    const fof2::Store* catalogue_;
    QPushButton* okButton_;
    bool done_ = false; // imported: "Готово" closes
};
