#pragma once

#include <QPixmap>
#include <QString>

// The publisher's logo (244 x 84), shown by the splash and the start screens of every edition.
QPixmap PublisherLogo();

// The product picture of the start screen: the edition's title on a banner of `width` x `height`.
QPixmap ProductPicture(const QString& title, int width, int height);

class QLabel;

// Loads "Logo1.bmp" to "Logo3.bmp" from `folder` into the three images; a missing or
// unreadable logo leaves its image as it was.
void LoadLogos(const QString& folder, QLabel* logo1, QLabel* logo2, QLabel* logo3);
