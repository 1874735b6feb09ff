#pragma once

#include <QPixmap>
#include <QString>

// The publisher's logo (244 x 84), shown by the splash and the start screens of every edition.
QPixmap PublisherLogo();

// The product picture of the start screen: the edition's title on a banner of `width` x `height`.
QPixmap ProductPicture(const QString& title, int width, int height);
