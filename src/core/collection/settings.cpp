#include "core/collection/settings.h"

#include "core/collection/collection_file.h"
#include "core/collection/ini_file.h"
#include "core/model/number_text.h"
#include "core/model/plot_model.h"
#include "core/base/menu.h"
#include "core/base/menu_names.h"

#include <QFile>
#include <QLocale>
#include <QStringList>

#include <cmath>
#include <limits>
#include <optional>

namespace lorimund {

namespace {

const QString kSection = QStringLiteral("Lorimund");
const QString kSmoothKey = QStringLiteral("GlatteKurven");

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
    if (i == digitsStart || (i == digitsStart + 1 && s[digitsStart] == '.'))
        return 0;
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
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<std::int16_t> toInt16(std::optional<double> v)
{
    if (!v)
        return std::nullopt;
    const double r = std::nearbyint(*v);
    if (r < -32768 || r > 32767)
        return std::nullopt;
    return std::int16_t(r);
}

QString sw(bool on)
{
    return on ? QStringLiteral("-1") : QStringLiteral("0");
}

QString floatText(double v)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    if (v == 0)
        return QStringLiteral("0");
    return locale.toString(v, 'g', 9).replace(locale.exponential(), QStringLiteral("E"));
}

QString list13(const auto &valueOf)
{
    QString out;
    for (int i = 0; i < kRowCount; ++i)
        out += QString::number(valueOf(i)) + QLatin1Char(':');
    return out;
}

} // namespace

Settings::Settings(PlotModel &model, MenuTree &menu, MenuTree &popupMenu, SettingsPeers &peers, QString iniPath)
    : model_(model), menu_(menu), popup_(popupMenu), peers_(peers), iniPath_(std::move(iniPath))
{
}

QString Settings::getattribs() const
{
    const PlotModel &m = model_;
    const auto on = [this](const char *name) { return sw(menu_.isChecked(QLatin1String(name))); };
    const SettingsPeers::Placement p = peers_.placement();
    QStringList f;
    f << m.doc.settings.xAxisName << m.doc.settings.yAxisName << QString::number(m.doc.settings.nameFontSize)
      << QString::number(m.doc.settings.numberFontSize) << on(menu::mn_axname)
      << QString::number(m.doc.settings.gridBrightness) << numberText(m.doc.settings.gridStartX)
      << numberText(m.doc.settings.gridStartY) << numberText(m.doc.settings.gridStepX)
      << numberText(m.doc.settings.gridStepY) << QString::number(m.doc.settings.minLinesX)
      << QString::number(m.doc.settings.minLinesY) << QString::number(m.doc.settings.maxLinesX)
      << QString::number(m.doc.settings.maxLinesY) << QString::number(m.doc.settings.xDecimals)
      << QString::number(m.doc.settings.yDecimals) << on(menu::mn_helpline) << on(menu::mn_viewnumb)
      << on(menu::mn_axevis) << on(menu::mn_asyvis) << on(menu::mn_puvis) << floatText(m.doc.settings.angleMode)
      << floatText(float(peers_.termFontSize())) << floatText(float(peers_.descriptionFontSize()))
      << QString::number(m.doc.keepNodeCount ? 1 : 0) << on(menu::mn_ivar)
      << sw(popup_.isChecked(QStringLiteral("mnp(19)"))) << QString::number(m.doc.pointRadius) << on(menu::mn_gri)
      << floatText(float(p.graphInnerHeight)) << floatText(float(p.graphInnerWidth)) << floatText(float(p.graphLeft))
      << floatText(float(p.termLeft)) << QString::number(m.doc.settings.familyCount)
      << numberText(m.doc.settings.familyStep) << QString::number(m.doc.settings.axisWidth) << on(menu::mn_viewnumby)
      << QString::number(m.doc.settings.extraLines) << on(menu::mn_helpdopp);
    return f.join(QLatin1Char(':'));
}

bool Settings::setattribs(const QString &text, int mode)
{
    PlotModel &m = model_;
    // An empty text has no fields at all.
    const QStringList f = text.isEmpty()
                              ? QStringList()
                              : QString(text).replace(QLatin1Char(','), QLatin1Char('.')).split(QLatin1Char(':'));
    const auto count = f.size();
    const auto field = [&](int i) -> std::optional<QString> {
        if (i < count)
            return f[i];
        return std::nullopt;
    };
    const auto number = [&](int i) -> std::optional<double> {
        if (i >= count)
            return std::nullopt;
        return strictNumber(f[i]);
    };
    const auto lenient = [&](int i) -> std::optional<double> {
        if (i >= count)
            return std::nullopt;
        return leadingNumber(f[i]);
    };
    // Font sizes and window places as the window toolkit takes them; others are skipped.
    const auto fontSize = [&](int i) -> std::optional<double> {
        const auto v = number(i);
        if (v && *v > 0 && *v <= 2160)
            return v;
        return std::nullopt;
    };
    const auto twips = [&](int i, bool isSize) -> std::optional<double> {
        const auto v = number(i);
        if (v && std::fabs(*v) <= 1e7 && (!isSize || *v >= 0))
            return v;
        return std::nullopt;
    };
    const auto check = [&](MenuTree &menu, const char *name, int i) {
        if (const auto v = number(i))
            menu.setChecked(QLatin1String(name), *v != 0);
    };

    // A line break cannot come from a file; it would break the line that stores the string.
    const auto name = [](QString text) { return text.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')); };
    if (const auto v = field(0))
        m.doc.settings.xAxisName = name(*v);
    if (const auto v = field(1))
        m.doc.settings.yAxisName = name(*v);
    if (const auto v = toInt16(number(2)))
        m.doc.settings.nameFontSize = *v;
    if (const auto v = toInt16(number(3)))
        m.doc.settings.numberFontSize = *v;
    if (const auto v = toInt16(number(5)))
        m.doc.settings.gridBrightness = *v;
    if (const auto v = toInt16(number(27)))
        m.doc.pointRadius = *v == -32768 ? 32767 : std::int16_t(std::abs(*v));
    double *floats[] = {&m.doc.settings.gridStartX, &m.doc.settings.gridStartY, &m.doc.settings.gridStepX,
                        &m.doc.settings.gridStepY};
    for (int i = 0; i < 4; ++i)
        if (const auto v = lenient(6 + i))
            *floats[i] = *v;
    std::int16_t *ints[] = {&m.doc.settings.minLinesX, &m.doc.settings.minLinesY, &m.doc.settings.maxLinesX,
                            &m.doc.settings.maxLinesY, &m.doc.settings.xDecimals, &m.doc.settings.yDecimals};
    for (int i = 0; i < 6; ++i)
        if (const auto v = toInt16(lenient(10 + i)))
            *ints[i] = *v;
    check(menu_, menu::mn_axname, 4);
    check(menu_, menu::mn_helpline, 16);
    check(menu_, menu::mn_viewnumb, 17);
    check(menu_, menu::mn_axevis, 18);
    if (const auto v = number(21); v && (*v == 1 || *v == 2 || *v == 3)) {
        m.doc.settings.angleMode = float(*v);
        menu_.setChecked(QLatin1String(menu::mn_rad), *v == 1);
        menu_.setChecked(QLatin1String(menu::mn_deg), *v == 2);
        menu_.setChecked(QLatin1String(menu::mn_grad), *v == 3);
        peers_.applyAngleMode();
    }
    if (mode == 1) {
        check(menu_, menu::mn_ivar, 25);
        check(popup_, "mnp(19)", 26);
        check(menu_, menu::mn_gri, 28);
    }
    if (popup_.isChecked(QStringLiteral("mnp(19)")) || mode == 1)
        if (const auto v = fontSize(22); v && float(*v) != float(peers_.termFontSize()))
            peers_.resizeTermRows(float(*v));
    if (menu_.isChecked(QLatin1String(menu::mn_ivar)) || mode == 1)
        if (const auto v = fontSize(23))
            peers_.setDescriptionFontSize(float(*v));
    if (menu_.isChecked(QLatin1String(menu::mn_gri)) || mode == 1) {
        SettingsPeers::Placement p = peers_.placement();
        bool any = false;
        double *places[] = {&p.graphInnerHeight, &p.graphInnerWidth, &p.graphLeft, &p.termLeft};
        for (int i = 0; i < 4; ++i)
            if (const auto v = twips(29 + i, i < 2)) {
                *places[i] = float(*v);
                any = true;
            }
        if (any)
            peers_.place(p);
    }
    if (const auto v = toInt16(number(33)))
        m.doc.settings.familyCount = *v;
    if (const auto v = number(34))
        m.doc.settings.familyStep = *v;
    if (const auto v = toInt16(number(35)))
        m.doc.settings.axisWidth = *v;
    if (count < 37)
        menu_.setChecked(QLatin1String(menu::mn_viewnumby), true);
    check(menu_, menu::mn_viewnumby, 36);
    if (count < 38)
        m.doc.settings.extraLines = 1;
    if (const auto v = toInt16(number(37)); v && *v < 32767)
        m.doc.settings.extraLines = *v;
    m.doc.settings.extraLinesDerived = std::int16_t(m.doc.settings.extraLines + 1);
    if (count < 39)
        menu_.setChecked(QLatin1String(menu::mn_helpdopp), false);
    check(menu_, menu::mn_helpdopp, 38);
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

QString Settings::saveini()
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
    ini.setValue(kSection, kSmoothKey,
                 menu_.isChecked(QLatin1String(menu::mn_smooth)) ? QStringLiteral("-1") : QStringLiteral("0"));
    // It runs after every interpretation: a file that already says all this is left alone.
    const QByteArray bytes = encodeFileText(ini.text());
    if (bytes == before)
        return QString();
    return writeFileAtomically(iniPath_, bytes);
}

void Settings::readini()
{
    QFile file(iniPath_);
    if (!file.open(QIODevice::ReadOnly)) {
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
    // "Glatte Kurven"; without the key (older files) it stays on.
    const QString smooth = ini.value(kSection, kSmoothKey, &present);
    if (present)
        menu_.setChecked(QLatin1String(menu::mn_smooth), std::nearbyint(leadingNumber(smooth)) != 0);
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
