#pragma once

#include <QAbstractButton>

// How an answer box is drawn: a square with a cross, a square with a tick, or a round box
// with a dot.
enum TCheckStyle { csSquareX, csSquareCheck, csRound };

// An answer box: a small box followed by its caption ("A."), on a white background. A click
// (or the space bar) toggles it. Boxes of one parent with the same GroupID above 0 form a
// one-choice group: checking one, by the user or by the program, unchecks the others.
// GroupID 0 leaves a box independent.
class TrsSuperCheck : public QAbstractButton {
    Q_OBJECT
public:
    explicit TrsSuperCheck(QWidget* parent = nullptr);

    void SetStyle(TCheckStyle style);
    TCheckStyle Style() const { return FStyle; }
    void SetGroupID(int groupId) { FGroupID = groupId; }
    int GroupID() const { return FGroupID; }
    void SetCaption(const QString& caption) { setText(caption); }
    QString Caption() const { return text(); }
    void SetChecked(bool checked) { setChecked(checked); }
    bool Checked() const { return isChecked(); }

    QSize sizeHint() const override;

    // The box's side in pixels, and where the caption starts.
    static constexpr int BoxSize = 13;
    static constexpr int CaptionLeft = BoxSize + 3;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    void UncheckGroup();

    TCheckStyle FStyle = csSquareX;
    int FGroupID = 0;
};
