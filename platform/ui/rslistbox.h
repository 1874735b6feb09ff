#pragma once

#include <QListWidget>
#include <QPixmap>
#include <QString>
#include <QStringList>

// A list of texts with a check box per item, which a click toggles; or, in its standard
// style, a plain list. The codes "^1", "^2" and "^3" in an item's text are drawn as the
// small pictures Glyph(1) to Glyph(3); the text itself keeps the codes.
class TrsListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TrsListBox(QWidget* parent = nullptr);

    // Check boxes shown (the default) or the standard style without them.
    void SetCheckBoxes(bool on);
    bool CheckBoxes() const { return FCheckBoxes; }
    void SetItemHeight(int height);
    int ItemHeight() const { return FItemHeight; }

    void Clear();
    void Add(const QString& text);
    int Count() const { return count(); }
    QString Item(int index) const;
    QStringList Items() const;

    void CheckAll();
    void UncheckAll();
    // An index outside the list is ignored.
    void SetChecked(int index, bool checked);
    // False for an index outside the list.
    bool Checked(int index) const;

    // The highlighted item; -1 for none.
    int ItemIndex() const;
    void SetItemIndex(int index);

    // Where item `index` is drawn, in the coordinates of viewport().
    QRect ItemRect(int index) const;

    // 16 x 16 pictures: 1 a black M on yellow (marked), 2 a white I on red (incomplete),
    // 3 a blank.
    static QPixmap Glyph(int number);

signals:
    // A mouse click on an item, after its check mark was toggled.
    void Click();
    void DblClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetAllChecked(bool checked);

    bool FCheckBoxes = true;
    int FItemHeight = 16;
};
