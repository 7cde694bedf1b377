#pragma once

#include "core/model/plot_model.h"
#include "core/shell/app.h"
#include "core/terms/interform.h"
#include "core/terms/termform.h"
#include "support/scripted_host.h"
#include "support/type_rows.h"

#include <QLocale>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace lorimund::testing {

// A started application in a temporary program folder, with helpers that act on the
// term editor the way its view does.
class TermsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        ASSERT_TRUE(folder.isValid());
        app = std::make_unique<App>(host, folder.path());
        app->startup();
    }

    termform &editor() { return app->termEditor(); }
    interform &intervals() { return app->intervalWindow(); }
    PlotModel &model() { return app->model(); }

    // Shows n rows with these texts (as typed) and applies them as Enter in the last would.
    void typeRows(const QStringList &texts) { lorimund::testing::typeRows(*app, texts); }

    QStringList rowTexts()
    {
        QStringList out;
        for (int i = 0; i <= model().doc.lastRow; ++i)
            out << editor().fnam[std::size_t(i)];
        return out;
    }

    QTemporaryDir folder;
    ScriptedHost host;
    std::unique_ptr<App> app;
};

} // namespace lorimund::testing
