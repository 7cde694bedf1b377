#pragma once

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QString>
#include <QTest>

#include <cstdint>
#include <cstdlib>

namespace lorimund::testing {

// Pixels of an image close to a colour (red + 256 green + 65536 blue); strokes may be
// anti-aliased, so near counts.
inline int pixelsNearColour(const QImage &image, std::uint32_t colour)
{
    const int r = int(colour & 0xFF), g = int((colour >> 8) & 0xFF), b = int((colour >> 16) & 0xFF);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            n += std::abs(qRed(p) - r) + std::abs(qGreen(p) - g) + std::abs(qBlue(p) - b) < 120;
        }
    return n;
}

// Replaces a line edit's text by typing, as a user does, and presses Enter.
inline void typeIntoLineEdit(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    QApplication::processEvents();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    QApplication::processEvents();
}

} // namespace lorimund::testing
