#pragma once

#include "core/shell/app.h"
#include "core/terms/termform.h"

#include <QStringList>

namespace lorimund::testing {

// Shows n rows of the term editor with these texts (as typed) and applies them as Enter
// in the last would.
inline void typeRows(App &app, const QStringList &texts)
{
    termform &e = app.termEditor();
    e.setasein(int(texts.size()));
    for (int i = 0; i < texts.size(); ++i) {
        e.rowShown[std::size_t(i)] = true;
        e.fnam_Change(i, texts[i]);
    }
    e.fnam_KeyUp(int(texts.size()) - 1, Key::Enter, 0);
}

} // namespace lorimund::testing
