/*
 * Keeps a list of extra straight lines and draws them over the graphs. The data of a line sits at
 * the same row index in several places: equation and colour in List1, type character in lineTypes,
 * translated equation in List2, parsed form in compiled_. Edits change List1 and lineTypes and
 * then run nimms(), which rebuilds List2 and the document texts through takeit(), saves and
 * redraws. text2list() goes the other way, from linesSource into the list; takeit() has to follow
 * before interprete() can draw what was read. interprete() parses through compile() on demand and
 * queues error texts instead of opening a box while drawing.
 */
#include "core/graph/asymptoten.h"

#include "core/expr/evaluator_setup.h"
#include "core/expr/translate.h"
#include "core/graph/graphform.h"
#include "core/graph/overlay.h"
#include "core/graph/scale.h"
#include "core/model/plot_model.h"
#include "core/base/host.h"
#include "core/model/row_terms.h"

#include <QMetaObject>

#include <algorithm>
#include <cmath>
#include <utility>

namespace lorimund {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

QString withoutBlanks(QString s)
{
    s.remove(QLatin1Char(' '));
    return s;
}

// The numeric value of a type box: its leading digits, 0 when it has none.
int leadingValue(const QString &t)
{
    int v = 0;
    for (const QChar c : t) {
        // isDigit() also accepts digits of other scripts, whose code minus '0' would be no digit
        // value; hence the ASCII limit.
        if (!c.isDigit() || c.unicode() > 127)
            break;
        // The cap keeps a long run of digits from overflowing int: at most 1000000 * 10 + 9 is
        // computed before it is cut back.
        v = std::min(v * 10 + (c.unicode() - '0'), 1000000);
    }
    return v;
}

// A colour written in an entry: a formula, rounded; the standard colour when it is
// no 32-bit value.
std::uint32_t colourOf(Evaluator &ev, const QString &text, std::uint32_t fallback)
{
    const auto v = finiteNumberOf(ev, text);
    // The range spans signed and unsigned 32-bit notation, so a colour stored as a negative number
    // is still accepted.
    if (!v || *v < -2147483648.0 || *v > 4294967295.0)
        return fallback;
    // The step through int64 makes negative values wrap in a defined way: -1 becomes 4294967295. A
    // direct conversion of a negative double to an unsigned type would be undefined.
    return std::uint32_t(std::int64_t(roundEven(*v)));
}
} // namespace

// The model, evaluator and peers are held by reference and must outlive this object.
Asymptoten::Asymptoten(PlotModel &model, Evaluator &evaluator, Host &host, OverlayPeers &peers)
    : OverlayList(host), model_(model), ev_(evaluator), peers_(peers)
{
    window.caption = caption();
}

Asymptoten::~Asymptoten() = default;

// Fills the window from the document. Only List1 and lineTypes are read back here; List2 and
// linesText stay as they are until takeit() runs.
void Asymptoten::Form_Load()
{
    Text2 = QString::number(model_.doc.defaultLineType);
    text2list();
    Picture1 = model_.doc.colourTable[14];
    emit changed();
}

void Asymptoten::showStandardColour()
{
    Picture1 = model_.doc.colourTable[14];
    emit changed();
}

// ---------------------------------------------------------------- list operations

int Asymptoten::findinlist(const QString &text) const
{
    // Blanks are ignored on both sides, so "y = 2*x" finds "y=2*x". With several matches the first
    // row wins; -1 means none.
    const QString t = withoutBlanks(text);
    for (int i = 0; i < List1.ListCount(); ++i)
        if (withoutBlanks(List1.List(i)) == t)
            return i;
    return -1;
}

// Enter takes over the typed equation. A line already in the list is rewritten in its row,
// otherwise a single selected line is replaced, otherwise the text is appended.
void Asymptoten::asytaste(Key key)
{
    if (key != Key::Enter || Text4.trimmed().isEmpty())
        return;
    int idx = findinlist(Text4);
    std::uint32_t colour = model_.doc.colourTable[14];
    const auto replace = [&](int at) {
        // The colour has to be read before the row is removed. lineTypes is not touched, so the
        // new text inherits both colour and line type of the old row.
        colour = std::uint32_t(List1.ItemData(at));
        List1.RemoveItem(at);
    };
    if (idx < 0) {
        if (List1.SelCount() == 1 && List1.valid(List1.ListIndex)) {
            idx = List1.ListIndex;
            replace(idx);
        } else {
            idx = List1.ListCount();
            // An appended line gets a blank type, meaning the default, which keeps lineTypes in
            // step with List1.
            lineTypes += QLatin1Char(' ');
        }
    } else {
        replace(idx);
    }
    QString text = Text4.trimmed();
    if (!text.contains(QLatin1Char('=')))
        text.prepend(QStringLiteral("y="));
    List1.AddItem(text, idx, colour);
    // Current, not selected: the next line typed is added, not put in its place.
    List1.clearSelection();
    List1.ListIndex = idx;
    List1.ensureVisible(idx);
    Text4.clear();
    activate();
    nimms();
}

void Asymptoten::remove()
{
    if (List1.SelCount() == 0)
        return;
    // The index advances only past rows that stay: after a removal the next row has moved up to i.
    // The type character goes with its row, or the later lines would take over wrong types.
    for (int i = 0; i < List1.ListCount();) {
        if (List1.items[std::size_t(i)].selected) {
            List1.RemoveItem(i);
            if (i < lineTypes.size())
                lineTypes.remove(i, 1);
        } else {
            ++i;
        }
    }
    activate();
    nimms();
}

void Asymptoten::activate()
{
    showColourButtons();
    for (int r = 0; r < kRows; ++r) {
        const int line = List1.TopIndex + r;
        Text1[r].Visible = Command4[r].Visible;
        if (Text1[r].Visible)
            Text1[r].Text = line < lineTypes.size() ? QString(lineTypes[line]).trimmed() : QString();
    }
    emit changed();
}

void Asymptoten::chli(int r)
{
    const int pos = List1.TopIndex + r;
    if (r < 0 || r >= kRows || !List1.valid(pos))
        return;
    QString t = Text1[r].Text.trimmed();
    // Text that is not exactly one character, or a digit above 6, falls back to blank, the default
    // type.
    if (t.size() != 1 || leadingValue(t) > 6)
        t = QStringLiteral(" ");
    // lineTypes may be shorter than the list; it is padded so that the character at pos can be
    // written.
    while (lineTypes.size() <= pos)
        lineTypes += QLatin1Char(' ');
    // The box text is compared as well: a "9" typed on a line with default type becomes blank and
    // equals the stored character, but activate() must still run to empty the box.
    if (lineTypes[pos] == t[0] && Text1[r].Text == t.trimmed()) {
        // Nothing changed (the box only lost the focus).
        return;
    }
    lineTypes[pos] = t[0];
    activate();
    nimms();
}

void Asymptoten::chdicke()
{
    const Evaluation r = evaluateNumber(ev_, Text2);
    // An empty box counts as 0 and is accepted. A NaN fails both comparisons and is refused.
    // Fractions are cut off when stored, so 2.7 gives type 2.
    const bool ok = r.ok() && r.value >= 0 && r.value <= 6;
    if (!ok) {
        host_.messageBox(QStringLiteral("Unerlaubter Wert für die Linienart!"), QStringLiteral("Fehler:"),
                         Host::Icon::Critical, Host::Buttons::Ok);
        return;
    }
    model_.doc.defaultLineType = std::int16_t(r.value);
    peers_.saveini();
    peers_.refresh();
}

void Asymptoten::Command3_Click()
{
    const auto colour = host_.chooseColour(model_.doc.colourTable[14]);
    if (!colour)
        return;
    peers_.setColourSlot(14, *colour);
    // Reads colourTable[14] again, so it must come after the slot is set.
    showStandardColour();
    peers_.redraw();
    peers_.saveini();
}

// Only stores the text while it is being typed; chli() checks it on commit.
void Asymptoten::Text1_Change(int r, const QString &text)
{
    if (r >= 0 && r < kRows)
        Text1[r].Text = text;
}

// ---------------------------------------------------------------- the text of the list

void Asymptoten::readlist()
{
    List2.clear();
    QString text;
    for (int j = 0; j < List1.ListCount(); ++j) {
        const QString &equation = List1.List(j);
        text += QStringLiteral("c=") + QString::number(std::uint32_t(List1.ItemData(j))) + QLatin1Char(':') + equation;
        if (j < lineTypes.size() && lineTypes[j] != QLatin1Char(' '))
            text += QLatin1Char(':') + lineTypes[j];
        if (j < List1.ListCount() - 1)
            text += kCrLf;
        List2 << translate(model_, equation, false);
    }
    model_.doc.linesSource = text;
}

// Rebuilds List1 and lineTypes from linesSource. For "c=255:y=2*x:3" the ":" at 5 ends the colour
// and pos becomes 6; the next ":" at 11 ends the equation, and the character after it, "3", is the
// type. A line without "c=" gets the standard colour, one without a type a blank.
void Asymptoten::text2list()
{
    List1.Clear();
    lineTypes.clear();
    const QString text = model_.doc.linesSource;
    if (!QString(text).remove(kCrLf).trimmed().isEmpty()) {
        const qsizetype len = text.size();
        qsizetype pos = 0;
        while (pos < len) {
            std::uint32_t colour = model_.doc.colourTable[14];
            const qsizetype n0 = text.indexOf(kCrLf, pos);
            const qsizetype lineEnd = n0 < 0 ? len : n0;
            // The colour of this line only: a "c=" further down belongs to a later line.
            const qsizetype c = text.indexOf(QStringLiteral("c="), pos);
            if (c >= 0 && c < lineEnd) {
                qsizetype e = text.indexOf(QLatin1Char(':'), c);
                if (e < 0)
                    e = len;
                colour = colourOf(ev_, text.mid(c + 2, e - c - 2), colour);
                pos = e + 1;
            }
            const qsizetype k = text.indexOf(QLatin1Char(':'), pos);
            const qsizetype nn = text.indexOf(kCrLf, pos);
            const qsizetype n = nn < 0 ? len : nn;
            qsizetype end = n;
            if (k < 0 || k > n) {
                lineTypes += QLatin1Char(' ');
            } else {
                lineTypes += k + 1 < len && k + 1 < n ? text[k + 1] : QLatin1Char(' ');
                end = k;
            }
            // When the last line has a colour but no ":", pos is one past the end of the text. An
            // empty item is added then, because lineTypes has already grown by one character.
            if (pos <= end)
                List1.AddItem(text.mid(pos, end - pos).trimmed(), List1.ListCount(), colour);
            else
                List1.AddItem(QString(), List1.ListCount(), colour);
            // Skips the two characters of CR LF; after the last line this passes len and ends the
            // loop.
            pos = n + 2;
        }
    }
    activate();
}

void Asymptoten::takeit(bool noInterpret)
{
    readlist();
    PlotModel &m = model_;
    if (!m.doc.linesSource.isEmpty()) {
        QString t = translate(m, m.doc.linesSource, false);
        // The x of a vertical line "x=2" stands alone and would be replaced by the internal
        // variable. It is hidden as "°=" during the replacement and restored afterwards.
        t.replace(QStringLiteral("x="), QStringLiteral("\u00B0="));
        t = replaceName(t, QStringLiteral("x"), m.derived.internalVar, 3);
        t.replace(QStringLiteral("\u00B0="), QStringLiteral("x="));
        m.doc.linesText = t;
        if (!noInterpret)
            peers_.interpretAll();
    } else {
        m.doc.linesText.clear();
        if (!noInterpret)
            peers_.interpretAll();
    }
}

// takeit() comes first so that the document holds the new texts when the change is reported, saved
// and drawn.
void Asymptoten::nimms()
{
    takeit();
    peers_.entryChanged(PlotChange::edit(QStringLiteral("Geraden ändern")));
    peers_.saveini();
    peers_.redraw();
}

bool Asymptoten::usesParamSlot(int slot) const
{
    // Looks at linesText, so the answer reflects the list as of the last takeit().
    return textUsesParam(model_, model_.doc.linesText, slot);
}

// ---------------------------------------------------------------- drawing

QString Asymptoten::compiledKey() const
{
    // Holds what the parsed handles depend on. It contains "|" even for an empty list, so it
    // differs from the initial empty compiledKey_ and the first compile() always parses.
    return List2.join(QLatin1Char('\n')) + QLatin1Char('|') + model_.derived.internalVar + QLatin1Char('|') +
           QString::number(model_.derived.varX);
}

void Asymptoten::compile()
{
    const QString key = compiledKey();
    if (key == compiledKey_)
        return;
    compiledKey_ = key;
    compiled_.clear();
    QString errs;
    for (const QString &translated : List2) {
        Compiled c;
        // Unlike in takeit(), the x before "=" is replaced here too. The test for '_' below
        // recognises a vertical line by that, which relies on the internal variable's name
        // starting with '_'.
        c.equation = replaceName(withoutBlanks(translated), QStringLiteral("x"), model_.derived.internalVar, 3);
        const qsizetype eq = c.equation.indexOf(QLatin1Char('='));
        const QString rhs = eq < 0 ? QString() : c.equation.mid(eq + 1);
        c.handle = ev_.evParse(rhs.toUtf8().toStdString());
        if (errorCode(ev_) != 0) {
            if (!errs.isEmpty())
                errs += kCrLf;
            errs += errorText(ev_, -1) + QStringLiteral(": ") + c.equation;
            clearError(ev_);
            c.handle = 0;
        } else if (c.equation.startsWith(QLatin1Char('y'))) {
            c.kind = Compiled::Kind::YLine;
        } else if (c.equation.startsWith(QLatin1Char('_'))) {
            c.kind = Compiled::Kind::XLine;
        }
        // Lines with errors are stored as well, with Kind::None, so that index j keeps meaning the
        // same row in compiled_, List1 and lineTypes.
        compiled_.push_back(c);
    }
    // Shown once per change of the errors, not again for every redraw.
    if (errs != shownSyntax_) {
        // Also set when the errors are gone, so the same error is reported again if it returns
        // later.
        shownSyntax_ = errs;
        if (!errs.isEmpty()) {
            pendingSyntax_ = errs;
            postMessages();
        }
    }
}

QString Asymptoten::viewKey(const graphform &graph) const
{
    QString key = compiledKey_;
    // 17 significant digits tell any two doubles apart, so even the smallest change of the view
    // gives a new key.
    for (double v :
         {model_.doc.xMin, model_.doc.xMax, model_.doc.yMin, model_.doc.yMax, graph.picWidth, graph.picHeight})
        key += QLatin1Char(';') + QString::number(v, 'g', 17);
    return key;
}

void Asymptoten::interprete(Canvas &dc, const graphform &graph)
{
    PlotModel &m = model_;
    if (m.doc.linesText.isEmpty())
        return;
    compile();
    const double W = graph.picWidth;
    const double H = graph.picHeight;
    const double tx = m.session.twipsPerPixelX;
    const double ty = m.session.twipsPerPixelY;
    const double heightPx = H / ty;
    QString faults;
    dc.setPen(PenParams{1, m.doc.colourTable[14] & 0xFFFFFF, PenStyle::Solid, false});
    for (std::size_t j = 0; j < compiled_.size(); ++j) {
        const Compiled &c = compiled_[j];
        if (c.kind == Compiled::Kind::None)
            continue;
        const auto colour = std::uint32_t(j < std::size_t(List1.ListCount()) ? List1.ItemData(int(j)) : 0) & 0xFFFFFF;
        int type = m.doc.defaultLineType;
        if (j < std::size_t(lineTypes.size()) && lineTypes[qsizetype(j)] != QLatin1Char(' '))
            type = leadingValue(QString(lineTypes[qsizetype(j)]));
        // Keeps the cast to PenStyle below within 0 to 6.
        type = std::clamp(type, 0, 6);
        double x1 = 0, x2 = W, y1 = 0, y2 = H;
        if (c.kind == Compiled::Kind::YLine) {
            // The line is evaluated only at the left and right edge and drawn straight between
            // them. y1 and y2 are heights above the lower edge, in the unit of picHeight.
            ev_.evSetVariable(m.derived.varX, m.doc.xMin);
            y1 = (ev_.evEvaluate(c.handle) - m.doc.yMin) * graph.ymu;
            ev_.evSetVariable(m.derived.varX, m.doc.xMax);
            y2 = (ev_.evEvaluate(c.handle) - m.doc.yMin) * graph.ymu;
            const double s = (y2 - y1) / W;
            // Cuts a sloping line at the upper and lower edge. With W = 1000, H = 500, y1 = -100
            // and y2 = 900 the slope is 1, and the visible part runs from (100, 0) to (600, 500).
            // A horizontal line needs no cut and would divide by zero.
            if (s != 0) {
                const double y0 = y1;
                if (y2 > H) {
                    x2 = (H - y0) / s;
                    y2 = H;
                } else if (y2 < 0) {
                    x2 = -y0 / s;
                    y2 = 0;
                }
                if (y0 > H) {
                    x1 = (H - y0) / s;
                    y1 = H;
                } else if (y0 < 0) {
                    x1 = -y0 / s;
                    y1 = 0;
                }
            }
        } else {
            const double a = ev_.evEvaluate(c.handle);
            x1 = x2 = (a - m.doc.xMin) * graph.xmu;
        }
        // Evaluator errors at the end points are dropped; the coordinates decide below whether the
        // line can be drawn.
        clearError(ev_);
        // Heights count upwards but pixel rows downwards, hence H - y.
        const double p[4] = {x1 / tx, (H - y1) / ty, x2 / tx, (H - y2) / ty};
        if (!std::all_of(std::begin(p), std::end(p), fitsPixel)) {
            // Too large for a pixel, or no value at all: nothing is drawn.
            if (!faults.isEmpty())
                faults += kCrLf;
            faults += QStringLiteral("Überlauf: ") + c.equation;
            continue;
        }
        // Drops vertical lines outside the view and sloping lines wholly above or below it, whose
        // cut points land outside 0 to W: heights 600 to 700 with H = 500 and W = 1000 give x1 =
        // x2 = -1000.
        if (!(x1 >= 0 && x2 <= W))
            continue;
        // A horizontal line far above or below the surface shows nothing.
        if ((p[1] < -1 && p[3] < -1) || (p[1] > heightPx + 1 && p[3] > heightPx + 1))
            continue;
        dc.setPen(PenParams{1, colour, PenStyle(type), false});
        // Exact ends: the screen puts the line on whole pixels, a picture keeps its place.
        dc.moveToF(p[0], p[1]);
        dc.lineToF(p[2], p[3]);
    }
    // Faults of the drawing are reported once per change of the lines or the view,
    // never again while a slider moves.
    const QString key = viewKey(graph);
    if (!faults.isEmpty() && key != shownRuntimeKey_) {
        shownRuntimeKey_ = key;
        pendingRuntime_ = faults;
        postMessages();
    }
}

void Asymptoten::postMessages()
{
    // One queued call is enough: showMessages() picks up whatever is pending when it runs.
    if (messagePosted_)
        return;
    messagePosted_ = true;
    // After the redraw: a box opened inside it would stop the drawing half way and
    // come again with every frame of a moving slider.
    QMetaObject::invokeMethod(this, &Asymptoten::showMessages, Qt::QueuedConnection);
}

void Asymptoten::showMessages()
{
    // The flag and the pending texts are reset before a box opens. If a redraw happens while the
    // box is open, it can then queue its own messages without their being lost or shown twice.
    messagePosted_ = false;
    const QString syntax = std::exchange(pendingSyntax_, QString());
    const QString runtime = std::exchange(pendingRuntime_, QString());
    if (!syntax.isEmpty())
        host_.messageBox(syntax, QStringLiteral("Geradenfenster:"), Host::Icon::Critical, Host::Buttons::Ok);
    if (!runtime.isEmpty())
        host_.messageBox(runtime, QStringLiteral("Aufgetretene Fehler bei Asymptoten:"), Host::Icon::Critical,
                         Host::Buttons::Ok);
}

} // namespace lorimund
