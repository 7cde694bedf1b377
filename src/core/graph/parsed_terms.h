#pragma once

#include "evaluator/evaluator.h"

#include <QString>

namespace lorimund {

// The expressions one drawing step parses, released together (newest first) when
// the step ends, however it ends.
class ParsedTerms {
public:
    explicit ParsedTerms(Evaluator &ev) : ev_(ev) {}
    ~ParsedTerms() { ev_.evReleaseExpr(count_); }
    ParsedTerms(const ParsedTerms &) = delete;
    ParsedTerms &operator=(const ParsedTerms &) = delete;

    // 0 on a syntax error; the item counts either way.
    Evaluator::Handle parse(const QString &text)
    {
        ++count_;
        return ev_.evParse(text.toUtf8().toStdString());
    }

private:
    Evaluator &ev_;
    int count_ = 0;
};

} // namespace lorimund
