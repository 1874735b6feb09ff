#pragma once

#include <QString>

// The text less its last `count` characters; empty when it is not longer than that.
inline QString WithoutLast(const QString& text, qsizetype count) {
    return text.left(qMax<qsizetype>(0, text.size() - count));
}

// The text less its first `head` and its last `tail` characters.
inline QString WithoutEnds(const QString& text, qsizetype head, qsizetype tail) {
    return text.mid(head, qMax<qsizetype>(0, text.size() - head - tail));
}
