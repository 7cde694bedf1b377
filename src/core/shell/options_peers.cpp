/*
 * Forwards the requests of the settings dialogs to the application object and the windows it owns,
 * and connects the menu items that open those dialogs. The adapter holds only a reference to the
 * application and looks up the target on each call.
 */
#include "core/shell/options_peers.h"

#include "core/collection/sammlung.h"
#include "core/collection/settings.h"
#include "core/graph/graphform.h"
#include "core/shell/app.h"
#include "core/base/menu_names.h"
#include "core/shell/mother.h"
#include "core/terms/termform.h"

namespace lorimund {

void AppOptionsPeers::fosize()
{
    app_.graph().fosize();
}

void AppOptionsPeers::rescale()
{
    app_.rescale();
}

void AppOptionsPeers::redraw()
{
    app_.redraw();
}

void AppOptionsPeers::makepens(int flags)
{
    app_.makepens(flags);
}

void AppOptionsPeers::setcol(int slot, std::uint32_t colour)
{
    app_.settings().setcol(slot, colour);
}

void AppOptionsPeers::takeandsave()
{
    app_.collection().takeandsave(1);
}

void AppOptionsPeers::saveini()
{
    app_.settings().saveini();
}

void AppOptionsPeers::setDefaults()
{
    // The term editor is told about the colours after the defaults are in place, not before.
    app_.setDefaults(1);
    app_.termEditor().coloursChanged();
}

void AppOptionsPeers::menuChanged()
{
    app_.mainWindow().menuChanged();
}

// The actions capture app by reference, so it must outlive the menu entries.
void installOptionsMenus(App &app)
{
    MenuTree &menu = app.mainWindow().menu;
    menu.setAction(QLatin1String(menu::mn_optdef), [&app] { app.generalSettings().Command3_Click(); });
    menu.setAction(QLatin1String(menu::mn_groptions), [&app] { app.generalSettings().show(); });
    menu.setAction(QLatin1String(menu::mn_zoomoptions), [&app] {
        // setval runs before show on each opening.
        app.zoomSettings().setval();
        app.zoomSettings().show();
    });
}

} // namespace lorimund
