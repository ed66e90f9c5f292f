// fof2db — GPL-3.0-or-later
// The window as the user opens it: TForm1, with its layout, under a menu bar
// ("База", "Анализ", "Вид", "Справка") that holds the actions of its popup menu
// with their shortcuts, and "О программе".
#pragma once
#include "Unit1.h"

#include <QMainWindow>

class TMainFrame : public QMainWindow {
    Q_OBJECT
public:
    TMainFrame(TForm1::OpeningRead opening, QString version);
    TForm1* Form() const { return form_; }

private:
    void ShowAbout();
    TForm1* form_;
    QString version_;
};
