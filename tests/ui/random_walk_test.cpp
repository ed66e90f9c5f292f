// fof2db — GPL-3.0-or-later
// Thousands of random user actions from a fixed seed, through the real handlers,
// on a copy of the small demo database.
#include "window_support.h"

#include "support/fixture.h"

#include <QLineEdit>
#include <gtest/gtest.h>
#include <random>

using namespace fof2::test;

namespace {

// It runs after each action, so a broken rule shows at the step that broke it. The month box and
// its "Все" box are never checked together, nor are the two time boxes, and a checked latitude box
// leaves the other four clear.
void ExpectBoxesExcludeEachOther(const TForm1& f)
{
    EXPECT_FALSE(f.CheckMon->isChecked() && f.CheckAllMon->isChecked());
    EXPECT_FALSE(f.CheckTime->isChecked() && f.CheckAllTime->isChecked());
    if (f.CheckLati->isChecked()) {
        EXPECT_FALSE(f.CheckMon->isChecked() || f.CheckAllMon->isChecked() || f.CheckTime->isChecked() ||
                     f.CheckAllTime->isChecked());
    }
}

} // namespace

TEST(RandomWalk, ThousandsOfActions)
{
    // The menu actions may write files, so the walk runs in a copy. Destruction goes in reverse:
    // the window closes and the old folder is restored before the copy is destroyed.
    CopiedDatabase copy;
    InDirectory in(copy.WorkDir());
    Window w;
    ASSERT_TRUE(w.errors.isEmpty());
    std::mt19937 random(20261221);
    // A plain remainder keeps the steps the same with each standard library, which
    // std::uniform_int_distribution would not promise.
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const QString steps[] = {"2", "3", "5", "6", "9", "10", "15", "30", "7", "1", "180", "0", "-5", "181", "abc", ""};
    QCheckBox* boxes[] = {w->CheckMon, w->CheckAllMon, w->CheckTime, w->CheckAllTime, w->CheckLati};
    QAction* menu[] = {w->N1, w->N2, w->N3, w->N4, w->N5};
    int errors = 0;
    for (int step = 0; step < 3000; ++step) {
        // Each range is a share in percent. When ListBox4 is empty, 45 to 54 fall through to the
        // checkboxes.
        const int action = pick(100);
        if (action < 15)
            ClickItem(w->ListBox1, pick(w->ListBox1->count()));
        else if (action < 30)
            ClickItem(w->ListBox2, pick(12));
        else if (action < 45)
            ClickItem(w->ListBox3, pick(24));
        else if (action < 55 && w->ListBox4->count() > 0)
            ClickItem(w->ListBox4, pick(w->ListBox4->count()));
        else if (action < 72)
            QTest::mouseClick(boxes[pick(5)], Qt::LeftButton);
        else if (action < 76) {
            // Selecting first makes the typed text replace the old one.
            w->ComboBox1->lineEdit()->selectAll();
            QTest::keyClicks(w->ComboBox1->lineEdit(), steps[pick(std::size(steps))]);
        } else if (action < 80)
            w->RadioGroup1->Button(pick(2))->click();
        else if (action < 82)
            QTest::mouseClick(w->Button3, Qt::LeftButton);
        else
            menu[pick(action < 96 ? 2 : 5)]->trigger(); // mostly views and exports; the long commands less often
        ExpectBoxesExcludeEachOther(*w.form);
        ASSERT_EQ(w->StationStore().LoadedStation, w->ListBox1->ItemIndex()) << "after action " << step;
        errors += w.errors.size();
        for (const QString& e : w.errors) // only the step texts that are no step may fail
            ASSERT_TRUE(e.contains("целым числом") || e.contains("от 1 до 180")) << e.toStdString();
        // Clearing here ties the messages checked above to a single action.
        w.errors.clear();
    }
    // Without one refused step text, the check of the messages would have tested nothing.
    EXPECT_GT(errors, 0);
}
