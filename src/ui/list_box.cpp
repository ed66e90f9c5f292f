// fof2db — GPL-3.0-or-later
#include "list_box.h"

TListBox::TListBox(QWidget* parent) : QListWidget(parent)
{
    connect(this, &QListWidget::currentRowChanged, this, [this] {
        if (programmatic_)
            return;
        changedByPress_ = pressing_;
        emit Click();
    });
    // A click on the item that is already selected changes no row, yet counts.
    connect(this, &QListWidget::itemClicked, this, [this] {
        if (!changedByPress_)
            emit Click();
        changedByPress_ = false;
    });
}

void TListBox::SetItemIndex(int index)
{
    programmatic_ = true;
    setCurrentRow(index);
    programmatic_ = false;
}

void TListBox::Clear()
{
    programmatic_ = true;
    clear();
    programmatic_ = false;
}

void TListBox::mousePressEvent(QMouseEvent* event)
{
    changedByPress_ = false;
    pressing_ = true;
    QListWidget::mousePressEvent(event);
    pressing_ = false;
}
