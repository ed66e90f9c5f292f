// fof2db — GPL-3.0-or-later
// Driving the window as a user would, on the offscreen platform.
#pragma once
#include "ui/Unit1.h"

#include "support/fixture.h"
#include "support/process.h"

#include <QStringList>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace fof2::test {

// Changes the working directory for the life of the object.
class InDirectory {
public:
    explicit InDirectory(const std::filesystem::path& dir) : previous_(std::filesystem::current_path())
    {
        std::filesystem::current_path(dir);
    }
    ~InDirectory() { std::filesystem::current_path(previous_); }

private:
    std::filesystem::path previous_;
};

// A shown window whose error messages are collected instead of shown.
struct Window {
    QStringList errors;
    std::unique_ptr<TForm1> form;
    explicit Window(TForm1::OpeningRead opening = {})
        : form(std::make_unique<TForm1>([this](QWidget*, const QString& message) { errors << message; }, nullptr,
                                        std::move(opening)))
    {
        form->show();
    }
    TForm1* operator->() const { return form.get(); }
};

inline QStringList MemoLines(const TForm1& form) { return form.Memo1->toPlainText().split('\n'); }

// fof2db-cli on the shared small database: its stdout, after checking it succeeded.
inline std::string SmallDbCli(const std::vector<std::string>& args)
{
    std::vector<std::string> all{"-C", FOF2DB_SMALL_DB};
    all.insert(all.end(), args.begin(), args.end());
    const auto result = RunProcess(FOF2DB_CLI, all);
    EXPECT_EQ(result.status, 0) << result.err;
    return result.out;
}

// Three stations over 26 years, falling by 0.20, 0.22 and 0.24 MHz a decade: a
// database whose atlas has a trend in every cell.
inline void WriteFallingStations(Database& db)
{
    db.WriteCatalogue(Stations(3));
    db.WriteFluxYears(1958, 2037, [](int y, int m, int d) { return 70.0f + d + 3 * m + (y - 1958); });
    std::vector<int> years;
    for (int y = 1965; y <= 1990; ++y)
        years.push_back(y);
    for (int s = 0; s < 3; ++s)
        db.WriteStation("ST00" + std::to_string(s), years, [s](int y, int m, int d, int h) {
            return 4.0f + 0.02f * static_cast<float>(d + 3 * m + y - 1958) -
                   (0.02f + 0.002f * static_cast<float>(s)) * static_cast<float>(y - 1965) +
                   0.1f * static_cast<float>((y * 31 + m * 7 + d + h) % 13);
        });
}

inline void ClickItem(TListBox* list, int row)
{
    QListWidgetItem* item = list->item(row);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

} // namespace fof2::test
