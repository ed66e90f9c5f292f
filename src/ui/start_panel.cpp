// fof2db — GPL-3.0-or-later
#include "start_panel.h"

#include <QVBoxLayout>

TStartPanel::TStartPanel(QWidget* parent, const std::vector<QAction*>& actions) : QFrame(parent)
{
    setAutoFillBackground(true);
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    Message = new QLabel(this);
    Message->setWordWrap(true);
    Message->setAlignment(Qt::AlignCenter);
    layout->addWidget(Message);
    for (QAction* action : actions) {
        auto* button = new QPushButton(action->text(), this);
        button->setMinimumWidth(280);
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        layout->addWidget(button, 0, Qt::AlignHCenter);
        Buttons.push_back(button);
    }
    layout->addStretch();
}
