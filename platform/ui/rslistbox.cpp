/*
 * Implements TrsListBox, a QListWidget whose items keep a check flag under a private data role and
 * are painted by a private delegate. The delegate reads that flag to draw a check box when
 * CheckBoxes() is on, then draws the text, turning each "^1" to "^3" code into the matching Glyph
 * picture while the stored text keeps the codes. A mouse click or Space toggles the flag through
 * SetChecked. Every row's height comes from ItemHeight() through the delegate's sizeHint, so
 * SetItemHeight must lay the items out again.
 */
#include "rslistbox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

namespace {

// The check flag is stored under the first role after Qt::UserRole, so it never clashes with the
// text or the standard roles.
constexpr int CheckedRole = Qt::UserRole + 1;
constexpr int GlyphSize = 16;
constexpr int BoxMargin = 2;

// Draws an item as the old control did: an optional check box, then the text with its
// glyph codes replaced by pictures.
class TrsItemDelegate : public QStyledItemDelegate {
public:
    explicit TrsItemDelegate(TrsListBox* list) : QStyledItemDelegate(list), FList(list) {}

    // Every row is ItemHeight() high whatever its text, which agrees with the uniform item sizes
    // the constructor sets; the width follows the view.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), FList->ItemHeight()};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& palette = option.palette;
        if (selected)
            painter->fillRect(option.rect, palette.brush(QPalette::Highlight));

        QRect rest = option.rect;
        // The box side comes from the style's indicator width and the box is centred vertically;
        // the text starts two margins past it. Example: a side of 13 in a row starting at x 0 puts
        // the box at 2..14 and the text at 14 + 1 + 4 = 19.
        if (FList->CheckBoxes()) {
            const QStyle* style = FList->style();
            const int side = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, FList);
            QStyleOptionButton box;
            box.rect =
                QRect(rest.left() + BoxMargin, rest.top() + (rest.height() - side) / 2, side, side);
            box.state = QStyle::State_Enabled |
                        (index.data(CheckedRole).toBool() ? QStyle::State_On : QStyle::State_Off);
            box.palette = palette;
            style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, FList);
            rest.setLeft(box.rect.right() + 1 + BoxMargin * 2);
        } else {
            rest.setLeft(rest.left() + BoxMargin);
        }

        painter->setFont(option.font);
        painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        DrawText(painter, rest, index.data(Qt::DisplayRole).toString());
        painter->restore();
    }

private:
    // Draws plain runs left-aligned, moving x on by each run's advance. A "^" followed by 1, 2 or
    // 3 ends the run and puts a 16-pixel glyph there, so "a^2b" becomes "a", glyph 2, "b". A "^"
    // followed by any other character, or ending the text, is drawn as ordinary text.
    static void DrawText(QPainter* painter, const QRect& rect, const QString& text) {
        const QFontMetrics metrics = painter->fontMetrics();
        int x = rect.left();
        qsizetype start = 0;
        auto flush = [&](qsizetype end) {
            if (end <= start)
                return;
            const QString part = text.mid(start, end - start);
            painter->drawText(QRect(x, rect.top(), rect.right() - x + 1, rect.height()),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, part);
            x += metrics.horizontalAdvance(part);
        };
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            const QChar code = text.at(i + 1);
            if (text.at(i) != u'^' || code < u'1' || code > u'3')
                continue;
            flush(i);
            painter->drawPixmap(x, rect.top() + (rect.height() - GlyphSize) / 2,
                                TrsListBox::Glyph(code.digitValue()));
            x += GlyphSize;
            // The next run starts after both the caret and the digit; the extra ++i, together with
            // the loop's own, steps past the digit.
            start = i + 2;
            ++i;
        }
        flush(text.size());
    }

    TrsListBox* FList;
};

// Makes a 16 x 16 picture filled with `ground`, with `letter` centred in bold 12-pixel type in
// `ink`; a transparent ground with no letter gives a blank.
QPixmap LetterGlyph(const QColor& ground, const QColor& ink, const QString& letter) {
    QPixmap pixmap(GlyphSize, GlyphSize);
    pixmap.fill(ground);
    QPainter painter(&pixmap);
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, letter);
    return pixmap;
}

} // namespace

TrsListBox::TrsListBox(QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new TrsItemDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The check mark flips before Click is emitted, so handlers of Click already read the new
    // state.
    connect(this, &QListWidget::clicked, this, [this](const QModelIndex& index) {
        if (FCheckBoxes && index.isValid())
            SetChecked(index.row(), !Checked(index.row()));
        emit Click();
    });
    connect(this, &QListWidget::doubleClicked, this,
            [this](const QModelIndex&) { emit DblClick(); });
}

void TrsListBox::SetCheckBoxes(bool on) {
    FCheckBoxes = on;
    // Only a repaint is needed, because the delegate reads the flag each time it paints.
    viewport()->update();
}

void TrsListBox::SetItemHeight(int height) {
    FItemHeight = height;
    // A relayout is needed because uniform item sizes keep the height the delegate gave earlier.
    doItemsLayout();
}

void TrsListBox::Clear() {
    clear();
}

void TrsListBox::Add(const QString& text) {
    auto* item = new QListWidgetItem(text);
    item->setData(CheckedRole, false);
    addItem(item);
}

QString TrsListBox::Item(int index) const {
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}

QStringList TrsListBox::Items() const {
    QStringList texts;
    texts.reserve(count());
    for (int i = 0; i < count(); ++i)
        texts << item(i)->text();
    return texts;
}

void TrsListBox::CheckAll() {
    SetAllChecked(true);
}

void TrsListBox::UncheckAll() {
    SetAllChecked(false);
}

void TrsListBox::SetAllChecked(bool checked) {
    for (int i = 0; i < count(); ++i)
        item(i)->setData(CheckedRole, checked);
}

void TrsListBox::SetChecked(int index, bool checked) {
    if (QListWidgetItem* it = item(index))
        it->setData(CheckedRole, checked);
}

bool TrsListBox::Checked(int index) const {
    const QListWidgetItem* it = item(index);
    return it && it->data(CheckedRole).toBool();
}

int TrsListBox::ItemIndex() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    // Reads the selection rather than the current row; single selection means there is at most one
    // selected item.
    return selected.isEmpty() ? -1 : row(selected.first());
}

void TrsListBox::SetItemIndex(int index) {
    // Any index outside the list, -1 included, clears both the selection and the current row;
    // NoUpdate stops the row change from selecting anything.
    if (index < 0 || index >= count()) {
        clearSelection();
        setCurrentRow(-1, QItemSelectionModel::NoUpdate);
        return;
    }
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

QRect TrsListBox::ItemRect(int index) const {
    const QListWidgetItem* it = item(index);
    return it ? visualItemRect(it) : QRect();
}

QPixmap TrsListBox::Glyph(int number) {
    // Made once: a long review list paints them on every line.
    static const QPixmap glyphs[3] = {
        LetterGlyph(Qt::yellow, Qt::black, QStringLiteral("M")),
        LetterGlyph(Qt::red, Qt::white, QStringLiteral("I")),
        LetterGlyph(Qt::transparent, Qt::transparent, QString()),
    };
    // Any number outside 1..3 falls back to the blank picture.
    return glyphs[number >= 1 && number <= 3 ? number - 1 : 2];
}

void TrsListBox::keyPressEvent(QKeyEvent* event) {
    // Space toggles the highlighted item, as the check box under the mouse would.
    if (FCheckBoxes && event->key() == Qt::Key_Space && currentRow() >= 0) {
        // Unlike a mouse click, this toggle does not emit Click. Any other key, or Space while the
        // boxes are hidden or no row is current, goes to QListWidget.
        SetChecked(currentRow(), !Checked(currentRow()));
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}
