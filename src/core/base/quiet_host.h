#pragma once

#include "core/base/host.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace lorimund {

// A desktop without a person, for runs without a window (the command-line export,
// benchmarks, fuzz targets): every request is answered at once and nothing is kept, so
// it does not grow with the number of requests. Ok to message boxes (which is no "Ja"),
// cancel to dialogs; nothing goes to the clipboard.
class QuietHost : public Host {
public:
    Answer messageBox(const QString &, const QString &, Icon, Buttons) override { return Answer::Ok; }
    std::optional<QString> inputBox(const QString &, const QString &, const QString &) override { return {}; }
    std::optional<std::uint32_t> chooseColour(std::uint32_t) override { return {}; }
    std::optional<QString> openFileName(const QString &, const QString &, const QString &) override { return {}; }
    std::optional<QString> saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    void setClipboardText(const QString &) override {}
    void setClipboardImage(const QByteArray &) override {}
    void setClipboardVector(const QByteArray &, const QByteArray &) override {}
    void processEvents() override {}
    int twipsPerPixelX() const override { return 15; }
    int twipsPerPixelY() const override { return 15; }
};

} // namespace lorimund
