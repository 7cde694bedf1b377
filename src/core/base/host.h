#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace lorimund {

// Everything that needs a person or the desktop. The gui layer implements it on Qt
// Widgets; tests use a scripted implementation that records calls and returns
// prepared answers.
class Host {
public:
    enum class Icon { None, Critical, Question, Exclamation, Information };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
    enum class Answer { Ok, Cancel, Yes, No, Retry };

    virtual ~Host() = default;

    // Modal message box; an empty title means the application title.
    virtual Answer messageBox(const QString &text, const QString &title, Icon icon, Buttons buttons) = 0;
    // Input box; nullopt when cancelled.
    virtual std::optional<QString> inputBox(const QString &prompt, const QString &title, const QString &initial) = 0;
    // Colour chooser preselected with initial (red + 256 green + 65536 blue); nullopt when cancelled.
    virtual std::optional<std::uint32_t> chooseColour(std::uint32_t initial) = 0;
    // File dialogs; nullopt when cancelled. filter uses Qt's "Text (*.txt);;All (*)" form.
    virtual std::optional<QString> openFileName(const QString &title, const QString &filter, const QString &folder) = 0;
    virtual std::optional<QString> saveFileName(const QString &title, const QString &filter, const QString &folder) = 0;
    // Clipboard.
    virtual void setClipboardText(const QString &text) = 0;
    virtual void setClipboardImage(const QByteArray &png) = 0;
    // An SVG document with a PNG of the same picture beside it in one clipboard entry,
    // for programs that take no SVG.
    virtual void setClipboardVector(const QByteArray &svg, const QByteArray &png) = 0;
    // Lets pending events run (used between long batches, never inside a slider handler).
    virtual void processEvents() = 0;
    // The screen's twips per logical pixel.
    virtual int twipsPerPixelX() const = 0;
    virtual int twipsPerPixelY() const = 0;

    // The application title shown on message boxes without a title of their own.
    static QString applicationTitle() { return QStringLiteral("Funktionen- und Kurvenplotter"); }
};

} // namespace lorimund
