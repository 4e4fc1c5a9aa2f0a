/*
 * Gives a name the text under which a file system with the given rules finds it.
 */
#include "platform/name_rules.h"

#include "base/text_helpers.h"

namespace cadenzor {

std::string FoldedName(const std::string& name, const NameRules& rules) {
    if (rules.foldsOtherCase || rules.joinsNormalForms)
        return UnicodeFolded(name, rules.foldsOtherCase, rules.joinsNormalForms);
    // With no Unicode rule, only ASCII case folding may apply.
    return rules.foldsAsciiCase ? LowerAscii(name) : name;
}

}  // namespace cadenzor
