/*
 * Builds the About dialog: a bevelled panel holding the product picture, a version line and the
 * publisher's notice, and an OK button that closes it. AboutPicture makes the picture from the
 * program title by drawing the product picture lower than the label and stretching its band to
 * fill the space above and below.
 */
#include "aboutbox.h"

#include "bevelpanel.h"
#include "pictures.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

// The product picture at 255 x 98. Drawn that high its title would not fit the width, so it
// is drawn lower and its band carried on above and below.
QPixmap AboutPicture(const QString& title) {
    constexpr int Width = 255, Height = 98, BandHeight = 72;
    const QImage band = ProductPicture(title, Width, BandHeight).toImage();
    QPixmap picture(Width, Height);
    QPainter painter(&picture);
    // Each column is first filled top to bottom with the colour of the band's top pixel, so the
    // strips above and below carry the band on.
    for (int x = 0; x < Width; ++x) {
        painter.setPen(band.pixelColor(x, 0));
        painter.drawLine(x, 0, x, Height - 1);
    }
    // Drawn (98 - 72) / 2 = 13 pixels down, leaving 13 pixels of extended band above and below.
    painter.drawImage(0, (Height - BandHeight) / 2, band);
    return picture;
}

} // namespace

TAboutBox::TAboutBox(TProgram& program) : TScreen(program, QStringLiteral("AboutBox")) {
    SetClientSize(292, 229);
    SetCaption(QStringLiteral("About"));
    SetBorder(TBorder::Dialog, false, false);

    Panel1 = MakeControl<TBevelPanel>(this, QStringLiteral("Panel1"), 9, 8, 273, 177);
    ProgramIcon = MakeControl<QLabel>(Panel1, QStringLiteral("ProgramIcon"), 9, 8, 255, 98);
    // Scaled contents fit the pixmap to the label; at 255 by 98 the two sizes already match.
    ProgramIcon->setScaledContents(true);
    ProgramIcon->setPixmap(AboutPicture(program.Literals.Title));

    Label1 = MakeControl<QLabel>(Panel1, QStringLiteral("Label1"), 52, 112, 169, 16,
                                 QStringLiteral("Quillmont Version 3.0"));
    QFont heading = TApplication::SansFont(10);
    heading.setBold(true);
    heading.setItalic(true);
    Label1->setFont(heading);

    Copyright =
        MakeControl<QLabel>(Panel1, QStringLiteral("Copyright"), 24, 136, 223, 26,
                            QStringLiteral("Copyright \u00A9 Examvale. All rights reserved."));
    Copyright->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Copyright->setWordWrap(true);

    OKButton = MakeControl<QPushButton>(this, QStringLiteral("OKButton"), 108, 196, 75, 25,
                                        QStringLiteral("OK"));
    // OK is the default button, so Enter closes the box.
    OKButton->setDefault(true);
    SetDefaultButton(OKButton);

    Bind(OKButton, &QPushButton::clicked, &TAboutBox::OKButtonClick);
    SetPlacement(TPlacement::Centred);
}

void TAboutBox::OKButtonClick() {
    Close();
}
