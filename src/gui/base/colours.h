#pragma once

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QWidget>

#include <cstdint>

namespace lorimund {

// Desktop colours the core names by the classic system colour codes.
inline constexpr std::uint32_t kSystemButtonFace = 0x8000000F;
inline constexpr std::uint32_t kSystemWindow = 0x80000005;

// A core colour (red + 256 green + 65536 blue, or a system colour code) on screen.
inline QColor screenColour(std::uint32_t colour, const QWidget *widget)
{
    // The desktop's palette for this kind of widget, not the widget's own, which may
    // already carry an earlier colour.
    if (colour == kSystemButtonFace)
        return QApplication::palette(widget).color(QPalette::Button);
    if (colour == kSystemWindow)
        return QApplication::palette(widget).color(QPalette::Base);
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

// Paints a label's background, and picks a readable text colour on dark fields.
inline void paintBack(QWidget *widget, std::uint32_t colour, QPalette::ColorRole role = QPalette::Window)
{
    QPalette pal = widget->palette();
    const QColor back = screenColour(colour, widget);
    const QPalette::ColorRole textRole = role == QPalette::Window ? QPalette::WindowText : QPalette::Text;
    const QColor text = back.lightness() < 110 ? QColor(Qt::white) : QApplication::palette(widget).color(textRole);
    if (pal.color(role) == back && pal.color(textRole) == text)
        return;
    pal.setColor(role, back);
    pal.setColor(textRole, text);
    widget->setPalette(pal);
    // Labels paint their own background; text boxes paint their base themselves.
    if (role == QPalette::Window)
        widget->setAutoFillBackground(true);
}

} // namespace lorimund
