#pragma once

#include "core/shell/app.h"
#include "gui/shell/mother_view.h"
#include "support/scripted_host.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace lorimund::testing {

// The started application with its main window on screen, in a folder of its own.
class OnScreen : public ::testing::Test {
protected:
    OnScreen(int width, int height)
    {
        app = std::make_unique<App>(host, folder.path());
        window = std::make_unique<motherView>(*app);
        app->startup();
        window->resize(width, height);
        window->show();
        QApplication::processEvents();
    }
    ~OnScreen() override
    {
        window.reset();
        app.reset();
    }

    // Triggers the window's actions of that name, as a click on the menu item does.
    void trigger(const char *name)
    {
        for (QAction *a : window->findChildren<QAction *>())
            if (a->objectName() == QLatin1String(name))
                a->trigger();
        QApplication::processEvents();
    }

    QTemporaryDir folder;
    ScriptedHost host;
    std::unique_ptr<App> app;
    std::unique_ptr<motherView> window;
};

} // namespace lorimund::testing
