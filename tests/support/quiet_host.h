#pragma once

#include "core/base/host.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace lorimund::testing {

// A Host that answers every request at once and keeps nothing, for runs that ask for
// nothing or must not grow with the number of requests (benchmarks, fuzz targets):
// Ok to message boxes, cancel to dialogs.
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

} // namespace lorimund::testing
