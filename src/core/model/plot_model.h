#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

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
inline constexpr int kEntryFieldCount = 13;

// Colours are red + 256 * green + 65536 * blue.
constexpr std::uint32_t rgb(int r, int g, int b)
{
    return std::uint32_t(r) | (std::uint32_t(g) << 8) | (std::uint32_t(b) << 16);
}

struct FunctionRow {
    QString name;       // function name as typed; empty = row free
    QString evalTerm;   // right-hand side prepared by the definition check
    QString term;       // right-hand side as typed (trimmed)
    QString variable;   // variable between the parentheses; x when none is written
    QString lowerBound; // own drawing interval, empty = -oo
    QString upperBound; // empty = +oo
    bool visible = true;
    std::int16_t nodeCount = 499; // sampling intervals
    std::int16_t lineWidth = 0;
    double integralFrom = 0.0; // lower bound of the antiderivative
    std::int16_t colourSlot = 0;
    QString intervalText = QStringLiteral("-oo; +oo");
    std::int16_t lineStyle = 0;     // 0 line, 1..10 point styles
    std::int16_t curvePartner = -2; // -2 function, -1 y-part, k >= 0 x-part with y-part k
    double tFrom = 0.0;
    double tTo = 10.0;
    bool usesFamilyParam = false;
    bool familyAllowed = false;
    QString calledTerms;
    std::int16_t integralFlag = -1; // mouse coupling of the lower-bound window
};

// The one shared state of the program. Plain data read and written directly by
// every window; the few operations below keep its invariants.
class PlotModel {
public:
    PlotModel();

    // Function table.
    std::array<FunctionRow, kRowCount> fn{};
    std::int16_t rowCount = 0;
    std::int16_t lastRow = -1;
    std::array<QString, kRowCount> fTerm{};   // translated evaluator form with the internal variable
    std::array<QString, kRowCount> intTerm{}; // integrand of an integral(...) row, with its parentheses
    std::array<double, kRowCount> nodeStep{};
    std::array<double, kRowCount> nodeFrom{}; // node range of a row in the current view
    std::array<double, kRowCount> nodeTo{};
    double nodePixels = 1; // pixels between two samples of the row being drawn

    // Colours and widths.
    std::array<std::uint32_t, kColourSlots> colourTable{};
    std::array<std::uint32_t, kDefaultColourCount> defaultColours{};
    std::array<std::int16_t, kRowCount> slotLineWidth{};
    std::array<std::int16_t, kRowCount> slotWidthOverride{};
    std::array<std::int64_t, kGdiHandleCount> gdiHandles{};
    std::array<std::int64_t, kRowCount> penColourCache{}; // last colour a row pen was made with, -1 none
    std::array<std::int16_t, kRowCount> penWidthCache{};  // last width a row pen was made with

    // Parameter table.
    std::array<std::int32_t, kSlotCount> paramHandle{};
    std::array<double, kSlotCount> paramValue{};
    std::array<double, kSlotCount> paramMin{};
    std::array<double, kSlotCount> paramMax{};
    std::array<double, kSlotCount> paramTimerStep{};
    std::array<std::int32_t, kSlotCount> paramTimerMode{};
    std::array<QString, kSlotCount> paramName{};
    QString paramIndex = QStringLiteral(":");
    QString paramMemo;
    std::int16_t familyParam = -1;

    // Intervals.
    double xMin = -10, xMax = 10, yMin = -10, yMax = 10;
    double tMin = 0, tMax = 10;
    QString zoomHistory;
    std::int16_t zoomHistoryCount = 0;

    // Evaluator variables the program defines itself.
    std::int32_t varX = 0, varQq = 0, varSw = 0, varXmu = 0, varXmi = 0, varYmu = 0, varYmi = 0;
    QString internalVar = QStringLiteral("_x");
    QString qqPlusSw = QStringLiteral("qq+sw*");
    QString qqMinusSw = QStringLiteral("qq-sw*");

    // Texts of the other inputs that take part in parameter detection.
    QString linesText;
    QString linesSource;
    QString pointsText;
    QString intervalFormulaText;
    std::array<std::int32_t, 3> intervalExpr{-1, -1, -1};
    std::array<std::int32_t, 3> intervalExprAlt{-1, -1, -1};

    // Animation: one character per running timer, its code is the slot.
    QString runningTimers;

    // Global settings.
    float angleMode = 1;
    std::int16_t busy = 0;
    bool linesVisible = true;
    std::uint8_t pointsFlags = 3;
    std::int16_t pointRadius = 4;
    std::int16_t pointNameSize = 15;
    bool collectionChanged = false;
    QStringList entryKeys;
    QStringList modeTitles;
    std::int16_t calcDecimals = 3;
    std::int16_t twipsPerPixelX = 15;
    std::int16_t twipsPerPixelY = 15;
    double piValue = 3.14159265358979323846;

    // Further shared values.
    std::int16_t currentRow = 0;
    int definedCount = 0;
    QString functionNameList;
    QString curveXList;
    QString namePool;
    std::int16_t termHeight = 0;
    std::int16_t paraWidth = 4740;
    std::int16_t paraHeight = 0;
    std::int16_t selectedParam = -1;
    std::uint8_t mouseMode = 4;
    std::int16_t curNodeCount = 499;
    std::int16_t defaultLineType = 2;
    std::array<QString, kEntryFieldCount> entryBuffer{};
    bool autoUpdateEntry = false;
    QString tempCollectionPath;
    QString collectionPath;
    bool bufferFound = false;

    // Graph settings (edited by the settings dialogs).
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
    QString epsilonText = QStringLiteral("1E-10");
    double zoomFactorA = 1.5, zoomFactorB = 1.5;
    bool keepNodeCount = true; // "Anzahl der x-Werte konstant lassen"
    QString xLabelFormat = QStringLiteral("0.##");
    QString yLabelFormat = QStringLiteral("0.##");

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

private:
    QString zoomEntryText(double x0, double y0, double x1, double y1) const;
};

} // namespace lorimund
