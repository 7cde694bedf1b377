#include "core/collection/settings.h"

#include "core/base/menu.h"
#include "core/base/menu_names.h"
#include "core/collection/collection_file.h"
#include "core/collection/ini_file.h"
#include "core/model/number_text.h"
#include "core/model/plot_model.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>

#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace lorimund {

namespace {

const QString kSection = QStringLiteral("Lorimund");
const QString kCollectionKey = QStringLiteral("Sammlungsdatei");
const QString kChangedKey = QStringLiteral("SammlungGeaendert");
const QString kFolderKey = QStringLiteral("Ordner");
QString recentKey(int i)
{
    return QStringLiteral("Zuletzt%1").arg(i + 1);
}
// Paths are longer than the settings' values.
constexpr int kPathLength = 4096;
const QString kSlidersKey = QStringLiteral("Schieberegler");
// Check items kept in the settings file beside the attribute string, -1 on and 0 off.
// A file without a key (of an older version) leaves its item as it is.
struct CheckKey {
    const char *item;
    const char *key;
};
constexpr CheckKey kCheckKeys[] = {
    {menu::mn_smooth, "GlatteKurven"},          {menu::mn_trapez, "Trapezregel"},
    {menu::mn_xpi, "xAchseVielfacheVonPi"},     {menu::mn_wheelzoom, "MausradZumMauszeiger"},
    {menu::mn_famshade, "ScharkurvenAbgestuft"},
};

// The leading number of a text with "." as decimal point, 0 when there is none.
double leadingNumber(const QString &text)
{
    const QByteArray s = text.trimmed().toLatin1();
    qsizetype i = 0;
    const qsizetype n = s.size();
    if (i < n && (s[i] == '+' || s[i] == '-'))
        ++i;
    const qsizetype digitsStart = i;
    while (i < n && std::isdigit(static_cast<unsigned char>(s[i])))
        ++i;
    if (i < n && s[i] == '.')
        for (++i; i < n && std::isdigit(static_cast<unsigned char>(s[i]));)
            ++i;
    // A sign alone or a lone "." has no digits and counts as no number.
    if (i == digitsStart || (i == digitsStart + 1 && s[digitsStart] == '.'))
        return 0;
    // The exponent is taken only when at least one digit follows; otherwise i stays before the "e"
    // and "3em" reads as 3.
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        qsizetype j = i + 1;
        if (j < n && (s[j] == '+' || s[j] == '-'))
            ++j;
        if (j < n && std::isdigit(static_cast<unsigned char>(s[j]))) {
            while (j < n && std::isdigit(static_cast<unsigned char>(s[j])))
                ++j;
            i = j;
        }
    }
    bool ok = false;
    const double v = QByteArray(s.constData(), i).toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

// A whole field that is a number ("." as decimal point); nullopt when it is none.
std::optional<double> strictNumber(const QString &text)
{
    // Trailing text makes the whole field invalid here, so "12pt" gives nullopt where
    // leadingNumber would give 12.
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Rounds to the nearest whole number and passes nullopt on. The range is tested while the value is
// still a double, because converting an out-of-range double to an integer is undefined; 40000
// therefore gives nullopt and the caller keeps its old setting.
std::optional<std::int16_t> toInt16(std::optional<double> v)
{
    if (!v)
        return std::nullopt;
    const double r = std::nearbyint(*v);
    if (r < -32768 || r > 32767)
        return std::nullopt;
    return std::int16_t(r);
}

// Switches are stored as -1 or 0; on reading, setattribs takes any nonzero number as on.
QString sw(bool on)
{
    return on ? QStringLiteral("-1") : QStringLiteral("0");
}

// Writes with the locale's decimal separator, which setattribs turns back into "." when it is a
// comma. Nine significant digits are enough to restore a float exactly.
QString floatText(double v)
{
    QLocale locale;
    // With group separators a German locale could write 12000 as "12.000", which would be read
    // back as 12.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Also catches negative zero, which would otherwise be written with its sign.
    if (v == 0)
        return QStringLiteral("0");
    return locale.toString(v, 'g', 9).replace(locale.exponential(), QStringLiteral("E"));
}

// Each value gets a colon after it, the last one too, so splitting a full list gives 14 pieces
// with an empty one at the end; applyIni cuts that off.
QString list13(const auto &valueOf)
{
    QString out;
    for (int i = 0; i < kRowCount; ++i)
        out += QString::number(valueOf(i)) + QLatin1Char(':');
    return out;
}

// A line break cannot come from a file; it would break the line that stores the string.
QString withoutLineBreaks(QString text)
{
    return text.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
}

// What composing and applying an attribute string work on: the stored part of the plot
// model (its check marks included) and the windows' places and fonts.
struct AttribTarget {
    PlotModel &model;
    SettingsPeers &peers;
};

// The check mark of a display switch as the stored part keeps it.
bool checkMark(const PlotModel &model, const char *item)
{
    const auto at = model.doc.checkMarks.find(QLatin1String(item));
    return at != model.doc.checkMarks.end() && at->second;
}

void setCheckMark(PlotModel &model, const char *item, bool on)
{
    model.doc.checkMarks[QLatin1String(item)] = on;
}

constexpr char kTermFontSwitch[] = "mnp(19)";

// One application of an attribute string: mode 1 from the settings file, 0 from an entry.
struct AttribReading {
    AttribTarget &to;
    int mode;
    // The windows' places, taken at the first place field and given back once at the end.
    std::optional<SettingsPeers::Placement> placement;

    SettingsPeers::Placement &place()
    {
        if (!placement)
            placement = to.peers.placement().value_or(SettingsPeers::Placement{});
        return *placement;
    }
};

// When a field is applied. The user's own switches come only from the settings file;
// the values they guard come from an entry too while the switch is on.
enum class When {
    Always,
    SettingsFileOnly,
    TermFontSwitch,    // "mnp(19)"
    DescriptionSwitch, // mn_ivar
    PlaceSwitch,       // mn_gri
};

bool applies(When when, const AttribReading &r)
{
    const bool fromFile = r.mode == 1;
    switch (when) {
    case When::Always:
        return true;
    case When::SettingsFileOnly:
        return fromFile;
    case When::TermFontSwitch:
        return fromFile || checkMark(r.to.model, kTermFontSwitch);
    case When::DescriptionSwitch:
        return fromFile || checkMark(r.to.model, menu::mn_ivar);
    case When::PlaceSwitch:
        return fromFile || checkMark(r.to.model, menu::mn_gri);
    }
    return false;
}

// One field of the attribute string. Composing writes every field in index order;
// applying reads each field that applies; a field that is missing or cannot be read
// leaves its setting as it is, except that a field newer than an older, shorter
// string reads as `absent`.
struct AttribField {
    int index;
    const char *name;
    QString (*write)(const AttribTarget &);
    void (*read)(AttribReading &, const QString &field); // nullptr: written, never applied
    When when = When::Always;
    const char *absent = nullptr;
    const char *checkItem = nullptr; // the menu item whose check mark the field is
};

using Settings16 = std::int16_t GraphSettings::*;

template <QString GraphSettings::*Member> constexpr AttribField textField(int index, const char *name)
{
    return {index, name, [](const AttribTarget &t) { return t.model.doc.settings.*Member; },
            [](AttribReading &r, const QString &f) { r.to.model.doc.settings.*Member = withoutLineBreaks(f); }};
}

// A whole number, rounded. Strict: a field that is no number is skipped; lenient: its
// leading number counts, 0 without one.
enum class Reading { Strict, Lenient };

template <Settings16 Member, Reading reading = Reading::Strict>
constexpr AttribField intField(int index, const char *name)
{
    return {index, name, [](const AttribTarget &t) { return QString::number(t.model.doc.settings.*Member); },
            [](AttribReading &r, const QString &f) {
                const auto v = toInt16(reading == Reading::Strict ? strictNumber(f) : leadingNumber(f));
                if (v)
                    r.to.model.doc.settings.*Member = *v;
            }};
}

template <double GraphSettings::*Member> constexpr AttribField lenientNumberField(int index, const char *name)
{
    return {index, name, [](const AttribTarget &t) { return numberText(t.model.doc.settings.*Member); },
            [](AttribReading &r, const QString &f) { r.to.model.doc.settings.*Member = leadingNumber(f); }};
}

// The check mark of a menu item: on when the field is a number other than 0.
template <const char *Item, When when = When::Always>
constexpr AttribField switchField(int index, const char *absent = nullptr)
{
    return {index,
            Item,
            [](const AttribTarget &t) { return sw(checkMark(t.model, Item)); },
            [](AttribReading &r, const QString &f) {
                if (const auto v = strictNumber(f))
                    setCheckMark(r.to.model, Item, *v != 0);
            },
            when,
            absent,
            Item};
}

// A switch that is written but never applied.
template <const char *Item> constexpr AttribField shownSwitchField(int index)
{
    return {index,   Item, [](const AttribTarget &t) { return sw(checkMark(t.model, Item)); }, nullptr, When::Always,
            nullptr, Item};
}

// Font sizes as the window toolkit takes them; others are skipped.
std::optional<double> fontSize(const QString &f)
{
    const auto v = strictNumber(f);
    if (v && *v > 0 && *v <= 2160)
        return v;
    return std::nullopt;
}

// The inner size of the graph window and the left edges, in twips.
template <double SettingsPeers::Placement::*Member, bool isSize>
constexpr AttribField placeField(int index, const char *name)
{
    return {index, name,
            [](const AttribTarget &t) {
                const std::optional<SettingsPeers::Placement> p = t.peers.placement();
                return p && !std::isnan((*p).*Member) ? floatText(float((*p).*Member)) : QString();
            },
            [](AttribReading &r, const QString &f) {
                const auto v = strictNumber(f);
                if (v && std::fabs(*v) <= 1e7 && (!isSize || *v >= kLeastGraphInnerSize))
                    r.place().*Member = float(*v);
            },
            When::PlaceSwitch};
}

void readAngleMode(AttribReading &r, const QString &f)
{
    const auto v = strictNumber(f);
    if (!v || (*v != 1 && *v != 2 && *v != 3))
        return;
    r.to.model.doc.settings.angleMode = float(*v);
    setCheckMark(r.to.model, menu::mn_rad, *v == 1);
    setCheckMark(r.to.model, menu::mn_deg, *v == 2);
    setCheckMark(r.to.model, menu::mn_grad, *v == 3);
    r.to.peers.applyAngleMode();
}

void readTermFontSize(AttribReading &r, const QString &f)
{
    // The term editor lays its rows out anew only for a size it does not have.
    if (const auto v = fontSize(f); v && float(*v) != float(r.to.peers.termFontSize()))
        r.to.peers.resizeTermRows(float(*v));
}

void readDescriptionFontSize(AttribReading &r, const QString &f)
{
    if (const auto v = fontSize(f))
        r.to.peers.setDescriptionFontSize(float(*v));
}

void readPointRadius(AttribReading &r, const QString &f)
{
    if (const auto v = toInt16(strictNumber(f)))
        r.to.model.doc.pointRadius = *v == -32768 ? 32767 : std::int16_t(std::abs(*v));
}

// A count beyond what "Schrittanzahl" allows would draw a family for minutes.
void readFamilyCount(AttribReading &r, const QString &f)
{
    if (const auto v = strictNumber(f); v && !std::isnan(*v))
        r.to.model.doc.settings.familyCount = GraphSettings::limitedFamilyCount(*v);
}

void readFamilyStep(AttribReading &r, const QString &f)
{
    if (const auto v = strictNumber(f))
        r.to.model.doc.settings.familyStep = *v;
}

void readExtraLines(AttribReading &r, const QString &f)
{
    if (const auto v = toInt16(strictNumber(f)); v && *v < 32767)
        r.to.model.doc.settings.extraLines = *v;
}

void readPopupTermFontSwitch(AttribReading &r, const QString &f)
{
    if (const auto v = strictNumber(f))
        setCheckMark(r.to.model, kTermFontSwitch, *v != 0);
}

using S = GraphSettings;
using P = SettingsPeers::Placement;

// The 39 fields of the attribute string. A new field is one line here, at the end.
constexpr std::array<AttribField, 39> kAttribFields = {{
    textField<&S::xAxisName>(0, "xAxisName"),
    textField<&S::yAxisName>(1, "yAxisName"),
    intField<&S::nameFontSize>(2, "nameFontSize"),
    intField<&S::numberFontSize>(3, "numberFontSize"),
    switchField<menu::mn_axname>(4),
    intField<&S::gridBrightness>(5, "gridBrightness"),
    lenientNumberField<&S::gridStartX>(6, "gridStartX"),
    lenientNumberField<&S::gridStartY>(7, "gridStartY"),
    lenientNumberField<&S::gridStepX>(8, "gridStepX"),
    lenientNumberField<&S::gridStepY>(9, "gridStepY"),
    intField<&S::minLinesX, Reading::Lenient>(10, "minLinesX"),
    intField<&S::minLinesY, Reading::Lenient>(11, "minLinesY"),
    intField<&S::maxLinesX, Reading::Lenient>(12, "maxLinesX"),
    intField<&S::maxLinesY, Reading::Lenient>(13, "maxLinesY"),
    intField<&S::xDecimals, Reading::Lenient>(14, "xDecimals"),
    intField<&S::yDecimals, Reading::Lenient>(15, "yDecimals"),
    switchField<menu::mn_helpline>(16),
    switchField<menu::mn_viewnumb>(17),
    switchField<menu::mn_axevis>(18),
    shownSwitchField<menu::mn_asyvis>(19),
    shownSwitchField<menu::mn_puvis>(20),
    {21, "angleMode", [](const AttribTarget &t) { return floatText(t.model.doc.settings.angleMode); }, readAngleMode},
    {22, "termFontSize", [](const AttribTarget &t) { return floatText(float(t.peers.termFontSize())); },
     readTermFontSize, When::TermFontSwitch},
    {23, "descriptionFontSize", [](const AttribTarget &t) { return floatText(float(t.peers.descriptionFontSize())); },
     readDescriptionFontSize, When::DescriptionSwitch},
    // The settings dialog's check box, ticked again whenever a string has been applied.
    {24, "keepNodeCount", [](const AttribTarget &t) { return QString::number(t.model.doc.keepNodeCount ? 1 : 0); },
     nullptr},
    switchField<menu::mn_ivar, When::SettingsFileOnly>(25),
    {26, kTermFontSwitch, [](const AttribTarget &t) { return sw(checkMark(t.model, kTermFontSwitch)); },
     readPopupTermFontSwitch, When::SettingsFileOnly, nullptr, kTermFontSwitch},
    {27, "pointRadius", [](const AttribTarget &t) { return QString::number(t.model.doc.pointRadius); },
     readPointRadius},
    switchField<menu::mn_gri, When::SettingsFileOnly>(28),
    placeField<&P::graphInnerHeight, true>(29, "graphInnerHeight"),
    placeField<&P::graphInnerWidth, true>(30, "graphInnerWidth"),
    placeField<&P::graphLeft, false>(31, "graphLeft"),
    placeField<&P::termLeft, false>(32, "termLeft"),
    {33, "familyCount", [](const AttribTarget &t) { return QString::number(t.model.doc.settings.familyCount); },
     readFamilyCount},
    {34, "familyStep", [](const AttribTarget &t) { return numberText(t.model.doc.settings.familyStep); }, readFamilyStep},
    intField<&S::axisWidth>(35, "axisWidth"),
    // Older strings end before the last three fields.
    switchField<menu::mn_viewnumby>(36, "-1"),
    {37, "extraLines", [](const AttribTarget &t) { return QString::number(t.model.doc.settings.extraLines); },
     readExtraLines, When::Always, "1"},
    switchField<menu::mn_helpdopp>(38, "0"),
}};

constexpr bool indicesInOrder()
{
    for (std::size_t i = 0; i < kAttribFields.size(); ++i)
        if (kAttribFields[i].index != int(i))
            return false;
    return true;
}
static_assert(indicesInOrder(), "the attribute fields stand in index order");

} // namespace

SettingsPeers::Placement SettingsPeers::Placement::with(const Placement &over) const
{
    const auto pick = [](double mine, double theirs) { return std::isnan(theirs) ? mine : theirs; };
    return {pick(graphInnerHeight, over.graphInnerHeight), pick(graphInnerWidth, over.graphInnerWidth),
            pick(graphLeft, over.graphLeft), pick(termLeft, over.termLeft)};
}

Settings::Settings(PlotModel &model, MenuTree &menu, MenuTree &popupMenu, SettingsPeers &peers, QString iniPath)
    : model_(model), menu_(menu), popup_(popupMenu), peers_(peers), iniPath_(std::move(iniPath))
{
    keepCheckMarksInDocument();
}

void Settings::keepCheckMarksInDocument()
{
    const auto keep = [this](MenuTree &tree, const char *name) {
        if (MenuItem *item = tree.find(QLatin1String(name)))
            item->keepCheckIn(model_.doc.checkMarks);
    };
    for (const AttribField &field : kAttribFields)
        if (field.checkItem)
            keep(field.checkItem == kTermFontSwitch ? popup_ : menu_, field.checkItem);
    for (const char *angle : {menu::mn_rad, menu::mn_deg, menu::mn_grad})
        keep(menu_, angle);
}

QString Settings::getattribs() const
{
    const AttribTarget target{model_, peers_};
    QStringList f;
    for (const AttribField &field : kAttribFields)
        f << field.write(target);
    return f.join(QLatin1Char(':'));
}

bool Settings::setattribs(const QString &text, int mode)
{
    PlotModel &m = model_;
    // An empty text has no fields at all.
    const QStringList f = text.isEmpty()
                              ? QStringList()
                              : QString(text).replace(QLatin1Char(','), QLatin1Char('.')).split(QLatin1Char(':'));
    AttribTarget target{model_, peers_};
    AttribReading reading{target, mode, std::nullopt};
    for (const AttribField &field : kAttribFields) {
        if (!field.read || !applies(field.when, reading))
            continue;
        if (field.index < f.size())
            field.read(reading, f[field.index]);
        else if (field.absent)
            field.read(reading, QLatin1String(field.absent));
    }
    if (reading.placement)
        peers_.place(*reading.placement);
    m.doc.settings.extraLinesDerived = std::int16_t(m.doc.settings.extraLines + 1);
    // The settings dialog, refilled from the settings, ticks "Anzahl der x-Werte konstant lassen".
    m.doc.keepNodeCount = true;
    m.doc.colourTable[13] = rgb(m.doc.settings.gridBrightness & 255, m.doc.settings.gridBrightness & 255,
                                m.doc.settings.gridBrightness & 255);
    peers_.settingsApplied();
    peers_.makepens(2);
    return true;
}

QString Settings::colourList() const
{
    return list13([this](int i) { return qint64(std::int32_t(model_.doc.colourTable[i])); });
}

QString Settings::widthList() const
{
    return list13([this](int i) { return int(model_.doc.slotLineWidth[i]); });
}

QString Settings::styleList() const
{
    return list13([this](int i) { return int(model_.doc.fn[i].appearance.lineStyle); });
}

QString Settings::saveini(bool askedFor)
{
    QFile file(iniPath_);
    QByteArray before;
    if (file.open(QIODevice::ReadOnly))
        before = file.readAll();
    file.close();
    IniFile ini(decodeFileText(before));
    ini.setValue(kSection, QStringLiteral("Attribs"), getattribs());
    ini.setValue(kSection, QStringLiteral("Coltab"), colourList());
    ini.setValue(kSection, QStringLiteral("LDicke"), widthList());
    ini.setValue(kSection, QStringLiteral("LArt"), styleList());
    for (const CheckKey &c : kCheckKeys)
        if (menu_.find(QLatin1String(c.item)))
            ini.setValue(kSection, QLatin1String(c.key),
                         menu_.isChecked(QLatin1String(c.item)) ? QStringLiteral("-1") : QStringLiteral("0"));
    ini.setValue(kSection, kCollectionKey, model_.session.collectionPath);
    ini.setValue(kSection, kChangedKey, model_.session.collectionChanged ? QStringLiteral("-1") : QStringLiteral("0"));
    ini.setValue(kSection, kFolderKey, lastFolder);
    for (int i = 0; i < kRecentCount; ++i)
        ini.setValue(kSection, recentKey(i), i < recentFiles.size() ? recentFiles[i] : QString());
    if (sliderState)
        ini.setValue(kSection, kSlidersKey, sliderState());
    // It runs after every interpretation: a file that already says all this is left alone.
    const QByteArray bytes = encodeFileText(ini.text());
    if (bytes == before && !askedFor)
        return QString();
    const QString failure = writeFileAtomically(iniPath_, bytes);
    if (failure.isEmpty()) {
        writeFailed_ = false;
        return failure;
    }
    if (askedFor || !writeFailed_)
        peers_.showWriteFailure(QStringLiteral("Die Einstellungen können nicht gespeichert werden:\n") + iniPath_ +
                                QLatin1Char('\n') + failure);
    writeFailed_ = true;
    return failure;
}

Settings::StoredCollection Settings::storedCollection() const
{
    QFile file(iniPath_);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const IniFile ini(decodeFileText(file.readAll()));
    StoredCollection stored;
    stored.path = ini.value(kSection, kCollectionKey, nullptr, kPathLength);
    stored.changed = ini.value(kSection, kChangedKey) == QLatin1String("-1");
    return stored;
}

void Settings::noteFile(const QString &path)
{
    const QFileInfo info(path);
    lastFolder = info.absolutePath();
    const QString full = info.absoluteFilePath();
    recentFiles.removeAll(full);
    recentFiles.prepend(full);
    while (recentFiles.size() > kRecentCount)
        recentFiles.removeLast();
}

void Settings::readini()
{
    QFile file(iniPath_);
    if (!file.open(QIODevice::ReadOnly)) {
        // Empty text still runs through applyIni, so the values for short attribute strings are
        // set and the pens are built without a file.
        applyIni(QString());
        return;
    }
    applyIni(decodeFileText(file.readAll()));
}

void Settings::applyIni(const QString &fileText)
{
    PlotModel &m = model_;
    const IniFile ini(fileText);
    bool present = false;
    const QString attribs = ini.value(kSection, QStringLiteral("Attribs"), &present);
    const QString keys[] = {QStringLiteral("Coltab"), QStringLiteral("LDicke"), QStringLiteral("LArt")};
    for (int k = 0; k < 3; ++k) {
        const QString v = ini.value(kSection, keys[k], &present);
        if (!present)
            continue;
        const QStringList pieces = v.split(QLatin1Char(':'));
        const int last = std::min<int>(int(pieces.size()) - 1, kRowCount - 1);
        for (int i = 0; i <= last; ++i) {
            const double r = std::nearbyint(leadingNumber(pieces[i]));
            if (k == 0) {
                // A colour beyond 32 bits stops the reading; only the shared pens follow.
                if (r < double(std::numeric_limits<std::int32_t>::min()) ||
                    r > double(std::numeric_limits<std::int32_t>::max())) {
                    peers_.makepens(2);
                    return;
                }
                m.doc.colourTable[i] = std::uint32_t(std::int32_t(r));
            } else {
                const auto cut = std::int16_t(std::int64_t(std::fmod(r, 65536.0)));
                if (k == 1)
                    m.doc.slotLineWidth[i] = cut;
                else
                    m.doc.fn[i].appearance.lineStyle = cut;
            }
        }
    }
    setattribs(attribs, 1);
    // "Glatte Kurven" and the other check items; without a key (older files) an item
    // stays as it is.
    for (const CheckKey &c : kCheckKeys) {
        const QString v = ini.value(kSection, QLatin1String(c.key), &present);
        if (present)
            menu_.setChecked(QLatin1String(c.item), std::nearbyint(leadingNumber(v)) != 0);
    }
    if (const QString folder = ini.value(kSection, kFolderKey, &present, kPathLength); present)
        lastFolder = folder;
    if (ini.value(kSection, recentKey(0), &present, kPathLength); present) {
        recentFiles.clear();
        for (int i = 0; i < kRecentCount; ++i)
            if (const QString file = ini.value(kSection, recentKey(i), nullptr, kPathLength); !file.isEmpty())
                recentFiles << file;
    }
    sliderStateRead = ini.value(kSection, kSlidersKey, &sliderStatePresent, kPathLength);
    peers_.makepens(3);
}

void Settings::setcol(int slot, std::uint32_t colour)
{
    if (slot < 0 || slot >= kColourSlots)
        return;
    if (slot < kRowCount)
        model_.cache.penColourCache[slot] = model_.doc.colourTable[slot];
    model_.doc.colourTable[slot] = colour;
    peers_.colourChanged(slot);
    if (slot < kDefaultColourCount)
        model_.doc.defaultColours[slot] = colour;
}

} // namespace lorimund
