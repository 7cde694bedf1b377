// libFuzzer target of the settings file and the attribute string. The first byte
// picks what the rest is: a settings file's bytes (read and applied, written again)
// or an attribute string applied in mode 0 or 1. The string composed afterwards,
// applied and composed again, must be the same.

#include "core/collection/collection_file.h"
#include "core/collection/ini_file.h"
#include "core/collection/settings.h"
#include "core/model/plot_model.h"
#include "core/base/menu.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace lorimund;

struct Peers : SettingsPeers {
    double term = 10, description = 12;
    Placement where{5175, 7230, 2580, 0};
    double termFontSize() const override { return term; }
    void resizeTermRows(double size) override { term = size; }
    double descriptionFontSize() const override { return description; }
    void setDescriptionFontSize(double size) override { description = size; }
    std::optional<Placement> placement() const override { return where; }
    void place(const Placement &p) override { where = p; }
    void applyAngleMode() override {}
    void settingsApplied() override {}
    void makepens(int) override {}
    void colourChanged(int) override {}
    void showWriteFailure(const QString &) override {}
};

MenuTree menu(std::initializer_list<const char *> names)
{
    MenuTree tree;
    for (const char *name : names) {
        MenuItem item;
        item.name = QLatin1String(name);
        tree.items.push_back(item);
    }
    return tree;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    PlotModel model;
    MenuTree main = menu({"mn_axname", "mn_helpline", "mn_viewnumb", "mn_axevis", "mn_asyvis", "mn_puvis", "mn_ivar",
                          "mn_gri", "mn_viewnumby", "mn_helpdopp", "mn_rad", "mn_deg", "mn_grad"});
    MenuTree popup = menu({"mnp(19)"});
    Peers peers;
    Settings settings(model, main, popup, peers, QStringLiteral("/nonexistent/Lorimund.ini"));
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QString text = decodeFileText(bytes);
    switch (data[0] % 3) {
    case 0: {
        settings.applyIni(text);
        // The file written back keeps every line it had.
        IniFile ini(text);
        const QString before = ini.text();
        IniFile again(before);
        if (again.text() != before)
            std::abort();
        again.setValue(Settings::section(), QStringLiteral("Attribs"), settings.getattribs());
        bool present = false;
        const QString back = IniFile(again.text()).value(Settings::section(), QStringLiteral("Attribs"), &present);
        if (back != settings.getattribs().trimmed().left(499))
            std::abort();
        break;
    }
    default:
        settings.setattribs(text, data[0] % 3 - 1);
        break;
    }
    const QString composed = settings.getattribs();
    settings.setattribs(composed, 1);
    if (settings.getattribs() != composed && !model.doc.settings.xAxisName.contains(QLatin1Char(':')))
        std::abort();
    return 0;
}
