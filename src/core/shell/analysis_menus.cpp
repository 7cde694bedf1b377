/*
 * Connects the analysis items of the main menu and the context menu with their actions. Each
 * question goes through ask, which takes the current row, asks for a partner function or bounds
 * where the question needs them, and hands the finished request to Ergebnisse. Cancelled or
 * refused input ends the action before a request is made. Tracing a graph goes to graphform
 * instead, and its check marks follow the graph's traceRow.
 */
#include "core/analysis/ergebnisse.h"
#include "core/base/host.h"
#include "core/base/menu_names.h"
#include "core/expr/evaluator_setup.h"
#include "core/expr/translate.h"
#include "core/model/row_terms.h"
#include "core/graph/graphform.h"
#include "core/shell/analysis_menus.h"
#include "core/shell/app.h"
#include "core/shell/mother.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace lorimund {

namespace {
// The row the questions are about: the one under the pointer for the context menu,
// the current row of the term editor for the main menu (both are the current row).
int askedRow(App &app)
{
    // The clamp makes the result a valid row index whatever currentRow holds, so callers index
    // with it unchecked.
    return std::clamp<int>(app.model().session.currentRow, 0, kRowCount - 1);
}

void notAFunction(App &app)
{
    app.host().messageBox(QStringLiteral("Diese Zeile enthält keine Funktion, die untersucht werden kann."),
                          Ergebnisse::caption(), Host::Icon::Exclamation, Host::Buttons::Ok);
}

// The row of the function named `name` (as typed, any case), -1 when there is none.
int rowNamed(App &app, const QString &name)
{
    const PlotModel &m = app.model();
    // Cuts the typed name at the bracket, so "f", " F " and "f(x)" find the same row. An empty
    // answer finds none, since rows without a name are skipped.
    const QString wanted = name.trimmed().section(QLatin1Char('('), 0, 0).trimmed();
    for (int row = 0; row <= std::min<int>(m.doc.lastRow, kRowCount - 1); ++row)
        if (!m.doc.fn[std::size_t(row)].def.name.isEmpty() &&
            m.doc.fn[std::size_t(row)].def.name.compare(wanted, Qt::CaseInsensitive) == 0)
            return row;
    return -1;
}

// Asks for the other function; -1 when cancelled or unknown (after a message).
int askPartner(App &app, int row, const QString &prompt)
{
    const PlotModel &m = app.model();
    QString suggestion;
    // Offers the first other row that is a function with a term; the user may still type a
    // different name.
    for (int k = 0; k <= std::min<int>(m.doc.lastRow, kRowCount - 1); ++k)
        if (k != row && m.doc.fn[std::size_t(k)].def.isFunction() && !m.derived.fn[std::size_t(k)].fTerm.isEmpty()) {
            suggestion = m.doc.fn[std::size_t(k)].def.name;
            break;
        }
    const std::optional<QString> answer = app.host().inputBox(prompt, Ergebnisse::caption(), suggestion);
    if (!answer)
        return -1;
    const int partner = rowNamed(app, *answer);
    // An unknown name and the asked row itself get the same message, and both come back as -1,
    // which ask treats like a cancel.
    if (partner < 0 || partner == row)
        app.host().messageBox(QStringLiteral("Eine andere Funktion mit dem Namen \"%1\" gibt es nicht.").arg(answer->trimmed()),
                              Ergebnisse::caption(), Host::Icon::Exclamation, Host::Buttons::Ok);
    return partner == row ? -1 : partner;
}

// Asks for the bounds "von; bis", typed as formulas with the decimal comma; false when
// cancelled or not two numbers (after a message).
bool askBounds(App &app, double &from, double &to)
{
    const std::optional<QString> answer = app.host().inputBox(
        QStringLiteral("Grenzen der Fläche (von; bis), z. B. 0; 2 oder -pi; pi:"), Ergebnisse::caption(), QStringLiteral("0; 1"));
    if (!answer)
        return false;
    const QStringList parts = answer->split(QLatin1Char(';'));
    // The count is checked first, so the loop reads parts only when there are exactly two, and it
    // stops at the first one that fails.
    bool ok = parts.size() == 2;
    double v[2] = {0, 0};
    for (int k = 0; ok && k < 2; ++k) {
        const Evaluation r = evaluate(app.evaluator(), translate(app.model(), parts[k].trimmed(), false));
        ok = r.ok() && std::isfinite(r.value) && !parts[k].trimmed().isEmpty();
        v[k] = r.value;
    }
    // Equal bounds are refused, but their order is free: "2; 0" gives from 2 and to 0. from and to
    // stay untouched unless both bounds are accepted.
    if (!ok || v[0] == v[1]) {
        app.host().messageBox(QStringLiteral("Bitte zwei verschiedene Grenzen durch \";\" getrennt eingeben."),
                              Ergebnisse::caption(), Host::Icon::Exclamation, Host::Buttons::Ok);
        return false;
    }
    from = v[0];
    to = v[1];
    return true;
}

void ask(App &app, Ergebnisse::Question question)
{
    Ergebnisse &results = app.analysisResults();
    Ergebnisse::Request request;
    request.question = question;
    request.row = askedRow(app);
    const QString name = app.model().doc.fn[std::size_t(request.row)].def.name;
    // AreaBetween meets both conditions below: it asks for the partner first and for the bounds
    // second.
    if (question == Ergebnisse::Question::Intersections || question == Ergebnisse::Question::AreaBetween) {
        request.partner = askPartner(app, request.row,
                                     question == Ergebnisse::Question::Intersections
                                         ? QStringLiteral("Schnittpunkte von %1 mit der Funktion:").arg(name)
                                         : QStringLiteral("Fläche zwischen %1 und der Funktion:").arg(name));
        if (request.partner < 0)
            return;
    }
    if (question == Ergebnisse::Question::AreaAxis || question == Ergebnisse::Question::AreaBetween) {
        if (!askBounds(app, request.from, request.to))
            return;
    }
    if (!results.ask(request)) {
        notAFunction(app);
        return;
    }
    results.showWindow();
}
} // namespace

void installAnalysisMenus(App &app)
{
    const std::pair<QString, Ergebnisse::Question> questions[] = {
        {QStringLiteral("(0)"), Ergebnisse::Question::Zeros},
        {QStringLiteral("(1)"), Ergebnisse::Question::Extrema},
        {QStringLiteral("(2)"), Ergebnisse::Question::Turning},
        {QStringLiteral("(3)"), Ergebnisse::Question::Intersections},
        {QStringLiteral("(4)"), Ergebnisse::Question::AreaAxis},
        {QStringLiteral("(5)"), Ergebnisse::Question::AreaBetween},
    };
    mother &main = app.mainWindow();
    for (const auto &[index, question] : questions) {
        // The copy is needed because a lambda cannot capture a structured binding before C++20.
        // app is captured by reference and must therefore outlive the menu actions.
        const Ergebnisse::Question q = question;
        main.menu.setAction(QLatin1String(menu::mn_unters) + index, [&app, q] { ask(app, q); });
        main.popupMenu.setAction(QStringLiteral("mnpu") + index, [&app, q] { ask(app, q); });
    }
    Ergebnisse &results = app.analysisResults();
    main.menu.setAction(QLatin1String(menu::mn_unters) + QStringLiteral("(7)"), [&results] { results.showWindow(); });
    main.menu.setAction(QLatin1String(menu::mn_unters) + QStringLiteral("(8)"), [&results] { results.Command_Clear(); });
    // "Graph verfolgen": entered for the row (a function or a curve) and left again by
    // the same item.
    const auto trace = [&app, &main] {
        graphform &graph = app.graph();
        const PlotModel &m = app.model();
        const int row = askedRow(app);
        QString xTerm, yTerm;
        // A running trace is ended whatever the current row is. Otherwise the row needs a function
        // term or curve terms; xTerm and yTerm only serve that test and are not used further.
        if (graph.traceRow >= 0)
            graph.stopTrace();
        else if ((!m.doc.fn[std::size_t(row)].def.isFunction() || m.derived.fn[std::size_t(row)].fTerm.isEmpty()) &&
                 !curveTermsOf(m, row, xTerm, yTerm))
            notAFunction(app);
        else
            graph.startTrace(row);
        // The marks are read from the graph after the action, so they also fit when no trace
        // began.
        main.menu.setChecked(QLatin1String(menu::mn_unters) + QStringLiteral("(10)"), graph.traceRow >= 0);
        main.popupMenu.setChecked(QStringLiteral("mnpu(7)"), graph.traceRow >= 0);
        main.menuChanged();
    };
    // Index 7 means different things: in the context menu it is tracing, in the main menu it opens
    // the results window, and tracing there has index 10.
    main.menu.setAction(QLatin1String(menu::mn_unters) + QStringLiteral("(10)"), trace);
    main.popupMenu.setAction(QStringLiteral("mnpu(7)"), trace);
}

} // namespace lorimund
