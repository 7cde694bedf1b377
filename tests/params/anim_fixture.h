#pragma once

#include "core/graph/graphform.h"
#include "core/model/plot_model.h"
#include "core/shell/app.h"
#include "core/terms/termform.h"
#include "evaluator/evaluator.h"
#include "support/recording_canvas.h"
#include "support/scripted_host.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lorimund::testing {

// A started application whose formulas were interpreted as the term editor does it.
class AnimFixture : public ::testing::Test {
protected:
    AnimFixture() : app(host, folder.path())
    {
        app.startup();
        // A drawing surface of 400 x 400 pixels, so that redraws reach a canvas.
        app.graph().setSurface(&canvas);
        app.graph().Form_Resize(400 * 15 + 50 + 255, 400 * 15 + 450 + 255, 255, 255);
    }

    bool interpret(const QStringList &rows)
    {
        for (int i = 0; i < kRowCount; ++i)
            app.termEditor().fnam[i] = i < rows.size() ? rows[i] : QString();
        app.model().doc.rowCount = std::int16_t(rows.size());
        app.model().doc.lastRow = std::int16_t(rows.size() - 1);
        return app.interpretAll();
    }

    double seen(const char *expression)
    {
        const double v = app.evaluator().evEval(expression);
        app.evaluator().evEval("");
        return v;
    }

    QTemporaryDir folder;
    ScriptedHost host;
    RecordingCanvas canvas{400, 400};
    App app;
};

} // namespace lorimund::testing
