/*
 * Answers questions about the rows' functions (zeros, extrema, turning points, intersections,
 * areas), lists the answers as German text lines and draws them into the graph. Questions come
 * from ask() or, as text, from setEntryText(), which parks them until their rows have terms.
 * work() is the centre: it admits parked questions, drops those whose terms have changed and
 * rebuilds marks_, areas_ and the lines, reusing an answer whose key of input values is unchanged.
 * answers_ runs parallel to requests_, and marks name their request by index. drawAreas()
 * refreshes the areas, draw() the points, from the samples of the drawn graph.
 */
#include "core/analysis/ergebnisse.h"

#include "core/analysis/wertetabelle.h"

#include "core/base/host.h"
#include "core/expr/evaluator_setup.h"
#include "core/graph/graphform.h"
#include "core/graph/overlay.h"
#include "core/graph/parsed_terms.h"
#include "core/model/plot_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <bitset>
#include <cstring>
#include <map>

#include <QRegularExpression>

namespace lorimund {

namespace {
using analysis::PointKind;

// Each decimal digit is moved to the Unicode subscript block starting at U+2080, so 12 becomes
// "₁₂". The number must not be negative, because a minus sign would be shifted like a digit; the
// labels count from 1.
QString subscript(int n)
{
    QString s = QString::number(n);
    for (QChar &c : s)
        c = QChar(0x2080 + (c.unicode() - '0'));
    return s;
}

// The letters are the German ones used for point names, such as H for Hochpunkt and T for
// Tiefpunkt. A kind outside the switch gives an empty string.
QString letterOf(PointKind kind)
{
    switch (kind) {
    case PointKind::Zero:
        return QStringLiteral("N");
    case PointKind::Maximum:
        return QStringLiteral("H");
    case PointKind::Minimum:
        return QStringLiteral("T");
    case PointKind::Turning:
        return QStringLiteral("W");
    case PointKind::Intersection:
        return QStringLiteral("S");
    }
    return {};
}

// The row's colour lightened three quarters of the way to white.
std::uint32_t lighter(std::uint32_t c)
{
    // Works on one 8-bit channel at a time and puts it back in its place: 0 becomes 765 / 4 = 191
    // and 255 stays 1020 / 4 = 255, so no channel can overflow into its neighbour.
    const auto mix = [&](int shift) { return std::uint32_t((((c >> shift) & 0xFF) + 3 * 255) / 4) << shift; };
    return mix(0) | mix(8) | mix(16);
}

// Steps across a shaded area, giving 401 places on each edge. Keep it even: the label is placed at
// index kAreaSteps / 2, which is then the exact middle.
constexpr int kAreaSteps = 400;
// Up to this many places a function is evaluated one by one instead of by a block pass.
constexpr int kScalarPlaces = 8;
} // namespace

Ergebnisse::Ergebnisse(PlotModel &model, Evaluator &evaluator, Host &host) : model_(model), ev_(evaluator), host_(host)
{
    window.caption = caption();
    window.width = 6000;
    window.height = 3600;
}

// Formats a number for the labels and lines. With two decimals 2.5 gives "2,5", -3 gives "−3" and
// -0.001 gives "0"; infinities and NaN give a dash.
QString Ergebnisse::numberText(double value, int decimals)
{
    if (!std::isfinite(value))
        return QStringLiteral("–");
    QString t = QString::number(value, 'f', std::clamp(decimals, 0, 15));
    // In place, in one pass over the digits: trailing zeros of the fraction dropped,
    // decimal comma, "−" for minus.
    qsizetype end = t.size();
    // Zeros may be stripped only behind a decimal point; without this test 100 at no decimals
    // would shrink to "1". The point itself also stops the loop, so the index cannot run off the
    // front.
    if (t.contains(QLatin1Char('.'))) {
        while (t.at(end - 1) == QLatin1Char('0'))
            --end;
        if (t.at(end - 1) == QLatin1Char('.'))
            --end;
        t.truncate(end);
    }
    // A small negative value rounds to "-0.00" and is "-0" after the stripping. The test has to
    // come before the loop below, which replaces the hyphen by another character.
    if (t == QLatin1String("-0"))
        return QStringLiteral("0");
    for (QChar &c : t) {
        if (c == QLatin1Char('.'))
            c = QLatin1Char(',');
        else if (c == QLatin1Char('-'))
            c = QChar(0x2212);
    }
    return t;
}

// Accepts any row number, including the -1 that stands for no partner or an unknown name, and
// checks the range before indexing. Besides a term, the row must hold a function definition and
// must not be an integral.
bool Ergebnisse::askable(int row) const
{
    if (row < 0 || row >= kRowCount)
        return false;
    const FunctionRow &r = model_.doc.fn[std::size_t(row)];
    const RowTerms &t = model_.derived.fn[std::size_t(row)];
    return !t.fTerm.isEmpty() && r.def.isFunction() && !t.isIntegral();
}

// Two-row questions need two different askable rows; otherwise nothing changes and the result is
// false. The terms are copied into the request so that dropChanged() can later tell whether the
// rows still hold what was asked about.
bool Ergebnisse::ask(const Request &request)
{
    const bool two = request.question == Question::Intersections || request.question == Question::AreaBetween;
    if (!askable(request.row) || (two && (!askable(request.partner) || request.partner == request.row)))
        return false;
    Request r = request;
    r.term = model_.derived.fn[std::size_t(r.row)].fTerm;
    r.partnerTerm = two ? model_.derived.fn[std::size_t(r.partner)].fTerm : QString();
    // One-row questions get a uniform partner of -1, whatever the caller passed, so that the
    // comparison for equal questions works and later code can test partner >= 0.
    if (!two)
        r.partner = -1;
    // Asking again replaces the same question.
    requests_.erase(std::remove_if(requests_.begin(), requests_.end(),
                                   [&](const Request &q) {
                                       // The bounds are not compared, so asking for an area on the
                                       // same row with other bounds replaces the earlier one. The
                                       // pair f, g and the pair g, f count as two questions.
                                       return q.question == r.question && q.row == r.row && q.partner == r.partner;
                                   }),
                    requests_.end());
    requests_.push_back(r);
    // Answers belong to requests by index, and the stored marks carry that index as well. Any
    // change to the order or number of requests therefore voids all of them.
    answers_.clear();
    update();
    emit redrawWanted();
    return true;
}

// With no requests left, update() rebuilds the marks, areas and lines as empty and reports the
// change if there were lines before. Asking for a redraw is left to the caller.
void Ergebnisse::clear()
{
    pending_.clear();
    requests_.clear();
    answers_.clear();
    update();
}

// A row is a family when its term uses the family parameter, its definition allows it and that
// parameter's slot is valid and in use. The slot number is checked before it serves as an index,
// so callers may rely on it being in range once this returns true.
bool Ergebnisse::isFamily(int row) const
{
    const PlotModel &m = model_;
    const int fp = m.doc.familyParam;
    return row >= 0 && row < kRowCount && m.derived.fn[std::size_t(row)].usesFamilyParam &&
           m.doc.fn[std::size_t(row)].def.familyAllowed && fp >= 0 && fp < kSlotCount &&
           m.derived.params[std::size_t(fp)].inUse();
}

// One family row is enough: a plain function cut by a family is answered for each member too. A
// partner of -1 counts as no family.
bool Ergebnisse::familyRequest(const Request &request) const
{
    return isFamily(request.row) || isFamily(request.partner);
}

// The evaluator's values of the parameter slots, each looked up once per update.
struct Ergebnisse::SlotValues {
    std::array<double, kSlotCount> value{};
    std::bitset<kSlotCount> known;
};

// Builds the key of an answer: the numbers it was worked out from. work() reuses the stored answer
// while the key stays the same, so any new setting that influences a result has to be added here.
// The request's own terms are missing from the key because dropChanged() removes a request whose
// terms differ.
std::vector<double> Ergebnisse::dependencies(std::size_t q, SlotValues &values)
{
    const PlotModel &m = model_;
    const Request &req = requests_[q];
    Answers &a = answers_[q];
    QString calledText = m.derived.fn[std::size_t(req.row)].calledTerms;
    if (req.partner >= 0)
        calledText += QLatin1Char(';') + m.derived.fn[std::size_t(req.partner)].calledTerms;
    const QString &called = calledText;
    // Searching the terms for parameter names is done again only when there is no key yet or the
    // called functions' text has changed; otherwise the slots found earlier are used. Emptying the
    // key forces a new answer, since the key returned here has at least eight entries.
    if (a.key.empty() || called != a.called) {
        a.key.clear(); // other functions called: the answers known are void
        a.called = called;
        a.usedSlots.clear();
        for (int slot = 0; slot < kSlotCount; ++slot) {
            if (!m.derived.params[std::size_t(slot)].inUse())
                continue;
            for (const QString *t : {&req.term, &req.partnerTerm, &called})
                if (!t->isEmpty() && textUsesParam(m, *t, slot)) {
                    a.usedSlots.push_back(slot);
                    // One term using the slot is enough; without the break a parameter found in
                    // two terms would enter the key twice.
                    break;
                }
        }
    }
    const FunctionRow &row = m.doc.fn[std::size_t(req.row)];
    std::vector<double> key{m.doc.xMin,
                            m.doc.xMax,
                            double(row.sampling.nodeCount),
                            double(m.doc.calcDecimals),
                            double(m.doc.familyParam),
                            double(m.doc.settings.familyCount),
                            m.doc.settings.familyStep,
                            double(row.def.familyAllowed)};
    // The members start from the family parameter's value; a row that is no family
    // depends on it only as on any parameter it uses.
    if (familyRequest(req))
        key.push_back(m.doc.params[std::size_t(m.doc.familyParam)].paramValue);
    // Slots are added in ascending order, as they were collected, so keys of two passes can be
    // compared place by place.
    for (int slot : a.usedSlots) {
        if (!values.known.test(std::size_t(slot))) {
            double value = m.doc.params[std::size_t(slot)].paramValue;
            // The evaluator's value is the one the rows are drawn with.
            if (m.derived.params[std::size_t(slot)].paramHandle > 0) {
                // Evaluating the parameter's name as a term asks the evaluator for its current
                // value. If that fails, the value from the document stands.
                const Evaluation e = evaluate(ev_, m.derived.params[std::size_t(slot)].paramName);
                if (e.ok())
                    value = e.value;
            }
            values.value[std::size_t(slot)] = value;
            values.known.set(std::size_t(slot));
        }
        key.push_back(values.value[std::size_t(slot)]);
    }
    return key;
}

// A question whose row now has a different term is removed rather than answered anew, because it
// was asked about the old function. This compares text, so even an edit without mathematical
// effect removes it. Changed parameter values do not matter here; they are covered by the key.
void Ergebnisse::dropChanged()
{
    const std::size_t before = requests_.size();
    requests_.erase(std::remove_if(requests_.begin(), requests_.end(),
                                   [&](const Request &q) {
                                       const auto termOf = [&](int row) {
                                           return row >= 0 && row < kRowCount
                                                      ? model_.derived.fn[std::size_t(row)].fTerm
                                                      : QString();
                                       };
                                       return termOf(q.row) != q.term ||
                                              (q.partner >= 0 && termOf(q.partner) != q.partnerTerm);
                                   }),
                    requests_.end());
    // After a removal the remaining requests have moved up, so the answers no longer match them by
    // index.
    if (requests_.size() != before)
        answers_.clear();
}

namespace {
// The position of a letter is the numeric value of the Question it stands for, used for writing in
// entryText() and for reading in askPending(). Reordering the letters or the enumeration would
// give saved entries another meaning.
const char kQuestionCodes[] = "NEWSAZ";
} // namespace

// Writes one line per question: code letter, row name, then the partner's name and the bounds
// where the question has them, for example "S f g". setEntryText() and askPending() read this
// format back, so the three have to change together.
QString Ergebnisse::entryText(const Wertetabelle &table) const
{
    QStringList lines;
    const auto nameOf = [&](int row) { return model_.doc.fn[std::size_t(row)].def.name; };
    for (const Request &r : requests_) {
        QString line = QString(QLatin1Char(kQuestionCodes[int(r.question)])) + QLatin1Char(' ') + nameOf(r.row);
        if (r.partner >= 0)
            line += QLatin1Char(' ') + nameOf(r.partner);
        // Seventeen significant digits are enough to read back exactly the same double; 0.1 is
        // written as 0.10000000000000001.
        if (r.question == Question::AreaAxis || r.question == Question::AreaBetween)
            line += QStringLiteral(" %1 %2").arg(r.from, 0, 'g', 17).arg(r.to, 0, 'g', 17);
        lines << line;
    }
    // Lines read but not asked yet stay in the entry.
    lines << pending_;
    if (table.used)
        lines << QStringLiteral("T ") + QStringList{table.Text1, table.Text2, table.Text3, table.Text4}.join(QLatin1Char(';'));
    return lines.join(QStringLiteral("\r\n"));
}

// Replaces all questions by those in the text, but only stores their lines: the rows may not have
// terms yet at this point. askPending() turns them into requests at the start of a later pass. The
// table is written right away, since its four texts depend on no row.
void Ergebnisse::setEntryText(const QString &text, Wertetabelle &table)
{
    requests_.clear();
    answers_.clear();
    pending_.clear();
    // Splitting at runs of either line-end character accepts both styles of line ending and skips
    // blank lines.
    for (const QString &raw : text.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
        const QString line = raw.trimmed();
        // T is not among the question codes, so a table line cannot be mistaken for a question. It
        // counts only with exactly four fields.
        if (line.startsWith(QLatin1String("T "))) {
            const QStringList boxes = line.mid(2).split(QLatin1Char(';'));
            if (boxes.size() == 4) {
                table.Text1 = boxes[0];
                table.Text2 = boxes[1];
                table.Text3 = boxes[2];
                table.Text4 = boxes[3];
                table.used = true;
            }
        } else if (!line.isEmpty()) {
            pending_ << line;
        }
    }
    emit redrawWanted();
}

// Each parked line ends in one of three ways: it becomes a request, it stays parked because a row
// is not askable yet, or it is dropped because its form is wrong.
void Ergebnisse::askPending()
{
    if (pending_.isEmpty())
        return;
    const PlotModel &m = model_;
    // Finds the first row with this name, ignoring case and looking no further than the last row
    // in use. The result -1 is turned down by askable(), so a line with an unknown name goes on
    // waiting.
    const auto rowNamed = [&](const QString &name) {
        for (int row = 0; row <= std::min<int>(m.doc.lastRow, kRowCount - 1); ++row)
            if (!m.doc.fn[std::size_t(row)].def.name.isEmpty() &&
                m.doc.fn[std::size_t(row)].def.name.compare(name, Qt::CaseInsensitive) == 0)
                return row;
        return -1;
    };
    QStringList waiting;
    for (const QString &line : pending_) {
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const int code = parts.isEmpty() || parts[0].size() != 1 ? -1 : int(QByteArray(kQuestionCodes).indexOf(parts[0][0].toLatin1()));
        if (code < 0)
            continue; // not a question of this version: dropped
        Request r;
        r.question = Question(code);
        const bool two = r.question == Question::Intersections || r.question == Question::AreaBetween;
        const bool area = r.question == Question::AreaAxis || r.question == Question::AreaBetween;
        // Counts the words of a line: two for the code and the row, one more for a partner, two
        // more for bounds. That makes 2 for zeros, 3 for intersections, 4 for an area to the axis
        // and 5 for an area between two rows.
        const int needed = 2 + (two ? 1 : 0) + (area ? 2 : 0);
        if (parts.size() != needed)
            continue;
        r.row = rowNamed(parts[1]);
        r.partner = two ? rowNamed(parts[2]) : -1;
        bool ok = true;
        if (area) {
            bool a = false, b = false;
            // The bounds are the last two words with or without a partner, hence the counting from
            // the end.
            r.from = parts[needed - 2].toDouble(&a);
            r.to = parts[needed - 1].toDouble(&b);
            // Equal bounds enclose nothing and are refused; bounds in descending order are
            // accepted.
            ok = a && b && std::isfinite(r.from) && std::isfinite(r.to) && r.from != r.to;
        }
        if (!ok)
            continue;
        if (!askable(r.row) || (two && !askable(r.partner))) {
            waiting << line; // the rows have no terms yet
            continue;
        }
        r.term = m.derived.fn[std::size_t(r.row)].fTerm;
        r.partnerTerm = two ? m.derived.fn[std::size_t(r.partner)].fTerm : QString();
        requests_.push_back(r);
        answers_.clear();
    }
    pending_ = waiting;
}

// Names the questions for which work() takes samples of the row. Intersections and areas are
// worked out from the terms over a range instead, so they do not count here.
bool Ergebnisse::wantsSamples(int row) const
{
    return std::any_of(requests_.begin(), requests_.end(), [row](const Request &r) {
        return r.row == row &&
               (r.question == Question::Zeros || r.question == Question::Extrema || r.question == Question::Turning);
    });
}

namespace {
bool isArea(Ergebnisse::Question q)
{
    return q == Ergebnisse::Question::AreaAxis || q == Ergebnisse::Question::AreaBetween;
}

// The drawing's samples of a row or family member (member j drawn with the family
// parameter at `value` when `family`) when they are the places the analysis takes: the
// range's number of steps from its start to its end.
bool drawnSamplesOf(const DrawnRows *drawn, int row, int member, bool family, double value,
                    const analysis::Range &range, analysis::Samples &out)
{
    // There may be no drawn samples at all, as when updateAreas() starts the pass; the caller then
    // samples the function itself.
    if (!drawn || row < 0 || row >= kRowCount)
        return false;
    const std::vector<DrawnSamples::Member> &members = (*drawn)[std::size_t(row)].members;
    if (member < 0 || std::size_t(member) >= members.size())
        return false;
    const DrawnSamples::Member &d = members[std::size_t(member)];
    const double step = (range.b - range.a) / range.samples;
    // The places must match those the analysis would take: for -5 to 5 in 100 steps, 101 values
    // starting exactly at -5 and ending at 5 within a billionth of a step. The size test comes
    // first, so front() and back() have an element to read. Both comparisons written with "!" also
    // reject NaN.
    if (d.x.size() != std::size_t(range.samples) + 1 || d.y.size() != d.x.size() || d.x.front() != range.a ||
        !(std::fabs(d.x.back() - range.b) <= 1e-9 * step) || (family && !(d.familyValue == value)))
        return false;
    out.x = d.x;
    out.y = d.y;
    out.step = step;
    return true;
}
} // namespace

void Ergebnisse::update(const DrawnRows *drawn)
{
    work(drawn, false);
}

// Brings the areas up to date without samples. Point questions whose inputs have changed are left
// for the next full update.
void Ergebnisse::updateAreas()
{
    work(nullptr, true);
}

// One pass over all requests. Each is either copied from its stored answer or worked out for every
// member and then stored with its key. With areasOnly the point questions needing new work are
// skipped, and the lines are not published because they would be incomplete.
void Ergebnisse::work(const DrawnRows *drawn, bool areasOnly)
{
    // Both calls may change requests_ and clear answers_, so they have to run before anything is
    // indexed by request.
    askPending();
    dropChanged();
    PlotModel &m = model_;
    marks_.clear();
    areas_.clear();
    QStringList lines;
    const int decimals = m.doc.calcDecimals;
    const QString sep = QStringLiteral("|");
    ParsedTerms terms(ev_);
    const int fp = m.doc.familyParam;
    // The samples of a row (and family member), shared by its questions.
    std::map<std::pair<int, int>, analysis::Samples> sampled;
    // Stored answers stay in place when the requests are unchanged; new entries start with an
    // empty key, which matches no key and so gets them worked out.
    answers_.resize(requests_.size());
    SlotValues slotValues;
    for (std::size_t q = 0; q < requests_.size(); ++q) {
        const Request &req = requests_[q];
        const FunctionRow &row = m.doc.fn[std::size_t(req.row)];
        const std::vector<double> key = dependencies(q, slotValues);
        Answers &known = answers_[q];
        // Bit for bit: a NaN is the same as before, -0 is not 0.
        const bool same = key.size() == known.key.size() &&
                          std::memcmp(key.data(), known.key.data(), key.size() * sizeof(double)) == 0;
        if (areasOnly && !isArea(req.question) && !same)
            continue; // worked out after the graphs, from their samples
        if (same) {
            marks_.insert(marks_.end(), known.marks.begin(), known.marks.end());
            areas_.insert(areas_.end(), known.areas.begin(), known.areas.end());
            lines << known.lines;
            continue;
        }
        const std::size_t firstMark = marks_.size(), firstArea = areas_.size();
        const qsizetype firstLine = lines.size();
        const Evaluator::Handle hf = terms.parse(m.derived.fn[std::size_t(req.row)].fTerm);
        const Evaluator::Handle hg = req.partner >= 0 ? terms.parse(m.derived.fn[std::size_t(req.partner)].fTerm) : 0;
        clearError(ev_);
        // A term that does not parse yields neither marks nor a line. Nothing is stored for it, so
        // it is tried again in the next pass.
        if (hf <= 0 || (req.partner >= 0 && hg <= 0))
            continue;
        // Wraps a parsed term as a function over many places. The handle is captured by value
        // because the wrapper outlives this call; the family parameter is read from the evaluator
        // at each call, so the result follows the member set at that time.
        const auto blockOf = [&](Evaluator::Handle h) {
            return BlockFunction([this, h](const double *x, double *out, int n) {
                // A block pass works on all its lanes however few are asked for: the
                // refinement's handfuls of places are evaluated one by one (with the
                // same results).
                if (n <= kScalarPlaces) {
                    for (int i = 0; i < n; ++i) {
                        ev_.evSetVariable(model_.derived.varX, x[i]);
                        out[i] = ev_.evEvaluate(h);
                    }
                } else {
                    ev_.evEvaluateBlock(h, model_.derived.varX, x, out, n);
                }
                // Undefined places are NaN; the error they leave is cleared (only then:
                // clearing costs an evaluation).
                if (ev_.evGetError() != 0)
                    clearError(ev_);
            });
        };
        const BlockFunction f = blockOf(hf);
        const BlockFunction g = hg > 0 ? blockOf(hg) : BlockFunction{};
        const bool family = familyRequest(req);
        // This is the number of members besides the row itself. The loop below runs from 0 to this
        // number inclusive: a count of 3 gives the values base, base + step, base + 2 steps and
        // base + 3 steps, and a row without family runs once.
        const int members = family ? std::max(0, int(m.doc.settings.familyCount)) : 0;
        const double base = family ? m.doc.params[std::size_t(fp)].paramValue : 0;
        // Over the view's x range on the row's own number of samples; a point above or
        // below the view is listed but not drawn.
        const analysis::Range range{m.doc.xMin, m.doc.xMax, std::clamp<int>(row.sampling.nodeCount, 100, 5000)};
        // Call this only after the evaluator has been set to the member, since fresh sampling uses
        // the parameter's current value. The returned reference remains valid while more samples
        // are added, because a std::map does not move its elements.
        const auto samplesOf = [&](int member) -> const analysis::Samples & {
            auto it = sampled.find({req.row, member});
            if (it == sampled.end()) {
                analysis::Samples s;
                if (!drawnSamplesOf(drawn, req.row, member, family, base + member * m.doc.settings.familyStep, range, s))
                    s = analysis::sample(f, range);
                it = sampled.emplace(std::make_pair(req.row, member), std::move(s)).first;
            }
            return it->second;
        };
        QString name = row.def.name;
        if (req.partner >= 0)
            name += QStringLiteral(", ") + m.doc.fn[std::size_t(req.partner)].def.name;
        for (int j = 0; j <= members; ++j) {
            QString who = name;
            if (family) {
                const double value = base + j * m.doc.settings.familyStep;
                // The terms read the family parameter from the evaluator, so it must be set before
                // any analysis of this member.
                ev_.evSetVariable(m.derived.params[std::size_t(fp)].paramHandle, value);
                const QString &param = m.derived.params[std::size_t(fp)].paramName;
                const QString number = numberText(value, decimals);
                // The 6 covers the fixed characters: two for " (", three for " = " and one for
                // ")".
                who.reserve(who.size() + param.size() + number.size() + 6);
                who.append(QLatin1String(" (")).append(param).append(QLatin1String(" = ")).append(number).append(
                    QLatin1Char(')'));
            }
            std::vector<analysis::FoundPoint> found;
            switch (req.question) {
            case Question::Zeros:
                found = analysis::zeros(f, samplesOf(j));
                break;
            case Question::Extrema:
                found = analysis::extrema(f, samplesOf(j));
                break;
            case Question::Turning:
                found = analysis::turningPoints(f, samplesOf(j));
                break;
            case Question::Intersections:
                found = analysis::intersections(f, g, range);
                break;
            case Question::AreaAxis:
            case Question::AreaBetween: {
                // Without a partner the null pointer asks for the area against the x axis. The
                // bounds are handed on in the order asked, while the text names the smaller one
                // first.
                const analysis::Area a = analysis::area(f, hg > 0 ? &g : nullptr, req.from, req.to,
                                                        std::clamp<int>(row.sampling.nodeCount, 100, 5000));
                areas_.push_back({int(q), j, a});
                const QString bounds = QStringLiteral(" von %1 bis %2")
                                           .arg(numberText(std::min(req.from, req.to), decimals),
                                                numberText(std::max(req.from, req.to), decimals));
                if (!a.ok)
                    lines << who + bounds + QStringLiteral(": keine Fläche (nicht überall definiert)");
                else
                    lines << who + bounds +
                                 QStringLiteral(": A = %1 (oberhalb %2, unterhalb %3, Summe der Beträge %4)")
                                     .arg(numberText(a.signedValue, decimals), numberText(a.above, decimals),
                                          numberText(a.below, decimals), numberText(a.absolute, decimals));
                break;
            }
            }
            // Numbered when there are several of a letter.
            int count[5] = {0, 0, 0, 0, 0}, index[5] = {0, 0, 0, 0, 0};
            // Counting comes before labelling, because a letter gets a number only if its kind
            // occurs more than once: two maxima and one minimum become H₁, H₂ and T. The counters
            // are indexed by kind, so a sixth kind would need longer arrays. They start afresh for
            // each member.
            for (const analysis::FoundPoint &p : found)
                ++count[int(p.kind)];
            // The line "f – Nullstellen: N₁(…)  N₂(…)", made as the labels are.
            QString line;
            if (!isArea(req.question)) {
                // The table has headings for the four point questions only; the test around it
                // keeps the area questions from indexing past its end.
                static const char *const what[] = {"Nullstellen", "Extrempunkte", "Wendepunkte", "Schnittpunkte"};
                line.reserve(who.size() + 20 + qsizetype(found.size()) * 24);
                line.append(who).append(QStringLiteral(" – ")).append(QLatin1String(what[int(req.question)]));
                line.append(QLatin1String(": "));
                if (found.empty())
                    line.append(QLatin1String("keine"));
            }
            for (const analysis::FoundPoint &p : found) {
                const int k = int(p.kind);
                Mark mark;
                mark.kind = p.kind;
                mark.request = int(q);
                mark.member = j;
                mark.x = p.x;
                // A zero is put exactly on the axis, whatever small remainder the function has at
                // the place found.
                mark.y = p.kind == PointKind::Zero ? 0 : p.y;
                const QString xText = numberText(mark.x, decimals), yText = numberText(mark.y, decimals);
                mark.label.reserve(xText.size() + yText.size() + 8);
                mark.label.append(letterOf(p.kind));
                if (count[k] > 1)
                    mark.label.append(subscript(++index[k]));
                mark.label.append(QLatin1Char('(')).append(xText).append(sep).append(yText).append(QLatin1Char(')'));
                if (!isArea(req.question)) {
                    // Comparing addresses tells the first point from the others, so the gap stands
                    // between points and not before the first.
                    if (&p != found.data())
                        line.append(QLatin1String("  "));
                    line.append(mark.label);
                }
                // The mark is moved away here, so its label has to be added to the line before
                // this.
                marks_.push_back(std::move(mark));
            }
            if (!isArea(req.question))
                lines << line;
        }
        // Puts the parameter back to the row's own value; otherwise later questions and drawing
        // would go on with the last member.
        if (family)
            ev_.evSetVariable(m.derived.params[std::size_t(fp)].paramHandle, base);
        // The key is stored together with the slices that this request added to the common lists.
        // Only the part from firstMark, firstArea and firstLine onwards belongs to it.
        known.key = key;
        known.marks.assign(marks_.begin() + std::ptrdiff_t(firstMark), marks_.end());
        known.areas.assign(areas_.begin() + std::ptrdiff_t(firstArea), areas_.end());
        known.lines = lines.mid(firstLine);
    }
    // The change is reported only when the text differs, so redrawing an unchanged graph, which
    // runs this pass each time, sends no signal.
    if (!areasOnly && lines != lines_) {
        lines_ = lines;
        emit changed();
    }
}

QStringList Ergebnisse::lines() const
{
    return lines_;
}

// Draws a ring around the traced point. The position is worked out anew from the row's current
// terms, so the ring follows when parameters change. Nothing is drawn for a row without a term or
// a point without finite coordinates.
void Ergebnisse::drawTrace(Canvas &dc, const graphform &graph)
{
    PlotModel &m = model_;
    const int row = graph.traceRow;
    if (row < 0 || row >= kRowCount || m.derived.fn[std::size_t(row)].fTerm.isEmpty())
        return;
    ParsedTerms terms(ev_);
    // y starts as NaN, so a term that does not parse ends at the finiteness test below instead of
    // drawing at a made-up height.
    double x = graph.traceX, y = std::nan("");
    QString xTerm, yTerm;
    if (curveTermsOf(m, row, xTerm, yTerm)) {
        // On a curve at its parameter, wherever the parameters have moved it.
        const Evaluator::Handle hx = terms.parse(xTerm), hy = terms.parse(yTerm);
        double t = graph.traceT;
        x = std::nan("");
        if (hx > 0 && hy > 0) {
            ev_.evEvaluateBlock(hx, m.derived.varX, &t, &x, 1);
            ev_.evEvaluateBlock(hy, m.derived.varX, &t, &y, 1);
        }
    } else {
        const Evaluator::Handle h = terms.parse(m.derived.fn[std::size_t(row)].fTerm);
        if (h > 0)
            ev_.evEvaluateBlock(h, m.derived.varX, &x, &y, 1);
    }
    clearError(ev_);
    // Distance from the view's left edge, scaled to twips and then divided into pixels. The height
    // is subtracted from the picture's because pixels count downwards: at 3000 twips and 15 twips
    // per pixel, y = yMin lands on pixel 200, the bottom edge.
    const double px = (x - m.doc.xMin) * graph.xmu / m.session.twipsPerPixelX;
    const double py = (graph.picHeight - (y - m.doc.yMin) * graph.ymu) / m.session.twipsPerPixelY;
    // This must come before the rounding to int below, which has no defined result for values that
    // do not fit.
    if (!std::isfinite(x) || !std::isfinite(y) || !fitsPixel(px) || !fitsPixel(py))
        return;
    const FunctionRow &r = m.doc.fn[std::size_t(row)];
    const std::uint32_t colour =
        m.doc.colourTable[std::size_t(std::clamp<int>(r.appearance.colourSlot, 0, kRowCount - 1))] & 0xFFFFFF;
    const int cx = int(std::lround(px)), cy = int(std::lround(py)), radius = 7;
    dc.frameEllipse(cx - radius, cy - radius, cx + radius + 1, cy + radius + 1, colour, 2);
}

void Ergebnisse::drawAreas(Canvas &dc, const graphform &graph)
{
    // areas_ is refreshed first, so the shading fits the current parameters and requests.
    updateAreas();
    PlotModel &m = model_;
    if (areas_.empty())
        return;
    const double tx = m.session.twipsPerPixelX;
    const double ty = m.session.twipsPerPixelY;
    const double heightPx = graph.picHeight / ty;
    const auto toPx = [&](double x, double y) {
        return CanvasPoint{(x - m.doc.xMin) * graph.xmu / tx, (graph.picHeight - (y - m.doc.yMin) * graph.ymu) / ty};
    };
    const auto colourOf = [&](int request) {
        const FunctionRow &r = m.doc.fn[std::size_t(requests_[std::size_t(request)].row)];
        return m.doc.colourTable[std::size_t(std::clamp<int>(r.appearance.colourSlot, 0, kRowCount - 1))] & 0xFFFFFF;
    };
    // A family's areas are listed for every member and shaded for the row itself.
    ParsedTerms terms(ev_);
    const int fp = m.doc.familyParam;
    for (const AreaMark &a : areas_) {
        if (!a.area.ok || a.member != 0)
            continue;
        const Request &req = requests_[std::size_t(a.request)];
        const Evaluator::Handle hf = terms.parse(req.term);
        const Evaluator::Handle hg = req.partner >= 0 ? terms.parse(req.partnerTerm) : 0;
        clearError(ev_);
        if (hf <= 0)
            continue;
        const double base = fp >= 0 && fp < kSlotCount ? m.doc.params[std::size_t(fp)].paramValue : 0;
        if (a.member > 0)
            ev_.evSetVariable(m.derived.params[std::size_t(fp)].paramHandle,
                              base + a.member * m.doc.settings.familyStep);
        // Only the part inside the view is shaded: for bounds 0 to 10 in a view from -5 to 5 that
        // is 0 to 5. The label still shows the value of the whole area.
        const double lo = std::max(std::min(req.from, req.to), m.doc.xMin);
        const double hi = std::min(std::max(req.from, req.to), m.doc.xMax);
        if (lo < hi) {
            // gy starts as zeros, which is the x axis. It is overwritten only when there is a
            // partner.
            std::vector<double> xs(kAreaSteps + 1), fy(kAreaSteps + 1), gy(kAreaSteps + 1, 0.0);
            for (int i = 0; i <= kAreaSteps; ++i)
                xs[std::size_t(i)] = lo + (hi - lo) * i / kAreaSteps;
            ev_.evEvaluateBlock(hf, m.derived.varX, xs.data(), fy.data(), kAreaSteps + 1);
            if (hg > 0)
                ev_.evEvaluateBlock(hg, m.derived.varX, xs.data(), gy.data(), kAreaSteps + 1);
            clearError(ev_);
            std::vector<CanvasPoint> poly;
            const auto clampPx = [&](CanvasPoint p) {
                // Near a pole the values may be huge, so heights are limited to one picture height
                // beyond either edge; a picture 200 pixels high keeps -200 to 400. The cut lies
                // outside the picture and cannot be seen.
                p.y = std::clamp(p.y, -heightPx, 2 * heightPx);
                return p;
            };
            for (int i = 0; i <= kAreaSteps; ++i)
                poly.push_back(clampPx(toPx(xs[std::size_t(i)], fy[std::size_t(i)])));
            // The way back along the second edge runs from right to left, so that the two edges
            // join into one closed outline instead of crossing.
            for (int i = kAreaSteps; i >= 0; --i)
                poly.push_back(clampPx(toPx(xs[std::size_t(i)], gy[std::size_t(i)])));
            const std::uint32_t colour = colourOf(a.request);
            dc.setPen(PenParams{1, colour, PenStyle::Solid, false});
            dc.polygon(poly, lighter(colour));
            if (a.member == 0) {
                // The label sits at the middle x, halfway between the two edges: 0.25 times the
                // sum times 2 is their mean, so heights 4 and 0 give 2.
                const CanvasPoint c = toPx(0.5 * (lo + hi), 0.25 * (fy[kAreaSteps / 2] + gy[kAreaSteps / 2]) * 2);
                const QString text = QStringLiteral("A = ") + numberText(a.area.signedValue, m.doc.calcDecimals);
                dc.setTextColour(colour);
                const TextSize size = dc.textExtent(text);
                if (fitsPixel(c.x) && fitsPixel(c.y))
                    dc.textOut(int(std::lround(c.x - size.width / 2.0)), int(std::lround(c.y - size.height / 2.0)),
                               text);
            }
        }
        if (a.member > 0)
            ev_.evSetVariable(m.derived.params[std::size_t(fp)].paramHandle, base);
    }
}

// Call this after the graph has been drawn, since the points are worked out from its samples where
// they fit. The trace ring comes before the test for marks because it is shown even when no
// question has been asked.
void Ergebnisse::draw(Canvas &dc, const graphform &graph)
{
    update(&graph.drawnSamples());
    PlotModel &m = model_;
    drawTrace(dc, graph);
    if (marks_.empty())
        return;
    const double tx = m.session.twipsPerPixelX;
    const double ty = m.session.twipsPerPixelY;
    const double widthPx = graph.picWidth / tx, heightPx = graph.picHeight / ty;
    const auto toPx = [&](double x, double y) {
        return CanvasPoint{(x - m.doc.xMin) * graph.xmu / tx, (graph.picHeight - (y - m.doc.yMin) * graph.ymu) / ty};
    };
    const auto colourOf = [&](int request) {
        const FunctionRow &r = m.doc.fn[std::size_t(requests_[std::size_t(request)].row)];
        return m.doc.colourTable[std::size_t(std::clamp<int>(r.appearance.colourSlot, 0, kRowCount - 1))] & 0xFFFFFF;
    };
    const DrawObject &font = graph.drawObject(kPointNameFont);
    // If the graph's object for point names is not a font, bold Arial in the document's size takes
    // its place.
    dc.setFont(font.kind == DrawObject::Kind::Font ? font.font
                                                   : FontParams{QStringLiteral("Arial"), 700, m.doc.pointNameSize});
    // The sign of the stored radius is ignored and the dot never gets smaller than 2: -5 gives 5,
    // and 0 gives 2.
    const int r = std::max(2, std::abs(int(m.doc.pointRadius)));
    for (const Mark &mark : marks_) {
        // Listed but not drawn outside the view.
        if (mark.x < m.doc.xMin || mark.x > m.doc.xMax || mark.y < m.doc.yMin || mark.y > m.doc.yMax)
            continue;
        const CanvasPoint p = toPx(mark.x, mark.y);
        // Checks again in pixels, because the picture's edge and the view's limits need not agree
        // exactly after scaling, and because the rounding below needs values that fit an int.
        if (!fitsPixel(p.x) || !fitsPixel(p.y) || p.x < 0 || p.y < 0 || p.x > widthPx || p.y > heightPx)
            continue;
        const std::uint32_t colour = colourOf(mark.request);
        const int px = int(std::lround(p.x)), py = int(std::lround(p.y));
        dc.fillEllipse(px - r, py - r, px + r + 1, py + r + 1, colour);
        if (mark.member != 0)
            continue; // a family's members show their points only
        dc.setTextColour(colour);
        const TextSize size = dc.textExtent(mark.label);
        // The label goes to the right of the dot, with its lower edge level with the dot's top, so
        // that it does not cover the point.
        dc.textOut(px + r + 2, py - r - size.height, mark.label);
    }
}

void Ergebnisse::Command_Copy()
{
    host_.setClipboardText(text());
}

void Ergebnisse::Command_Clear()
{
    clear();
    emit redrawWanted();
}

void Ergebnisse::Command_Close()
{
    window.visible = false;
    emit changed();
}

// Returns the x of the nearest mark within the radius, or x itself if there is none. The distance
// shrinks with each hit: from 1.9 with radius 0.5, a mark at 1.5 is taken first and then replaced
// by one at 2.0. Members other than the row itself are ignored, and an intersection counts for the
// first row of its question, not for the partner.
double Ergebnisse::snap(int row, double x, double radius) const
{
    double best = x, distance = radius;
    for (const Mark &mark : marks_)
        if (mark.member == 0 && requests_[std::size_t(mark.request)].row == row && std::fabs(mark.x - x) <= distance) {
            distance = std::fabs(mark.x - x);
            best = mark.x;
        }
    return best;
}

void Ergebnisse::showWindow()
{
    window.visible = true;
    // The counter also rises when the window is already visible, so a repeated request still
    // leaves a difference in the window's state.
    ++window.raiseCount;
    emit changed();
}

} // namespace lorimund
