#pragma once

// The whole program on a recording canvas of 400 x 400 pixels, rows typed into the
// term editor: for the rows that are curves of their own (polar rows, equations).

#include "core/collection/sammlung.h"
#include "core/graph/graphform.h"
#include "core/shell/app.h"
#include "core/terms/termform.h"
#include "support/recording_canvas.h"
#include "support/scripted_host.h"
#include "support/type_rows.h"

#include <QTemporaryDir>

#include <array>
#include <vector>

namespace lorimund::testing {

constexpr int kSize = 400;

struct CurveApp {
    QTemporaryDir folder;
    ScriptedHost host;
    App app{host, folder.path()};
    RecordingCanvas surface{kSize, kSize};

    CurveApp()
    {
        app.startup();
        app.graph().setSurface(&surface);
        app.graph().Form_Resize(kSize * 15 + 50 + 255, kSize * 15 + 450 + 255, 255, 255);
    }
    ~CurveApp() { app.graph().setSurface(nullptr); }

    void type(const QStringList &rows)
    {
        surface.ops.clear();
        typeRows(app, rows);
    }
    void redraw()
    {
        surface.ops.clear();
        app.graph().refresh();
    }
    const RowDefinition &def(int row) { return app.model().doc.fn[std::size_t(row)].def; }
    // The vertices drawn in row's colour, in world coordinates of the view -10 … 10.
    std::vector<std::array<double, 2>> vertices(int row)
    {
        const PlotModel &m = app.model();
        std::vector<std::array<double, 2>> out;
        const std::uint32_t colour = m.doc.colourTable[std::size_t(m.doc.fn[std::size_t(row)].appearance.colourSlot)];
        for (const RecordingCanvas::Op &o : surface.strokesOf(colour & 0xFFFFFF))
            out.push_back({m.doc.xMin + o.fx2 / kSize * (m.doc.xMax - m.doc.xMin),
                           m.doc.yMax - o.fy2 / kSize * (m.doc.yMax - m.doc.yMin)});
        return out;
    }
};

} // namespace lorimund::testing
