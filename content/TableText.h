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
class TableText {
public:
    static void Localize(engine::Text* text, const std::string& key, const std::vector<std::string>& arguments = {});
};

}  // namespace content
