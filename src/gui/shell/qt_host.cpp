/*
 * Carries out the core's requests for message boxes, input, colours, file names and the clipboard
 * with Qt's own dialogs and classes. The helpers at the top translate between the core's types and
 * Qt's in both directions, and the dialogs open over parent_. Where a method returns an optional,
 * an empty one means that the user cancelled. A separate function loads the German texts for Qt's
 * standard buttons.
 */
#include "gui/shell/qt_host.h"

#include "gui/base/on_screen.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QTranslator>

#include <algorithm>

namespace lorimund {

namespace {
QMessageBox::Icon toQt(Host::Icon icon)
{
    switch (icon) {
    case Host::Icon::Critical:
        return QMessageBox::Critical;
    case Host::Icon::Question:
        return QMessageBox::Question;
    case Host::Icon::Exclamation:
        return QMessageBox::Warning;
    case Host::Icon::Information:
        return QMessageBox::Information;
    case Host::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toQt(Host::Buttons buttons)
{
    switch (buttons) {
    case Host::Buttons::Ok:
        return QMessageBox::Ok;
    case Host::Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Host::Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Host::Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Host::Buttons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// Any result other than the four named ones counts as Ok, which also covers boxes that have just
// that button.
Host::Answer fromQt(int button)
{
    switch (button) {
    case QMessageBox::Yes:
        return Host::Answer::Yes;
    case QMessageBox::No:
        return Host::Answer::No;
    case QMessageBox::Cancel:
        return Host::Answer::Cancel;
    case QMessageBox::Retry:
        return Host::Answer::Retry;
    default:
        return Host::Answer::Ok;
    }
}

// Red sits in the lowest byte and blue in the third, the reverse of the usual RRGGBB: 0xFF8000
// gives red 0, green 128, blue 255. Bits above the third byte are ignored.
QColor toColor(std::uint32_t c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QString fileFilter(const QString &filter)
{
    return filter.isEmpty() ? QStringLiteral("Textdateien (*.txt);;Alle Dateien (*.*)") : filter;
}
} // namespace

Host::Answer QtHost::messageBox(const QString &text, const QString &title, Icon icon, Buttons buttons)
{
    QMessageBox box(toQt(icon), title.isEmpty() ? applicationTitle() : title, text, toQt(buttons), parent_);
    return fromQt(box.exec());
}

std::optional<QString> QtHost::inputBox(const QString &prompt, const QString &title, const QString &initial)
{
    QInputDialog dialog(parent_);
    const QString caption = title.isEmpty() ? applicationTitle() : title;
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(initial);
    // Wide enough for its title; the whole dialog on the screen.
    dialog.adjustSize();
    dialog.resize(std::max(dialog.width(), widthForTitle(caption, parent_)), dialog.height());
    if (parent_) {
        const QPoint centre = parent_->mapToGlobal(parent_->rect().center());
        // Half the dialog's size is taken off the parent's centre: 300 by 120 around (800, 500)
        // starts at (650, 440), before keptOnScreen adjusts it.
        dialog.move(keptOnScreen(centre - QPoint(dialog.width() / 2, dialog.height() / 2), dialog.size(), parent_));
    }
    // Cancelling gives no value, while an empty text confirmed with OK comes back as an empty
    // string; callers can tell the two apart.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<std::uint32_t> QtHost::chooseColour(std::uint32_t initial)
{
    const QColor c = QColorDialog::getColor(toColor(initial), parent_);
    // QColorDialog reports a cancel as an invalid colour.
    if (!c.isValid())
        return std::nullopt;
    // Packs the bytes in the order toColor reads them, so a colour survives the round trip; alpha
    // is dropped.
    return std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) | (std::uint32_t(c.blue()) << 16);
}

std::optional<QString> QtHost::openFileName(const QString &title, const QString &filter, const QString &folder)
{
    const QString path = QFileDialog::getOpenFileName(parent_, title, folder, fileFilter(filter));
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> QtHost::saveFileName(const QString &title, const QString &filter, const QString &folder)
{
    // The program asks before it replaces a file, in its own words.
    QString chosenFilter;
    QString path = QFileDialog::getSaveFileName(parent_, title, folder, fileFilter(filter), &chosenFilter,
                                                QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty())
        return std::nullopt;
    // A name typed without an extension under "Textdateien (*.txt)" gets ".txt".
    if (chosenFilter.contains(QLatin1String("*.txt")) && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".txt");
    // The extension is added after the dialog has closed, so this path can name a file the user
    // did not see chosen. A question about replacing it must use the returned path.
    return path;
}

void QtHost::setClipboardText(const QString &text)
{
    QApplication::clipboard()->clear();
    QApplication::clipboard()->setText(text);
}

void QtHost::setClipboardImage(const QByteArray &png)
{
    QApplication::clipboard()->setImage(QImage::fromData(png, "PNG"));
}

void QtHost::setClipboardVector(const QByteArray &svg, const QByteArray &png)
{
    // The clipboard takes ownership of the data object, so it is not deleted here.
    auto *data = new QMimeData;
    // Both formats describe the same picture, and the program that pastes picks the one it can
    // read. Without PNG data only the SVG is offered.
    data->setData(QStringLiteral("image/svg+xml"), svg);
    if (!png.isEmpty())
        data->setData(QStringLiteral("image/png"), png);
    QApplication::clipboard()->setMimeData(data);
}

void QtHost::processEvents()
{
    // Input, timers and repaints are handled inside this call, so a caller must expect program
    // state to have changed when it returns.
    QApplication::processEvents();
}

bool installGermanQtTranslations()
{
    // Needs an existing application object, which owns the translator; installing it does not
    // transfer ownership.
    auto *translator = new QTranslator(qApp);
    // qt_de.qm only forwards to the module files; qtbase_de.qm holds the button texts.
    if (!translator->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace lorimund
