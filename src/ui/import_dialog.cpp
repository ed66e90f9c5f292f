// fof2db — GPL-3.0-or-later
#include "import_dialog.h"

#include "archive/new_database.h"

#include "language.h"
#include "window_error.h"

#include "archive/station_guess.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

TImportDialog::TImportDialog(QWidget* parent, Run run, const fof2::Store* catalogue)
    : QDialog(parent), run_(std::move(run)), catalogue_(catalogue)
{
    setWindowTitle(tr("Импорт станции"));
    auto* form = new QFormLayout;
    Files = new QListWidget(this);
    auto* add = new QPushButton(tr("Добавить файлы…"), this);
    connect(add, &QPushButton::clicked, this, [this] {
        Files->addItems(QFileDialog::getOpenFileNames(
            this, tr("Файлы станции"), QString(), tr("Файлы архивов (*.csv *.txt *.gz *.[0-9][0-9]);;Все файлы (*)")));
        GuessStation();
    });
    auto* files = new QVBoxLayout;
    files->addWidget(Files);
    files->addWidget(add);
    form->addRow(tr("Файлы:"), files);
    Format = new QComboBox(this);
    // The items after the first in fof2::ArchiveFormat's order.
    static_assert(static_cast<int>(fof2::ArchiveFormat::Aswfc) == 0 &&
                  static_cast<int>(fof2::ArchiveFormat::Nict) == 5);
    Format->addItems({tr("по содержимому"), tr("ASWFC (годовые файлы)"), tr("CSV (отметки времени)"),
                      tr("URSI IIWG (станция-месяц)"), tr("SAO-XML"), tr("SAO 4 (записи ионограмм)"),
                      tr("NICT (японское время)")});
    form->addRow(tr("Формат:"), Format);
    Column = new QSpinBox(this);
    Column->setRange(1, 1000); // 1, the time stamp's own column, stands for "by the header"
    Column->setSpecialValueText(tr("по заголовку (foF2)"));
    Column->setToolTip(tr("Столбец значения foF2 в списке, считая отметку времени первым"));
    form->addRow(tr("Столбец списка:"), Column);
    MinCs = new QSpinBox(this);
    MinCs->setRange(-1, 999);
    MinCs->setValue(0);
    MinCs->setToolTip(tr("Только измерения с оценкой достоверности CS не ниже этой (999 — ручная обработка — всегда)"));
    form->addRow(tr("Наименьший CS:"), MinCs);
    Code = new QLineEdit(this);
    Code->setPlaceholderText(tr("из строки Location списка или по каталогу"));
    // Wide enough for the hint whole, in either language (the frame and text margins take some 16 px).
    Code->setMinimumWidth(Code->fontMetrics().horizontalAdvance(Code->placeholderText()) + 24);
    form->addRow(tr("Код станции:"), Code);
    NewStation = new QCheckBox(tr("новая станция с этими данными (иначе — из файлов)"), this);
    form->addRow(NewStation);
    Name = new QLineEdit(this);
    form->addRow(tr("Название:"), Name);
    Longitude = new QDoubleSpinBox(this);
    Longitude->setRange(-360, 360);
    Longitude->setDecimals(2);
    form->addRow(tr("Долгота, °:"), Longitude);
    Latitude = new QDoubleSpinBox(this);
    Latitude->setRange(-90, 90);
    Latitude->setDecimals(2);
    form->addRow(tr("Широта, °:"), Latitude);
    Replace = new QCheckBox(tr("заменить все прежние годы станции"), this);
    form->addRow(Replace);
    KeepQualified = new QCheckBox(tr("брать и значения с оговоркой (буква Q в ASWFC)"), this);
    form->addRow(KeepQualified);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Импорт"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (!run_ || done_)
            return accept();
        Import();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    Status = new QLabel(this);
    Status->setWordWrap(true);
    Status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Status);
    layout->addWidget(buttons);
    okButton_ = buttons->button(QDialogButtonBox::Ok);
}

void TImportDialog::GuessStation()
{
    if (Files->count() == 0 || !Code->text().trimmed().isEmpty())
        return;
    static const fof2::StorePtr kNoCatalogue = fof2::NewStore();
    std::optional<fof2::StationGuess> guess;
    try {
        guess = fof2::GuessStation(Files->item(0)->text().toStdString(), catalogue_ ? *catalogue_ : *kNoCatalogue);
    } catch (const std::exception&) { // a file that cannot be read is told by the import itself
        return;
    }
    if (!guess)
        return;
    Code->setText(QString::fromStdString(guess->code));
    Name->setText(QString::fromStdString(guess->record.name));
    Longitude->setValue(guess->record.longitude);
    Latitude->setValue(guess->record.latitude);
    const QString place =
        tr("%1, широта %2°, долгота %3°").arg(Name->text()).arg(guess->record.latitude).arg(guess->record.longitude);
    Status->setStyleSheet({});
    if (!guess->aswfcNumber)
        Status->setText(
            tr("Станция по строке Location файла: %1 %2; проверьте перед импортом").arg(Code->text(), place));
    else if (!guess->code.empty())
        Status->setText(tr("Файлы ASWFC станции %1 (%2); в каталоге у этого места станция %3: проверьте перед импортом")
                            .arg(*guess->aswfcNumber)
                            .arg(place, Code->text()));
    else
        Status->setText(tr("Файлы ASWFC станции %1 (%2); в каталоге у этого места станции нет: введите её код URSI")
                            .arg(*guess->aswfcNumber)
                            .arg(place));
}

// A listing that names another station or place is imported only when the user
// says so; a folder that is no database's becomes one only when the user says so.
std::vector<std::string> TImportDialog::RunAsking(fof2::ImportRequest request)
{
    try {
        return run_(request);
    } catch (const fof2::NotADatabase& e) {
        const QString here = QString::fromStdString(std::filesystem::current_path().string());
        const QString question = tr("%1.\n\nСделать в «%2» новую базу (рабочая папка %2/home/fof2db, станции "
                                    "%2/base58) и импортировать в неё?")
                                     .arg(ErrorText(e), here);
        if (!makeHere_ || QMessageBox::question(this, windowTitle(), question) != QMessageBox::Yes)
            throw;
        makeHere_(here);
        return RunAsking(request);
    } catch (const fof2::StationMismatch& e) {
        const QString question =
            tr("%1.\n\nИмпортировать в станцию %2 всё равно?").arg(ErrorText(e), QString::fromStdString(request.code));
        if (QMessageBox::question(this, windowTitle(), question) != QMessageBox::Yes)
            throw;
        request.forceStation = true;
        return run_(request);
    }
}

void TImportDialog::Import()
{
    try {
        const std::vector<std::string> summary = RunAsking(Request());
        QStringList lines;
        for (const std::string& line : summary)
            lines << QString::fromStdString(line);
        Status->setStyleSheet({});
        Status->setText(lines.join('\n'));
        done_ = true;
        okButton_->setText(tr("Готово"));
    } catch (const std::exception& e) { // the fields and the files stay as they are, to be mended
        Status->setStyleSheet("color: #b00000");
        Status->setText(ErrorText(e));
    }
}

fof2::ImportRequest TImportDialog::Request() const
{
    if (Files->count() == 0)
        throw WindowError(tr("Не выбраны файлы для импорта"));
    fof2::ImportRequest request{.code = Code->text().trimmed().toStdString(),
                                .listing = {.minCs = MinCs->value()},
                                .keepQualified = KeepQualified->isChecked()};
    if (Column->value() > 1)
        request.listing.column = Column->value();
    for (int i = 0; i < Files->count(); ++i)
        request.files.emplace_back(Files->item(i)->text().toStdString());
    if (Format->currentIndex() > 0)
        request.format = static_cast<fof2::ArchiveFormat>(Format->currentIndex() - 1);
    // The messages point to the dialog's boxes, not to the command line's options.
    request.formatOption = tr("«Формат»").toStdString();
    request.minCsOption = tr("«Наименьший CS» 1").toStdString();
    request.listing.columnOption = tr("«Столбец списка»").toStdString();
    request.station.askFor = {tr("«Название»").toStdString(), tr("«Долгота»").toStdString(),
                              tr("«Широта»").toStdString()};
    request.station.replace = Replace->isChecked();
    if (NewStation->isChecked())
        request.station.station = fof2::NewStation{Name->text().toStdString(), static_cast<float>(Longitude->value()),
                                                   static_cast<float>(Latitude->value())};
    return request;
}
