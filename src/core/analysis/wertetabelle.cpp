/*
 * Builds a table of function values from four text boxes and hands it out as window cells,
 * clipboard text or a CSV file. update() is the core: it reads the boxes, finds the named rows in
 * the model and fills header and cells, or leaves both empty and puts the reason in Label1. text()
 * and csv() only format what the last update() left, so the copy and save commands run update()
 * first and stop when it fails. Listeners learn of a new table through changed().
 */
#include "core/analysis/wertetabelle.h"

#include "core/analysis/ergebnisse.h"
#include "core/base/host.h"
#include "core/expr/evaluator_setup.h"
#include "core/expr/translate.h"
#include "core/graph/parsed_terms.h"
#include "core/model/plot_model.h"
#include "core/model/row_terms.h"

#include <QFile>

#include <cmath>

namespace lorimund {

// Nothing is worked out here: header and cells stay empty until the first update(). The three
// references are kept, so model, evaluator and host must outlive the table.
Wertetabelle::Wertetabelle(PlotModel &model, Evaluator &evaluator, Host &host)
    : model_(model), ev_(evaluator), host_(host)
{
    window.caption = caption();
    window.width = 5000;
    window.height = 5000;
}

// The old table is cleared before any box is read, so a failed update leaves no outdated values
// behind. The boxes are checked in the order start, step, count, names, and Label1 reports the
// first one that fails.
bool Wertetabelle::update()
{
    PlotModel &m = model_;
    const QStringList before = header;
    const std::vector<QStringList> cellsBefore = cells;
    const QString labelBefore = Label1;
    header.clear();
    cells.clear();
    Label1.clear();
    // Each return goes through done, which signals only when table or message differ from before.
    // Since update() runs at every drawing, an unconditional signal would refresh the window each
    // time for nothing.
    const auto done = [&](bool ok) {
        if (header != before || cells != cellsBefore || Label1 != labelBefore)
            emit changed();
        return ok;
    };
    // A box may hold a whole formula. Blank text, an evaluation error, infinity and NaN are all
    // refused.
    const auto number = [&](const QString &text, double &value) {
        const Evaluation r = evaluate(ev_, translate(m, text.trimmed(), false));
        value = r.value;
        return !text.trimmed().isEmpty() && r.ok() && std::isfinite(r.value);
    };
    double start = 0, step = 0, count = 0;
    if (!number(Text2, start)) {
        Label1 = QStringLiteral("Der Startwert ist keine Zahl.");
        return done(false);
    }
    // A negative step is accepted and gives falling x values; 0 would repeat the same x on every
    // line.
    if (!number(Text3, step) || step == 0) {
        Label1 = QStringLiteral("Die Schrittweite muss eine Zahl ungleich 0 sein.");
        return done(false);
    }
    // The limits are checked before the conversion to int below, which drops a fraction: 11.7
    // gives 11 lines, while 0.5 is refused.
    if (!number(Text4, count) || count < 1 || count > kMaxLines) {
        Label1 = QStringLiteral("Die Anzahl muss zwischen 1 und %1 liegen.").arg(kMaxLines);
        return done(false);
    }
    std::vector<int> rows;
    for (const QString &part : Text1.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Cutting at the bracket lets "f(x)" name the row f. A part of blanks only yields an empty
        // name, which matches no row and so ends in the message below.
        const QString name = part.trimmed().section(QLatin1Char('('), 0, 0).trimmed();
        int row = -1;
        // There is no break, so when several rows match regardless of case, the last one is taken.
        for (int k = 0; k <= std::min<int>(m.doc.lastRow, kRowCount - 1); ++k)
            if (!m.doc.fn[std::size_t(k)].def.name.isEmpty() && m.doc.fn[std::size_t(k)].def.isFunction() &&
                !m.derived.fn[std::size_t(k)].fTerm.isEmpty() &&
                m.doc.fn[std::size_t(k)].def.name.compare(name, Qt::CaseInsensitive) == 0)
                row = k;
        if (row < 0) {
            Label1 = QStringLiteral("Eine Funktion \"%1\" gibt es nicht.").arg(name);
            return done(false);
        }
        rows.push_back(row);
    }
    if (rows.empty()) {
        Label1 = QStringLiteral("Bitte die Namen der Funktionen eingeben, z. B. f, g.");
        return done(false);
    }
    const int n = int(count);
    // Each x is computed from start rather than from its predecessor, so rounding errors do not
    // add up. Start -5, step 1 and 11 lines give -5 to 5.
    std::vector<double> xs(static_cast<std::size_t>(n)), ys(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        xs[std::size_t(i)] = start + i * step;
    const int decimals = m.doc.calcDecimals;
    header << QStringLiteral("x");
    cells.assign(std::size_t(n), QStringList());
    for (int i = 0; i < n; ++i)
        cells[std::size_t(i)] << Ergebnisse::numberText(xs[std::size_t(i)], decimals);
    ParsedTerms terms(ev_);
    for (int row : rows) {
        header << m.doc.fn[std::size_t(row)].def.name + QStringLiteral("(x)");
        const Evaluator::Handle h = terms.parse(m.derived.fn[std::size_t(row)].fTerm);
        // ys is shared by all columns. Resetting it keeps a row whose term does not parse (h not
        // above 0) from showing the previous row's values.
        for (double &y : ys)
            y = std::nan("");
        if (h > 0)
            ev_.evEvaluateBlock(h, m.derived.varX, xs.data(), ys.data(), n);
        // The evaluator is shared, so an error from this row must not linger for its next user.
        clearError(ev_);
        for (int i = 0; i < n; ++i)
            cells[std::size_t(i)] << Ergebnisse::numberText(ys[std::size_t(i)], decimals);
    }
    return done(true);
}

QString Wertetabelle::text() const
{
    QStringList lines{header.join(QLatin1Char('\t'))};
    for (const QStringList &line : cells)
        lines << line.join(QLatin1Char('\t'));
    // Spreadsheets read "−" as text: the plain minus.
    return lines.join(QLatin1Char('\n')).replace(QChar(0x2212), QLatin1Char('-'));
}

QString Wertetabelle::csv() const
{
    QStringList lines{header.join(QLatin1Char(';'))};
    for (const QStringList &line : cells)
        lines << line.join(QLatin1Char(';'));
    // Every line ends in CR LF, the last one too, unlike in text(), which puts line feeds only
    // between lines.
    QString out = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    return out.replace(QChar(0x2212), QLatin1Char('-'));
}

void Wertetabelle::showWindow()
{
    used = true;
    window.visible = true;
    ++window.raiseCount;
    update();
    // Emitted even if update() has signalled already: the window's visibility changed, which
    // update() does not compare.
    emit changed();
}

void Wertetabelle::Command1_Click()
{
    if (update())
        host_.setClipboardText(text());
}

void Wertetabelle::Command2_Click()
{
    if (!update())
        return;
    const std::optional<QString> path =
        host_.saveFileName(QStringLiteral("Wertetabelle speichern"), QStringLiteral("CSV-Dateien (*.csv)"), QString());
    if (!path)
        return;
    QFile file(*path);
    const QByteArray bytes = csv().toUtf8();
    // A short count catches a partial write. The flush is part of the test because write() may
    // only fill the buffer, and a full disk would show up later.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
        host_.messageBox(QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden.").arg(*path), caption(),
                         Host::Icon::Exclamation, Host::Buttons::Ok);
}

void Wertetabelle::Command3_Click()
{
    window.visible = false;
    emit changed();
}

void Wertetabelle::Text_Commit()
{
    update();
}

} // namespace lorimund
