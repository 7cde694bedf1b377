#pragma once

#include "core/base/host.h"

class QWidget;

namespace lorimund {

// Host on Qt Widgets: message boxes, dialogs and the clipboard of the real desktop.
class QtHost : public Host {
public:
    void setParentWidget(QWidget *parent) { parent_ = parent; }

    Answer messageBox(const QString &text, const QString &title, Icon icon, Buttons buttons) override;
    std::optional<QString> inputBox(const QString &prompt, const QString &title, const QString &initial) override;
    std::optional<std::uint32_t> chooseColour(std::uint32_t initial) override;
    std::optional<QString> openFileName(const QString &title, const QString &filter, const QString &folder) override;
    std::optional<QString> saveFileName(const QString &title, const QString &filter, const QString &folder) override;
    void setClipboardText(const QString &text) override;
    void setClipboardImage(const QByteArray &png) override;
    void setClipboardVector(const QByteArray &svg, const QByteArray &png) override;
    void processEvents() override;
    int twipsPerPixelX() const override { return 15; }
    int twipsPerPixelY() const override { return 15; }

private:
    QWidget *parent_ = nullptr;
};

// Loads Qt's German translations so that standard buttons read "Ja", "Nein", "Abbrechen".
// Returns false when the translation file is missing.
bool installGermanQtTranslations();

} // namespace lorimund
