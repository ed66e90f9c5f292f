// fof2db — GPL-3.0-or-later
#include "radio_group.h"

#include <QGridLayout>
#include <QRadioButton>
#include <utility>

TRadioGroup::TRadioGroup(QWidget* parent, const QStringList& items, int columns) : QGroupBox(parent)
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setVerticalSpacing(0); // two rows fit a group of one row's height
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        buttons_.addButton(button, i);
        layout->addWidget(button, i / columns, i % columns);
    }
    // A click on the item already chosen changes nothing and runs nothing.
    connect(&buttons_, &QButtonGroup::idClicked, this, [this](int id) {
        if (std::exchange(lastIndex_, id) != id)
            emit Click();
    });
}

void TRadioGroup::SetItemIndex(int index)
{
    buttons_.button(index)->setChecked(true);
    lastIndex_ = index;
}
