#pragma once

#include "evaluator/engine.h"

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lorimund::ev {

struct Limits {
    int maxText = 35000; // bytes of one text; instructions of one compiled form
    int maxVariables = 1000;
    int maxFunctions = 1000;
    int maxItems = 4000;
    int maxDepth = 300;
};

// Everything a text can refer to by name.
struct World {
    struct Variable {
        std::string key;
        double *storage;
        bool live;
    };
    std::deque<double> storage; // stable addresses
    std::vector<Variable> variables;
    std::unordered_map<std::string, int> variableIndex; // key -> index, live or released
    // key + '/' + arity -> the newest definition
    std::unordered_map<std::string, std::shared_ptr<const FunctionDef>> functions;
    std::unordered_map<std::string, int> functionNames;   // key -> live definitions of any arity
    std::unordered_map<std::string, std::string> aliases; // key -> key

    static std::string functionKey(std::string_view key, int arity);
    const double *liveVariable(const std::string &key) const;
};

struct ParseOutput {
    std::vector<IrToken> ir;
    std::vector<std::shared_ptr<const FunctionDef>> uses;
    int error = 0;
    std::string data;
};

// Parses an expression; params (folded keys) are the arguments of a function
// being defined, null for a plain expression.
void parseExpression(const World &world, const Limits &limits, std::string_view text,
                     const std::vector<std::string> *params, ParseOutput &out);

bool isKeyword(std::string_view foldedName);

// The whole text (blanks around allowed) is one name; false otherwise. Operator
// words such as "not" count as names only with allowKeyword.
bool parseSingleName(std::string_view text, std::string &name, bool allowKeyword = false);
// "name(a, b)" with distinct argument names; false otherwise.
bool parseFunctionHeader(std::string_view text, std::string &name, std::vector<std::string> &params);

} // namespace lorimund::ev
