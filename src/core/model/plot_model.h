#pragma once

#include "core/base/menu.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>

namespace lorimund {

inline constexpr int kRowCount = 13;         // function rows 0..12
inline constexpr int kSlotCount = 61;        // parameter slots 0..60
inline constexpr int kFirstIntegralSlot = 0; // lower bounds of antiderivatives, slot = row
inline constexpr int kFirstNodeSlot = 13;    // node counts, slot = row + 13
inline constexpr int kFirstFamilySlot = 26;  // family parameters 26..60
inline constexpr int kLastSlot = 60;
inline constexpr int kColourSlots = 19;
inline constexpr int kDefaultColourCount = 14;
inline constexpr int kGdiHandleCount = 19;
inline constexpr int kZoomHistoryLimit = 50;
inline constexpr int kEntryFieldCount = 14;

// Colours are red + 256 * green + 65536 * blue.
constexpr std::uint32_t rgb(int r, int g, int b)
{
    return std::uint32_t(r) | (std::uint32_t(g) << 8) | (std::uint32_t(b) << 16);
}

// The head under which entries store an equation row: "implizit(x,y)=x² + y² = 9".
inline const QString kImplicitName = QStringLiteral("implizit");
inline const QString kImplicitVariables = QStringLiteral("x,y");

// A row as typed: its name, variable, term and kind, and the lower bound of its antiderivative.
struct RowDefinition {
    // curvePartner values that are not row numbers.
    static constexpr std::int16_t kFunction = -2; // an ordinary function y = f(x)
    static constexpr std::int16_t kYPart = -1;    // the y-part of a parametrised curve
    static constexpr std::int16_t kPolar = -3;    // a polar curve r(phi), drawn as (r cos phi, r sin phi)
    static constexpr std::int16_t kImplicit = -4; // an equation in x and y, drawn where it holds

    QString name;                          // function name as typed; empty = row free
    QString variable;                      // variable between the parentheses; x when none is written
    QString term;                          // right-hand side as typed (trimmed)
    std::int16_t curvePartner = kFunction; // kFunction, kYPart, kPolar, or k >= 0: x-part with y-part row k
    bool familyAllowed = false;            // "Als Scharfunktion zulassen"
    double integralFrom = 0.0;             // lower bound of the antiderivative
    std::int16_t integralFlag = -1;        // mouse coupling of the lower-bound window

    bool isFunction() const { return curvePartner == kFunction; }
    // A polar row: its name is the head "polar:r" as typed, which no evaluator function
    // can have, and its variable is phi.
    bool isPolar() const { return curvePartner == kPolar; }
    // An implicit curve: the row is an equation (term) without a head; its name is
    // kImplicitName and its variables "x,y", the form entries store it in.
    bool isImplicit() const { return curvePartner == kImplicit; }
    // Neither kind is an evaluator function: no term can call them.
    bool isCurveOfItsOwn() const { return isPolar() || isImplicit(); }
    bool isYPart() const { return curvePartner == kYPart; }
    // The x-part of a curve; its y-part is row yPartRow().
    bool isXPart() const { return curvePartner >= 0; }
    bool isXPartOf(int yRow) const { return yRow >= 0 && curvePartner == yRow; }
    int yPartRow() const { return curvePartner; }
    void makeFunction() { curvePartner = kFunction; }
    void makeYPart() { curvePartner = kYPart; }
    void makePolar() { curvePartner = kPolar; }
    void makeImplicit() { curvePartner = kImplicit; }
    void makeXPartOf(int yRow) { curvePartner = std::int16_t(yRow); }
};

// Where and how densely a row is sampled, as typed.
struct RowSampling {
    QString lowerBound;                                // own drawing interval, empty = -oo
    QString upperBound;                                // empty = +oo
    QString intervalText = QStringLiteral("-oo; +oo"); // the interval as shown
    double tFrom = 0.0;                                // curve parameter interval of the row
    double tTo = 10.0;
    std::int16_t nodeCount = 499; // sampling intervals ("Stützstellen")
};

// How a row's graph looks.
struct RowAppearance {
    bool visible = true;
    std::int16_t lineWidth = 0;  // entry key LDicke=
    std::int16_t colourSlot = 0; // index into colourTable; the row index after reset
    std::int16_t lineStyle = 0;  // 0 line, 1..10 point styles (entry key LArt=)
};

// One function row as stored: definition, sampling and appearance.
struct FunctionRow {
    RowDefinition def;
    RowSampling sampling;
    RowAppearance appearance;
};

// What the definition check and the interpreter derive from a row's definition.
struct RowTerms {
    QString evalTerm;             // right-hand side prepared by the definition check
    QString fTerm;                // translated evaluator form with the internal variable; empty when it failed
    QString intTerm;              // integrand of an integral(...) row, with its parentheses; empty otherwise
    QString calledTerms;          // "+" and the evaluator term of each defined function the term calls
    bool usesFamilyParam = false; // the term or a function it calls depends on familyParam

    bool isIntegral() const { return !intTerm.isEmpty(); }
};

// A row's drawing state in the current view: world step between samples and node range.
struct RowNodes {
    double nodeStep = 0.0;
    double nodeFrom = 0.0;
    double nodeTo = 0.0;
    // First and last x of the display interval in the current view, as the last redraw
    // found them (the value read-out skips the row outside them); unbounded until then.
    double nodeFromX = -std::numeric_limits<double>::infinity();
    double nodeToX = std::numeric_limits<double>::infinity();
};

// One parameter slot as stored: the slider's value and bounds and the slot's timer.
struct ParamSlot {
    double paramValue = 0.0;
    double paramMin = 0.0; // slider bounds
    double paramMax = 0.0;
    double paramTimerStep = 0.0; // animation step and mode of the slot's timer
    std::int32_t paramTimerMode = 0;
};

// The variable the interpreter found for a parameter slot.
struct ParamVariable {
    std::int32_t paramHandle = -1; // evaluator variable handle; -1 = slot free
    QString paramName;             // the slot's variable name; empty when free

    bool inUse() const { return paramHandle > -1; }
};

inline bool isIntegralSlot(int slot)
{
    return slot >= kFirstIntegralSlot && slot < kFirstNodeSlot;
}
inline bool isNodeSlot(int slot)
{
    return slot >= kFirstNodeSlot && slot < kFirstFamilySlot;
}
inline bool isFamilySlot(int slot)
{
    return slot >= kFirstFamilySlot && slot <= kLastSlot;
}

// A set of parameter slots, one bit per slot.
using SlotSet = std::bitset<kSlotCount>;

// A view rectangle of the graph window in world coordinates.
struct ViewRect {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;

    friend bool operator==(const ViewRect &, const ViewRect &) = default;
};

// The views the user zoomed or dragged away from, newest first; it keeps the
// kZoomHistoryLimit newest and forgets the oldest.
class ZoomHistory {
public:
    // Stores `view` as the newest entry unless it equals the newest one. Returns true when
    // something was stored.
    bool push(const ViewRect &view);
    // Takes the newest entry off; nothing when the history is empty.
    std::optional<ViewRect> pop();
    void clear() { views_.clear(); }
    int size() const { return int(views_.size()); }
    bool empty() const { return views_.empty(); }
    // Entry k, 0 the newest.
    const ViewRect &at(int k) const { return views_.at(std::size_t(k)); }

private:
    std::deque<ViewRect> views_;
};

// The settings "&Voreinstellungen aktivieren" restores; the initialisers are their defaults.
struct GraphSettings {
    float angleMode = 1; // 1 radians, 2 degrees, 3 grads
    double zoomFactorA = 1.5, zoomFactorB = 1.5;
    double gridStartX = 0, gridStartY = 0;
    double gridStepX = 0.5, gridStepY = 0.5;
    std::int16_t minLinesX = 10, minLinesY = 10;
    std::int16_t maxLinesX = 20, maxLinesY = 20;
    std::int16_t xDecimals = 2, yDecimals = 2;
    std::int16_t numberFontSize = 12;
    std::int16_t nameFontSize = 16;
    std::int16_t gridBrightness = 210;
    std::int16_t extraLines = 1;
    std::int16_t extraLinesDerived = 2;
    std::int16_t axisWidth = 2;
    QString xAxisName = QStringLiteral("x");
    QString yAxisName = QStringLiteral("y");
    std::int16_t familyCount = 10;
    double familyStep = 1.0;
    QString epsilonText = QStringLiteral("1E-10"); // numeric limit of the antiderivative drawing

    // "Schrittanzahl" as the settings dialog allows it.
    static constexpr int kFamilyCountMin = 1, kFamilyCountMax = 20;
    // A family count read from a file or an attribute string, rounded and held within
    // the dialog's limits.
    static std::int16_t limitedFamilyCount(double v)
    {
        return std::int16_t(std::clamp(std::nearbyint(v), double(kFamilyCountMin), double(kFamilyCountMax)));
    }
};

// What entries and the settings file store: the rows as typed with their intervals and
// appearance, the parameters, the view, the settings, colours, and the lines and points texts.
// Composing an entry reads this part (and the parameters' names, which are derived); reading
// an entry writes it.
// Writers: collection (reading an entry, the settings file, the options dialogs), terms (the
// rows and intervals as typed), params (slider values, bounds and timer settings), graph
// (the view when zooming or dragging, the lines texts), model (the interpreter unsets a family
// parameter that is gone and sets the node count of an antiderivative's stripes), points (the
// points texts and flags), calc (its decimals), expr (the angle mode) and the shell's menu
// commands (visibility, colours, widths).
struct PlotDocument {
    // Function table.
    std::array<FunctionRow, kRowCount> fn{};
    std::int16_t rowCount = 0;
    std::int16_t lastRow = -1;

    // Colours and widths.
    std::array<std::uint32_t, kColourSlots> colourTable{};
    std::array<std::uint32_t, kDefaultColourCount> defaultColours{};
    std::array<std::int16_t, kRowCount> slotLineWidth{};
    std::array<std::int16_t, kRowCount> slotWidthOverride{};

    // Parameter table.
    std::array<ParamSlot, kSlotCount> params{};
    std::int16_t familyParam = -1;

    // Intervals.
    double xMin = -10, xMax = 10, yMin = -10, yMax = 10;
    double tMin = 0, tMax = 10;

    // Texts of the other inputs that take part in parameter detection.
    QString linesText;
    QString linesSource;
    QString pointsText;
    QString intervalFormulaText;

    // Global settings.
    bool linesVisible = true;
    std::uint8_t pointsFlags = 3;
    std::int16_t pointRadius = 4;
    std::int16_t pointNameSize = 15;
    std::int16_t calcDecimals = 3;
    std::int16_t defaultLineType = 2;

    // The check marks of the display switches that the attribute string carries, by menu
    // item name; the menus show them (Settings keeps them here).
    CheckMarks checkMarks;

    // Graph settings (edited by the settings dialogs).
    GraphSettings settings;
    bool keepNodeCount = true; // "Anzahl der x-Werte konstant lassen"
    QString xLabelFormat = QStringLiteral("0.##");
    QString yLabelFormat = QStringLiteral("0.##");
};

// What the definition checks and the interpreter derive from the stored part; rebuilt from it.
// Writers: terms (the definition check: prepared terms, name lists, defined count), model (the
// interpreter: translated terms, parameter variables, index and memo), expr (the evaluator
// variables the program defines itself, translated terms), collection (reading an entry
// prepares the terms and takes names from the pool).
struct PlotDerived {
    std::array<RowTerms, kRowCount> fn{};
    std::array<ParamVariable, kSlotCount> params{};

    QString paramIndex = QStringLiteral(":");
    QString paramMemo;

    // Evaluator variables the program defines itself.
    std::int32_t varX = 0, varY = 0, varQq = 0, varSw = 0, varXmu = 0, varXmi = 0, varYmu = 0, varYmi = 0;
    QString internalVar = QStringLiteral("_x");
    QString internalVarY = QStringLiteral("_y"); // y of an equation row
    QString qqPlusSw = QStringLiteral("qq+sw*");
    QString qqMinusSw = QStringLiteral("qq-sw*");

    // Evaluator handles of the interval formula.
    std::array<std::int32_t, 3> intervalExpr{-1, -1, -1};
    std::array<std::int32_t, 3> intervalExprAlt{-1, -1, -1};

    int definedCount = 0;
    QString functionNameList;
    QString curveXList;
    QString namePool;
};

// The graph window's drawing cache: the rows' node ranges, pens and handles of the last redraw.
// Writers: graph (redraw), terms and params (the interval window and a node-count slider set a
// row's node range), collection and shell (invalidate pens and handles when colours change).
struct DrawingCache {
    std::array<RowNodes, kRowCount> fn{};
    double nodePixels = 1; // pixels between two samples of the row being drawn
    std::array<std::int64_t, kGdiHandleCount> gdiHandles{};
    std::array<std::int64_t, kRowCount> penColourCache{}; // last colour a slot's pen was made with, -1 none
    std::array<std::int16_t, kRowCount> penWidthCache{};  // last width a slot's pen was made with
};

// The running session: nothing of it is stored.
// Writers: most windows for busy; terms (current row, term height), graph (mouse mode, zoom
// history), params (running timers, selected parameter, sizes), collection (paths, entry
// buffer, change flags), shell (start-up values, mouse mode), model (busy).
struct PlotSession {
    std::int16_t busy = 0;
    std::int16_t currentRow = 0;
    std::uint8_t mouseMode = 4;
    std::int16_t curNodeCount = 499;
    std::int16_t selectedParam = -1;

    ZoomHistory zoomHistory;

    // Animation: the slots whose timers run.
    SlotSet runningTimers;

    // Sizes.
    std::int16_t termHeight = 0;
    std::int16_t paraWidth = 4740;
    std::int16_t paraHeight = 0;
    std::int16_t twipsPerPixelX = 15;
    std::int16_t twipsPerPixelY = 15;

    // Collection.
    bool collectionChanged = false;
    std::array<QString, kEntryFieldCount> entryBuffer{};
    bool autoUpdateEntry = false;
    QString tempCollectionPath;
    QString collectionPath;
    bool bufferFound = false;

    QStringList entryKeys;
    QStringList modeTitles;
    double piValue = 3.14159265358979323846;
};

// The one shared state of the program, in four parts by who writes them (see each part).
class PlotModel {
public:
    PlotModel();

    PlotDocument doc;
    PlotDerived derived;
    DrawingCache cache;
    PlotSession session;

    // Operations.
    void resetFunctionTable();
    int findParam(const QString &name) const;
    // Stores the current view as the newest zoom entry unless it equals the newest one.
    // Returns true when something was stored.
    bool pushZoomHistory();
    // Takes the newest entry off the history and makes it the view. Returns false when
    // the history was empty. The caller rescales, updates the interval window and redraws.
    bool zoomBack();
    void clearZoomHistory();
    // Appends "name,slot:" to the name-to-slot map.
    void addParamIndex(const QString &name, int slot);
    // Colour, width and override defaults of the colour slots.
    void resetColourDefaults();
};

} // namespace lorimund
