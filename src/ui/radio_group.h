// fof2db — GPL-3.0-or-later
#pragma once
#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

// Radio buttons in columns; Click comes when the user picks another item.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(QWidget* parent, const QStringList& items, int columns);
    int ItemIndex() const { return buttons_.checkedId(); }
    void SetItemIndex(int index);
    QAbstractButton* Button(int index) const { return buttons_.button(index); }

signals:
    void Click();

private:
    QButtonGroup buttons_;
    int lastIndex_ = -1;
};
