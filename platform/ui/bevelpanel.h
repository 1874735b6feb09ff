#pragma once

#include <QColor>
#include <QFrame>

// A panel with a lowered outer and a raised inner bevel, filled with one colour when given.
class TBevelPanel : public QFrame {
    Q_OBJECT
public:
    explicit TBevelPanel(QWidget* parent = nullptr) : QFrame(parent) {}
    void SetFill(const QColor& fill) { FFill = fill; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor FFill;
};
