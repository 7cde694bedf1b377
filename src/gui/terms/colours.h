#pragma once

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
    if (colour == kSystemButtonFace)
        return widget->palette().color(QPalette::Button);
    if (colour == kSystemWindow)
        return widget->palette().color(QPalette::Base);
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

// Paints a label's background, and picks a readable text colour on dark fields.
inline void paintBack(QWidget *widget, std::uint32_t colour, QPalette::ColorRole role = QPalette::Window)
{
    QPalette pal = widget->palette();
    const QColor back = screenColour(colour, widget);
    if (pal.color(role) == back && widget->autoFillBackground())
        return;
    pal.setColor(role, back);
    if (role == QPalette::Window)
        pal.setColor(QPalette::WindowText, back.lightness() < 110 ? Qt::white : Qt::black);
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

} // namespace lorimund
