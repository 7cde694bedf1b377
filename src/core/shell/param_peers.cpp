#include "core/shell/param_peers.h"

#include "core/shell/app.h"
#include "core/shell/mother.h"
#include "core/terms/interform.h"

namespace lorimund {

para &AnimationLinks::paraWindow(int slot)
{
    return app_.paraWindow(slot);
}

void AnimationLinks::reevaluateRanges()
{
    for (int k = 0; k < 3; ++k)
        app_.intervalWindow().vonenter(k, 0);
}

void AnimationLinks::redraw()
{
    app_.redraw();
}

void AnimationLinks::setTimerMenuCaption(const QString &caption)
{
    mother &main = app_.mainWindow();
    MenuItem *go = main.menu.find(QStringLiteral("mn_timergo"));
    if (!go || go->caption == caption)
        return;
    go->caption = caption;
    main.menuChanged();
}

} // namespace lorimund
