/*
 * Plays the user and the desktop, so that code which asks questions runs without a real dialog. A
 * test fills the queues beforehand, each question takes the front answer of its queue, and the
 * texts, prompts, filters and clipboard contents handed over stay here for checking afterwards.
 */
#pragma once

#include "core/base/host.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <vector>

namespace lorimund::testing {

// A Host for tests: records every call and answers from prepared queues. An empty
// queue gives the default answer (Ok / Yes for message boxes, cancel for dialogs).
class ScriptedHost : public Host {
public:
    struct Message {
        QString text;
        QString title;
        Icon icon;
        Buttons buttons;
    };

    std::vector<Message> messages;
    std::deque<Answer> answers;
    // An empty optional in the queue is a cancel for that one call, so a test can cancel first and
    // answer the next time.
    std::deque<std::optional<QString>> inputs;
    std::deque<std::optional<std::uint32_t>> colours;
    // Open and save dialogs share this queue, so names must be queued in the order in which the
    // dialogs come up.
    std::deque<std::optional<QString>> fileNames;
    QStringList inputPrompts;
    QString clipboardText;
    QByteArray clipboardImage;
    QByteArray clipboardVector;
    QByteArray clipboardVectorPng;
    int processEventsCalls = 0;
    // 15 twips to a pixel is a screen of 96 dpi: 1440 / 96.
    int twipsX = 15;
    int twipsY = 15;

    Answer messageBox(const QString &text, const QString &title, Icon icon, Buttons buttons) override
    {
        messages.push_back({text, title, icon, buttons});
        if (!answers.empty()) {
            const Answer a = answers.front();
            answers.pop_front();
            return a;
        }
        // OkCancel gets Ok too; any other set of buttons gets Yes.
        return buttons == Buttons::Ok || buttons == Buttons::OkCancel ? Answer::Ok : Answer::Yes;
    }
    std::optional<QString> inputBox(const QString &prompt, const QString &, const QString &) override
    {
        inputPrompts << prompt;
        return pop(inputs);
    }
    std::optional<std::uint32_t> chooseColour(std::uint32_t) override { return pop(colours); }
    std::optional<QString> openFileName(const QString &, const QString &filter, const QString &folder) override
    {
        openDialogs.push_back({filter, folder});
        return pop(fileNames);
    }
    // Filter and start folder of every open dialog.
    std::vector<std::pair<QString, QString>> openDialogs;
    std::optional<QString> saveFileName(const QString &, const QString &filter, const QString &folder) override
    {
        saveDialogs.push_back({filter, folder});
        return pop(fileNames);
    }
    // Filter and proposed folder or file of every save dialog.
    std::vector<std::pair<QString, QString>> saveDialogs;
    // Only the latest clipboard content is kept, each kind in its own field.
    void setClipboardText(const QString &text) override { clipboardText = text; }
    void setClipboardImage(const QByteArray &png) override { clipboardImage = png; }
    void setClipboardVector(const QByteArray &svg, const QByteArray &png) override
    {
        clipboardVector = svg;
        clipboardVectorPng = png;
    }
    // Only counts: no event is delivered.
    void processEvents() override { ++processEventsCalls; }
    int twipsPerPixelX() const override { return twipsX; }
    int twipsPerPixelY() const override { return twipsY; }

    QStringList messageTexts() const
    {
        QStringList out;
        for (const auto &m : messages)
            out << m.text;
        return out;
    }

private:
    template <typename T> static std::optional<T> pop(std::deque<std::optional<T>> &queue)
    {
        std::optional<T> v;
        if (!queue.empty()) {
            // The swap moves the answer out and leaves an empty optional behind for pop_front to
            // drop. With nothing queued, v stays empty, which callers see as a cancel.
            v.swap(queue.front());
            queue.pop_front();
        }
        return v;
    }
};

} // namespace lorimund::testing
