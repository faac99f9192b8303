#pragma once

#include <string>
#include <vector>

namespace engine {
class Text;
}

namespace content {

// Binds a label to a string-table key: the English text now, the selected language's once
// the localization package has read it and on every change of language, through
// FixRTLRuntimeUIText so right-to-left locales get their digits and marks as chosen.
// A table text is fitted to its box, whatever its language: it shrinks from its size down to
// MIN_SCALE of it, then wraps where the label allows (SetWrap(true) after this call), and what
// still does not fit is cut with an ellipsis.
class TableText {
public:
    static constexpr float MIN_SCALE = 0.6f;

    static void Localize(engine::Text* text, const std::string& key, const std::vector<std::string>& arguments = {});
};

}  // namespace content
