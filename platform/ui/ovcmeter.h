#pragma once

#include <QColor>
#include <QWidget>

// A horizontal bar showing a percentage. The percent is one byte: a value set is taken
// modulo 256 and anything above 100 is stored as 100; callers read the stored byte back.
class TOvcMeter : public QWidget {
    Q_OBJECT
public:
    explicit TOvcMeter(QWidget* parent = nullptr);

    void SetPercent(int value);
    int Percent() const { return FPercent; }

    // The filled part, and the darker edge drawn along its bottom and right.
    void SetBarColor(const QColor& color);
    QColor BarColor() const { return FBarColor; }
    void SetShadowColor(const QColor& color);
    QColor ShadowColor() const { return FShadowColor; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    unsigned char FPercent = 0;
    QColor FBarColor = Qt::darkBlue;
    QColor FShadowColor = QColor(0, 0, 64);
};
