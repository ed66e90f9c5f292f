// fof2db — GPL-3.0-or-later
// What the window shows where a folder holds no database, at the first start
// too: why, and three buttons for the ways to one ("Открыть базу…",
// "Создать демонстрационную базу…", "Импорт станции…").
#pragma once
#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <vector>

class TStartPanel : public QFrame {
    Q_OBJECT
public:
    // Each button triggers its action, and is named as the action is.
    TStartPanel(QWidget* parent, const std::vector<QAction*>& actions);
    QLabel* Message;
    std::vector<QPushButton*> Buttons;
};
