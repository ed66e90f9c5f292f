// fof2db — GPL-3.0-or-later
// The window in English, and back in Russian.
#include "window_support.h"

#include "ui/figure.h"
#include "ui/import_dialog.h"
#include "ui/language.h"
#include "ui/window_error.h"

#include "store/error.h"
#include "store/file_io.h"

#include "support/fixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <cerrno>
#include <gtest/gtest.h>

using namespace fof2::test;

namespace {

// Every text a control of the window shows: captions, items, menus, tooltips, the
// log, and the charts' titles, axis titles and tick labels.
QStringList TextsOf(QWidget* window)
{
    // findChildren walks the whole tree below the window but leaves the window itself out, so its
    // title is put in first.
    QStringList texts{window->windowTitle()};
    for (QWidget* w : window->findChildren<QWidget*>()) {
        texts << w->toolTip();
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            texts << b->text();
        if (auto* l = qobject_cast<QLabel*>(w))
            texts << l->text();
        if (auto* g = qobject_cast<QGroupBox*>(w))
            texts << g->title();
        if (auto* e = qobject_cast<QPlainTextEdit*>(w))
            texts << e->toPlainText();
        if (auto* list = qobject_cast<QListWidget*>(w))
            for (int i = 0; i < list->count(); ++i)
                texts << list->item(i)->text() << list->item(i)->toolTip();
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                texts << c->itemText(i);
        // QCustomPlot fills an axis's tick labels while it replots, so the chart is redrawn before
        // they are read; otherwise they could be empty or left from earlier data.
        if (auto* chart = qobject_cast<TChart*>(w)) {
            chart->RedrawNow();
            texts << chart->Title() << chart->Subtitle();
            for (QCPAxis* axis : {chart->xAxis, chart->yAxis})
                texts << axis->label() << axis->tickVectorLabels().toList();
        }
        // A menu is a widget too, so its entries come in here as its actions.
        for (QAction* a : w->actions())
            texts << a->text();
    }
    return texts;
}

// Returns the offending texts rather than a yes or no, so that a failed expectation can print
// them.
QStringList Cyrillic(const QStringList& texts)
{
    // Ё and ё are named apart because Unicode places them outside the ranges А-Я and а-я.
    static const QRegularExpression cyrillic("[А-Яа-яЁё]");
    QStringList found;
    for (const QString& t : texts)
        if (t.contains(cyrillic))
            found << t;
    return found;
}

// The language belongs to the whole process, not to a window, so TearDown puts Russian back even
// when an ASSERT has ended the test early.
struct Languages : testing::Test {
    CopiedDatabase db; // the export writes into the station's folder
    // Must stay below db: members are built in order of declaration, and this one takes its folder
    // from db.
    InDirectory in{db.WorkDir()};
    void TearDown() override { ApplyLanguage(Language::Russian); }
};

} // namespace

TEST_F(Languages, EnglishShowsNoCyrillicAndRussianIsBackWithout)
{
    // Set before the window is made, since the texts are looked up as its controls are built.
    ASSERT_TRUE(ApplyLanguage(Language::English));
    {
        Window w;
        // A view with its fit, the band fit and the distribution put their texts on the charts and in Memo1.
        w->ListBox2->SetItemIndex(2);
        w->ListBox3->SetItemIndex(12);
        w->N1->trigger();
        w->N2->trigger();
        w->CheckLati->setChecked(true);
        w->N4->trigger();
        w->ShowStationMap();
        w->OpenAnalysis();
        w->ModelAction->trigger();
        // Neither dialog is shown; their texts are there once they are built. Declared after the
        // window, they are destroyed before the form they were given.
        TImportDialog import(w.form.get());
        TFigureDialog figure(w.form.get(), QSize(400, 300));
        const QStringList texts = TextsOf(w.form.get()) + TextsOf(w->StationMap()) + TextsOf(w->AnalysisWindow()) +
                                  TextsOf(w->ModelWindow()) + TextsOf(&import) + TextsOf(&figure);
        EXPECT_TRUE(Cyrillic(texts).isEmpty()) << Cyrillic(texts).join("\n").toStdString();
        EXPECT_TRUE(Cyrillic(w.errors).isEmpty()) << w.errors.join("\n").toStdString();
        // A window of blank captions would also show no Cyrillic, so this and the next line ask
        // for two English texts that must be there.
        EXPECT_EQ(w->GroupBox1->title(), "Filter");
        EXPECT_TRUE(MemoLines(*w.form).join('\n').contains("Longitude"));
    }
    ASSERT_TRUE(ApplyLanguage(Language::Russian)); // Qt's own Russian texts are installed
    // Cancel's caption comes from Qt's own translation, not the program's, and is taken when the
    // button is made, hence after the switch.
    QDialogButtonBox qtButtons(QDialogButtonBox::Cancel);
    EXPECT_TRUE(qtButtons.button(QDialogButtonBox::Cancel)->text().contains("Отмена"));
    Window w;
    EXPECT_EQ(w->GroupBox1->title(), "Фильтр");
    EXPECT_EQ(w->PopupMenu1->actions().first()->text(), "Просмотр");
}

// The window made anew in the other language gets the old one's selection and fit.
TEST_F(Languages, ASwitchCarriesTheSelectionAndTheFitOver)
{
    // Both outlive the block below, so the old window is gone before the language changes and the
    // new one is made.
    TForm1::Carried carried;
    QString title;
    {
        Window w;
        ClickItem(w->ListBox1, 150);
        w->ListBox2->SetItemIndex(4);
        w->ListBox3->SetItemIndex(10);
        w->RadioGroup1->Button(1)->click();
        w->ComboBox2->setCurrentIndex(1);
        w->N1->trigger();
        title = w->Chart2->Title();
        // Taken last, when the selection and the fit are both in place.
        carried = w->Carry();
    }
    ASSERT_TRUE(ApplyLanguage(Language::English));
    Window w;
    w->Resume(carried);
    EXPECT_EQ(w->ListBox1->ItemIndex(), 150);
    EXPECT_EQ(w->ListBox2->ItemIndex(), 4);
    EXPECT_EQ(w->ListBox3->ItemIndex(), 10);
    EXPECT_EQ(w->RadioGroup1->ItemIndex(), 1);
    EXPECT_EQ(w->ComboBox2->currentIndex(), 1);
    // Two empty titles would compare equal, so the old one must hold something before the next
    // check means anything.
    EXPECT_FALSE(title.isEmpty());
    EXPECT_EQ(w->Chart2->Title(), title); // the same fit, drawn again
    EXPECT_TRUE(w.errors.isEmpty()) << w.errors.join("\n").toStdString();
}

// Without a choice from the command line (nullopt) the remembered one is used; with one, it wins:
// Russian is returned while English is remembered.
TEST(LanguageChoice, CommandLineWinsAndTheMenuChoiceIsRemembered)
{
    EXPECT_EQ(LanguageNamed("en"), Language::English);
    EXPECT_EQ(LanguageNamed("de"), std::nullopt);
    RememberLanguage(Language::English);
    EXPECT_EQ(StartLanguage(std::nullopt), Language::English);
    EXPECT_EQ(StartLanguage(Language::Russian), Language::Russian);
    // Also leaves Russian as the remembered choice when the test ends.
    RememberLanguage(Language::Russian);
    EXPECT_EQ(StartLanguage(std::nullopt), Language::Russian);
}

// Not on the Languages fixture, so the test itself goes back to Russian near its end.
TEST(CoreTexts, PatternsAreTranslatedAndArgumentsKeptAsTheyAre)
{
    ASSERT_TRUE(ApplyLanguage(Language::English));
    EXPECT_EQ(CoreText(fof2::Message("Слишком мало пар для регрессии: %1 (нужно больше 10)", {5})),
              "Too few pairs for a regression: 5 (more than 10 needed)");
    // The reason is a message of its own; a value is never translated, even one that reads as a pattern.
    const fof2::Message unreadable("Не удалось прочитать файл «%1»: %2", {"нет доступа", fof2::ErrnoReason(EACCES)});
    // The file's name is the same Russian words as the reason for EACCES. Only the reason, a
    // nested message, becomes “permission denied”; the name stays as given.
    EXPECT_EQ(CoreText(unreadable), "Could not read the file “нет доступа”: permission denied");
    // A pattern without a translation is shown as it is, with its arguments still filled in.
    EXPECT_EQ(CoreText(fof2::Message("Текст, которого нет в переводе: %1", {5})), "Текст, которого нет в переводе: 5");
    EXPECT_EQ(ErrorText(fof2::Fof2Error(unreadable)), "Could not read the file “нет доступа”: permission denied");
    EXPECT_EQ(ErrorText(WindowError("Already English")), "Already English");
    ApplyLanguage(Language::Russian);
    // The same object now reads in Russian: a message keeps its pattern and arguments, and is
    // translated only when CoreText is called.
    EXPECT_EQ(CoreText(unreadable), "Не удалось прочитать файл «нет доступа»: нет доступа");
}

// At their smallest, in either language, no two controls of a panel of the
// window or of its own windows cover each other, and a button's or label's text
// fits it.
TEST_F(Languages, NoControlCoversAnotherOrClipsItsText)
{
    for (const Language language : {Language::Russian, Language::English}) {
        ASSERT_TRUE(ApplyLanguage(language));
        Window w;
        w->show();
        // The smallest size is the hardest case: controls have the least room there.
        w->resize(w->minimumSize());
        w->ListBox2->SetItemIndex(2);
        w->ListBox3->SetItemIndex(12);
        w->OpenAnalysis();
        w->ModelAction->trigger();
        w->ShowStationMap();
        for (QWidget* window : {static_cast<QWidget*>(w.form.get()), static_cast<QWidget*>(w->AnalysisWindow()),
                                static_cast<QWidget*>(w->ModelWindow()), static_cast<QWidget*>(w->StationMap())})
            if (window != w.form.get())
                window->resize(window->minimumSizeHint());
        // Lets the pending resize and layout events run, so that the geometry read below is the
        // final one.
        QApplication::processEvents();
        const QList<QWidget*> all = w->findChildren<QWidget*>();
        for (QWidget* a : all) {
            // Hidden controls cover nothing, and a window's geometry is in screen coordinates, not
            // its parent's.
            if (!a->isVisible() || a->isWindow())
                continue;
            const auto* button = qobject_cast<QAbstractButton*>(a);
            const auto* label = qobject_cast<QLabel*>(a);
            // A label that wraps its words is left out: it can be narrower than its text and go on
            // in more lines.
            if ((button && !button->text().isEmpty()) || (label && !label->text().isEmpty() && !label->wordWrap())) {
                EXPECT_GE(a->width(), a->minimumSizeHint().width())
                    << a->metaObject()->className() << " «" << (button ? button->text() : label->text()).toStdString()
                    << "» is clipped at " << a->x() << "," << a->y();
            }
            for (QWidget* b : all) {
                // The form's places may share an edge row or column; more is a cover.
                const QRect both = a->geometry() & b->geometry();
                // Geometry is relative to the parent, so only siblings can be compared. The
                // pointer order a < b takes each pair once and never a control with itself. A
                // control over columns 0 to 99 and a neighbour starting at 99 share a width of 1
                // and pass; one starting at 98 shares 2 and fails if more than one row is shared
                // too.
                if (a < b && b->isVisible() && !b->isWindow() && a->parentWidget() == b->parentWidget() &&
                    both.width() > 1 && both.height() > 1) {
                    // Does not end the test, so one run reports every overlapping pair in both
                    // languages.
                    ADD_FAILURE()
                        << a->metaObject()->className() << " " << a->objectName().toStdString() << " "
                        << QString("%1,%2 %3×%4").arg(a->x()).arg(a->y()).arg(a->width()).arg(a->height()).toStdString()
                        << " covers " << b->metaObject()->className() << " " << b->objectName().toStdString() << " "
                        << QString("%1,%2 %3×%4")
                               .arg(b->x())
                               .arg(b->y())
                               .arg(b->width())
                               .arg(b->height())
                               .toStdString();
                }
            }
        }
    }
}
