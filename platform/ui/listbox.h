#pragma once

#include <QListWidget>

// A single-choice list as the old list box behaved: the chosen item stays chosen when a click
// lands below the items or Ctrl+clicks it (a command such as Goto or OK always has its item),
// and taking the focus makes no item current (Qt would make the first one current, so the
// first Down chose the second item while nothing was chosen).
class TListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TListBox(QWidget* parent = nullptr);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    void focusInEvent(QFocusEvent* event) override;
};
