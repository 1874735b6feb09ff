#include "itemreview.h"

#include <QLabel>

TItemReview::TItemReview(TProgram& program) : TScreen(program, QStringLiteral("ItemReview")) {
    SetClientSize(629, 431);
    SetCaption(QStringLiteral("Item Review"));
    SetBorder(TBorder::Single, false, false);

    TimeLabel = MakeControl<QLabel>(this, QStringLiteral("TimeLabel"), 435, 7, 185, 17);
    TimeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = TimeLabel->font();
    bold.setBold(true);
    TimeLabel->setFont(bold);

    PlaceOnScreen();
}
