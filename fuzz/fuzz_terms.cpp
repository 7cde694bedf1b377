// libFuzzer target of the term translation and the entry interpreter: the rows of the
// term editor run through the definition checks, the translation of every row and the
// whole interpretation, as on Enter in the term editor.
//
// Input: the first byte picks options, the rest is UTF-8 split at newlines. A line
// starting with "G " is the lines window's text, "P " the points window's (their
// parameters are found by the same run); every other line is a row of the term editor,
// up to the editor's 13 rows. Bit 0x80 of the first byte repeats the last row until it
// is about as long as the evaluator accepts, so short inputs reach the length limit;
// bits 0x03 pick the angle mode (radians, degrees, grads).
//
// The passed rows are rewritten as "f(x) = term": interpreting the rewritten rows
// again must leave them, the translated terms and the outcome as they are.

#include "core/model/plot_model.h"
#include "core/shell/app.h"
#include "core/terms/termform.h"
#include "evaluator/evaluator.h"
#include "support/quiet_host.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

using namespace lorimund;

// One application for the whole run: the interpreter rebuilds the evaluator and the
// parameter table from the texts on every run, as it does after every edit.
struct Program {
    lorimund::testing::QuietHost host;
    QTemporaryDir folder;
    std::unique_ptr<App> app;
    Program()
    {
        app = std::make_unique<App>(host, folder.path());
        app->startup();
    }
};

Program &program()
{
    static Program *p = new Program; // never destroyed: libFuzzer ends the process
    return *p;
}

struct Outcome {
    std::array<QString, kRowCount> rows;
    std::array<QString, kRowCount> terms;
    bool interpreted = false;
    bool operator==(const Outcome &) const = default;
};

Outcome interpret(App &app)
{
    Outcome out;
    out.interpreted = app.interpretAll();
    const termform &editor = app.termEditor();
    const PlotModel &m = app.model();
    for (int i = 0; i < kRowCount; ++i) {
        out.rows[std::size_t(i)] = editor.fnam[std::size_t(i)];
        out.terms[std::size_t(i)] = m.derived.fn[i].fTerm;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    App &app = program().app.operator*();
    PlotModel &m = app.model();
    termform &editor = app.termEditor();

    const std::uint8_t options = data[0];
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QStringList rows;
    QString lines;
    QString points;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("G ")))
            lines = line.mid(2);
        else if (line.startsWith(QLatin1String("P ")))
            points = line.mid(2);
        else if (rows.size() < kRowCount)
            rows << line;
    }
    if ((options & 0x80) && !rows.isEmpty() && !rows.last().isEmpty()) {
        const qsizetype limit = app.evaluator().maxTextLength();
        rows.last() = rows.last().repeated(limit / rows.last().size());
    }

    for (int i = 0; i < kRowCount; ++i)
        editor.fnam[std::size_t(i)] = i < rows.size() ? rows[i] : QString();
    m.doc.rowCount = std::int16_t(rows.size());
    m.doc.lastRow = std::int16_t(rows.size() - 1);
    m.doc.linesText = lines;
    m.doc.pointsText = points;
    m.doc.settings.angleMode = float(1 + (options & 0x03) % 3);
    app.applyAngleMode();

    const Outcome first = interpret(app);
    const Outcome second = interpret(app);
    if (!(first == second))
        std::abort();
    return 0;
}
