/*
 * Keeps a list of extra points and draws them with their labels over the graphs. A typed line in
 * List1 is split by makeentry into name, x term and y term in List2 to List4, where one index
 * stands for the same point in all four lists. makeplist then joins the terms into the document's
 * pointsText, and nimms passes a change on to the peers. getliste and makeliste turn the lists
 * into text and back. drawpoints parses the terms only when they changed, but evaluates them on
 * every call.
 */
#include "core/points/punkte.h"

#include "core/expr/evaluator_setup.h"
#include "core/expr/translate.h"
#include "core/graph/graphform.h"
#include "core/graph/overlay.h"
#include "core/model/number_text.h"
#include "core/model/plot_model.h"
#include "core/base/host.h"
#include "core/model/row_terms.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace lorimund {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// A number of the list text rounded to an integer; fallback when it is none.
std::int64_t integerOf(Evaluator &ev, const QString &text, std::int64_t fallback, double lo, double hi)
{
    const auto v = finiteNumberOf(ev, text);
    // The range is tested before the cast, because converting a double that does not fit into the
    // integer type is undefined.
    if (!v || *v < lo || *v > hi)
        return fallback;
    return std::int64_t(roundEven(*v));
}

constexpr double kInt32Min = -2147483648.0;
constexpr double kInt32Max = 2147483647.0;
} // namespace

Punkte::Punkte(PlotModel &model, Evaluator &evaluator, Host &host, OverlayPeers &peers)
    : OverlayList(host), model_(model), ev_(evaluator), peers_(peers)
{
    window.caption = caption();
}

Punkte::~Punkte() = default;

void Punkte::Form_Load()
{
    Text2 = QString::number(model_.doc.pointNameSize);
    Text1 = QString::number(std::abs(int(model_.doc.pointRadius)));
    Check1 = (model_.doc.pointsFlags & 1) != 0;
    Check2 = (model_.doc.pointsFlags & 2) != 0;
    activate();
}

void Punkte::showRadius()
{
    Text1 = QString::number(std::abs(int(model_.doc.pointRadius)));
    emit changed();
}

// ---------------------------------------------------------------- list operations

int Punkte::findinlist(const QString &text) const
{
    const QString t = text.trimmed();
    for (int i = 0; i < List1.ListCount(); ++i)
        if (List1.List(i).trimmed() == t)
            return i;
    return -1;
}

void Punkte::addEmptyLine()
{
    List1.AddItem(QString(), -1, 0);
    List2.AddItem(QString());
    List3.AddItem(QString());
    List4.AddItem(QString());
}

void Punkte::removeLine(int i)
{
    // Removing from one list only would shift every later point against its name, terms and
    // offsets.
    for (ListBox *l : {&List1, &List2, &List3, &List4})
        l->RemoveItem(i);
}

void Punkte::taste(Key key)
{
    if (key != Key::Enter)
        return;
    const QString input = Text4.trimmed();
    if (input.isEmpty())
        return;
    // A line already in the list is rewritten in place and keeps its colour and label offset.
    // Otherwise a single selected line is replaced, also keeping both, and with none or several
    // selected the input becomes a new line with colour 0 and offset (0, 30).
    int index = findinlist(input);
    std::uint32_t colour = 0;
    int dx = 0, dy = 30;
    const auto keep = [&](int i) {
        colour = std::uint32_t(List1.ItemData(i));
        dx = int(List3.ItemData(i));
        dy = int(List4.ItemData(i));
    };
    if (index < 0) {
        if (List1.SelCount() == 1) {
            for (int i = 0; i < List1.ListCount(); ++i)
                if (List1.items[std::size_t(i)].selected)
                    index = i;
            keep(index);
        } else {
            addEmptyLine();
            index = List1.ListCount() - 1;
        }
    } else {
        keep(index);
    }
    // The line goes into List1 first because makeentry reads it from there, and makeplist needs
    // the terms makeentry writes. The item is left unselected, so a different next input does not
    // overwrite it.
    List1.items[std::size_t(index)] = ListBox::Item{input, colour, false};
    makeentry(index, dx, dy);
    makeplist();
    List1.ListIndex = index;
    List1.ensureVisible(index);
    Text4.clear();
    activate();
    nimms();
}

void Punkte::makeentry(int index, int dx, int dy)
{
    if (!List1.valid(index))
        return;
    while (List2.ListCount() < List1.ListCount())
        List2.AddItem(QString());
    while (List3.ListCount() < List1.ListCount())
        List3.AddItem(QString());
    while (List4.ListCount() < List1.ListCount())
        List4.AddItem(QString());
    const QString line = List1.List(index);
    QString name, x, y;
    // A "$" moves the search for the bracket behind it, so a name may hold brackets itself:
    // "f(x)$(1;2)" gives the name "f(x)$" and terms from 1 and 2, while "A(1;2)" gives the name
    // "A".
    const qsizetype dollar = line.indexOf(QLatin1Char('$'));
    const qsizetype open = line.indexOf(QLatin1Char('('), dollar < 0 ? 0 : dollar);
    if (open >= 0) {
        name = line.left(open);
        const qsizetype sep =
            std::max(line.indexOf(QLatin1Char(';'), open + 1), line.indexOf(QLatin1Char('|'), open + 1));
        // Without a separator or a closing bracket at the end both terms stay empty; the line is
        // kept but adds nothing to makeplist and draws nothing.
        if (sep > open && line.endsWith(QLatin1Char(')')) && sep < line.size() - 1) {
            x = translate(model_, line.mid(open + 1, sep - open - 1), false);
            y = translate(model_, line.mid(sep + 1, line.size() - sep - 2), false);
        }
    } else {
        name = line;
    }
    List2.items[std::size_t(index)].text = name;
    List3.items[std::size_t(index)] = ListBox::Item{x, dx, false};
    List4.items[std::size_t(index)] = ListBox::Item{y, dy, false};
}

void Punkte::makeplist()
{
    // Each term in brackets, so that a faulty term is reported as such and a line
    // without terms adds nothing.
    QStringList parts;
    for (int i = 0; i < List3.ListCount() && i < List4.ListCount(); ++i)
        if (!List3.List(i).isEmpty() && !List4.List(i).isEmpty())
            parts << QLatin1Char('(') + List3.List(i) + QStringLiteral(")+(") + List4.List(i) + QLatin1Char(')');
    // Two points (1;2) and (3;4) give "(1)+(2)+(3)+(4)". usesParamSlot searches this text, so it
    // must be rebuilt after each change of terms.
    model_.doc.pointsText = parts.join(QLatin1Char('+'));
}

QString Punkte::getliste() const
{
    QStringList lines;
    for (int i = 0; i < List1.ListCount(); ++i) {
        const std::int64_t dx = i < List3.ListCount() ? List3.ItemData(i) : 0;
        const std::int64_t dy = i < List4.ListCount() ? List4.ItemData(i) : 30;
        lines << List1.List(i) + QLatin1Char(':') + QString::number(std::uint32_t(List1.ItemData(i))) +
                     QLatin1Char(':') + QString::number(dx) + QLatin1Char(':') + QString::number(dy);
    }
    return lines.join(kCrLf);
}

void Punkte::makeliste(const QString &text)
{
    for (ListBox *l : {&List1, &List2, &List3, &List4})
        l->Clear();
    QString t = text.trimmed();
    t.replace(kCrLf, QStringLiteral("\n"));
    const QStringList lines = t.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString line = lines[n].trimmed();
        if (line.isEmpty())
            continue;
        // The three numbers are the last fields: a ":" inside the typed line stays.
        QStringList fields = line.split(QLatin1Char(':'));
        QString typed = line;
        QString colour, dx, dy;
        // Taken from the end, "a:b(1;2):255:0:30" yields dy 30, dx 0, colour 255 and the typed
        // line "a:b(1;2)". Lines with two or three fields carry the colour and perhaps dx; a lone
        // field is all typed text.
        if (fields.size() >= 4) {
            dy = fields.takeLast();
            dx = fields.takeLast();
            colour = fields.takeLast();
            typed = fields.join(QLatin1Char(':'));
        } else if (fields.size() >= 2) {
            typed = fields[0];
            colour = fields[1];
            if (fields.size() == 3)
                dx = fields[2];
        }
        addEmptyLine();
        const int index = List1.ListCount() - 1;
        List1.items[std::size_t(index)].text = typed;
        // makeentry resets the offsets to its arguments, so those read from the text have to be
        // set after it.
        makeentry(index, 0, 30);
        // Negative colours are accepted and wrap: -1 becomes 4294967295, of which drawpoints uses
        // the low 24 bits, 16777215.
        List1.setItemData(index, std::uint32_t(integerOf(ev_, colour, 0, kInt32Min, 4294967295.0)));
        if (!dx.isEmpty())
            List3.setItemData(index, integerOf(ev_, dx, 0, kInt32Min, kInt32Max));
        if (!dy.isEmpty())
            List4.setItemData(index, integerOf(ev_, dy, 30, kInt32Min, kInt32Max));
    }
    makeplist();
    activate();
}

void Punkte::remove()
{
    for (int i = 0; i < List1.ListCount();) {
        if (List1.items[std::size_t(i)].selected)
            removeLine(i);
        else
            ++i;
    }
    makeplist();
    activate();
    nimms();
}

void Punkte::chsize()
{
    const auto f = finiteNumberOf(ev_, Text2);
    if (!f || *f < 5 || *f > 30)
        return;
    model_.doc.pointNameSize = std::int16_t(roundEven(*f));
    // A radius that is no number keeps the one before.
    if (const auto r = finiteNumberOf(ev_, Text1); r && std::fabs(*r) <= 32767)
        model_.doc.pointRadius = std::int16_t(std::fabs(roundEven(*r)));
    peers_.makepens(2);
    peers_.refresh();
}

void Punkte::activate()
{
    showColourButtons();
    emit changed();
}

void Punkte::nimms()
{
    peers_.interpretAll();
    peers_.entryChanged(PlotChange::edit(QStringLiteral("Punkte ändern")));
    peers_.saveini();
    peers_.redraw();
}

void Punkte::Check1_Click(bool on)
{
    Check1 = on;
    model_.doc.pointsFlags = std::uint8_t(on ? model_.doc.pointsFlags | 1 : model_.doc.pointsFlags & ~1);
    emit changed();
    peers_.redraw();
}

void Punkte::Check2_Click(bool on)
{
    Check2 = on;
    model_.doc.pointsFlags = std::uint8_t(on ? model_.doc.pointsFlags | 2 : model_.doc.pointsFlags & ~2);
    emit changed();
    peers_.redraw();
}

void Punkte::setVisible(bool on)
{
    Check1 = Check2 = on;
    model_.doc.pointsFlags = on ? 3 : 0;
    emit changed();
    peers_.redraw();
}

bool Punkte::moveLabel(int ddx, int ddy)
{
    const int i = List1.ListIndex;
    if (!List1.valid(i) || i >= List3.ListCount() || i >= List4.ListCount())
        return false;
    // The clamp keeps offsets within the range makeliste accepts, so a shifted label survives
    // being written by getliste and read back.
    List3.setItemData(i, std::clamp<std::int64_t>(List3.ItemData(i) + ddx, -2147483647, 2147483647));
    List4.setItemData(i, std::clamp<std::int64_t>(List4.ItemData(i) + ddy, -2147483647, 2147483647));
    peers_.refresh();
    return true;
}

bool Punkte::usesParamSlot(int slot) const
{
    return textUsesParam(model_, model_.doc.pointsText, slot);
}

// ---------------------------------------------------------------- drawing

QString Punkte::compiledKey() const
{
    // varX is part of the key, so a change of it also forces a new parse. The separators keep the
    // terms 1 and 23 apart from 12 and 3. As the key is never empty, the first compile does not
    // return early.
    QString key = QString::number(model_.derived.varX);
    for (int i = 0; i < List3.ListCount() && i < List4.ListCount(); ++i)
        key += QLatin1Char('\n') + List3.List(i) + QLatin1Char(';') + List4.List(i);
    return key;
}

void Punkte::compile()
{
    const QString key = compiledKey();
    if (key == compiledKey_)
        return;
    compiledKey_ = key;
    compiled_.clear();
    for (int i = 0; i < List3.ListCount() && i < List4.ListCount(); ++i) {
        Compiled c;
        // A line lacking a term still gets an entry, with ok false, so that compiled_ keeps the
        // indices of the lists.
        if (!List3.List(i).isEmpty() && !List4.List(i).isEmpty()) {
            c.x = ev_.evParse(List3.List(i).toUtf8().toStdString());
            const bool xOk = errorCode(ev_) == 0;
            c.y = ev_.evParse(List4.List(i).toUtf8().toStdString());
            c.ok = xOk && errorCode(ev_) == 0;
            // A faulty term must not leave its error behind for whoever uses the shared evaluator
            // next.
            clearError(ev_);
        }
        compiled_.push_back(c);
    }
}

void Punkte::drawpoints(Canvas &dc, const graphform &graph)
{
    PlotModel &m = model_;
    compile();
    const double tx = m.session.twipsPerPixelX;
    const double ty = m.session.twipsPerPixelY;
    const double widthPx = graph.picWidth / tx;
    const double heightPx = graph.picHeight / ty;
    const DrawObject &font = graph.drawObject(kPointNameFont);
    dc.setFont(font.kind == DrawObject::Kind::Font ? font.font
                                                   : FontParams{QStringLiteral("Arial"), 700, m.doc.pointNameSize});
    const bool points = (m.doc.pointsFlags & 1) != 0;
    const bool names = (m.doc.pointsFlags & 2) != 0;
    const int n = std::min<int>(int(compiled_.size()), List1.ListCount());
    for (int i = 0; i < n; ++i) {
        const Compiled &c = compiled_[std::size_t(i)];
        if (!c.ok)
            continue;
        const double vx = ev_.evEvaluate(c.x);
        const bool xOk = errorCode(ev_) == 0;
        const double vy = ev_.evEvaluate(c.y);
        const bool yOk = errorCode(ev_) == 0;
        clearError(ev_);
        double px = (vx - m.doc.xMin) * graph.xmu / tx;
        // Values become twips and then pixels, with y turned over because the surface counts
        // downwards: with picHeight 3000, yMin 0, ymu 300 and ty 15, y = 2 lands at (3000 - 600) /
        // 15 = 160.
        double py = (graph.picHeight - (vy - m.doc.yMin) * graph.ymu) / ty;
        // A value that is no number or far off the surface draws nothing.
        if (!xOk || !yOk || !std::isfinite(px) || !std::isfinite(py) || px < 0 || py < 0 || px > widthPx ||
            py > heightPx)
            continue;
        QString name = List2.List(i);
        const auto colour = std::uint32_t(List1.ItemData(i)) & 0xFFFFFF;
        // The first character of the name can be a mark: "!" draws the label without a point, a
        // degree sign draws a ring instead of a disc. The mark is cut off before the name is
        // drawn.
        const bool labelOnly = name.startsWith(QLatin1Char('!'));
        const bool ring = name.startsWith(QChar(0x00B0));
        if (points && !labelOnly) {
            const int r = std::abs(int(m.doc.pointRadius)) + (ring ? 1 : 0);
            const int left = int(roundEven(px - r)), top = int(roundEven(py - r));
            // The extra 1 makes the box odd in width around the centre pixel: px 100 and r 3 give
            // 97 to 104, which is 2r + 1 = 7.
            const int right = int(roundEven(px + r + 1)), bottom = int(roundEven(py + r + 1));
            if (ring)
                dc.frameEllipse(left, top, right, bottom, colour, 1);
            else
                dc.fillEllipse(left, top, right, bottom, colour);
        }
        if (!names)
            continue;
        if (labelOnly || ring)
            name.remove(0, 1);
        if (name.endsWith(QLatin1Char('$')))
            name.chop(1);
        if (name.isEmpty())
            continue;
        dc.setTextColour(colour);
        const double h = m.doc.pointNameSize * 0.5;
        // The offset applies to the label only; dy counts upwards, hence the subtraction.
        px += double(List3.ItemData(i));
        py -= double(List4.ItemData(i));
        // Up to each "_" or "^": the part, then lower or raise what follows.
        QString rest = name;
        while (true) {
            const qsizetype low = rest.indexOf(QLatin1Char('_'));
            const qsizetype high = rest.indexOf(QLatin1Char('^'));
            qsizetype cut = low < 0 ? high : (high < 0 ? low : std::min(low, high));
            const QString part = cut < 0 ? rest : rest.left(cut);
            if (!part.isEmpty() && fitsPixel(px) && fitsPixel(py))
                dc.textOut(int(roundEven(px)), int(roundEven(py)), part);
            if (cut < 0)
                break;
            px += dc.textExtent(part).width;
            // Shifts add up instead of starting from the base line: with size 10, "x_1^2" writes
            // the 1 five pixels lower and the 2 back at the height of x.
            py += rest[cut] == QLatin1Char('_') ? h : -h;
            rest = rest.mid(cut + 1);
        }
    }
}

} // namespace lorimund
