/*
 * Connects a label to a string-table key, adding the update listener first, then the arguments,
 * and setting the key last.
 */
#include "content/TableText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/localization/FixRTLRuntimeUIText.h"
#include "sdk/localization/LocalizeStringEvent.h"

using namespace engine;

namespace content {

void TableText::Localize(Text* text, const std::string& key, const std::vector<std::string>& arguments) {
    text->SetFitting(text->fontSize(), text->fontSize() * MIN_SCALE, false, true);
    GameObject* object = text->gameObject();
    auto* localize = object->AddComponent<sdk::LocalizeStringEvent>();
    // The listener holds a Ref and checks it on each update, so a label that is gone is skipped
    // instead of written to.
    Ref<Text> target(text);
    localize->onUpdateString.Add([target](const std::string& s) {
        if (Text* t = target.Get()) t->SetText(s);
    });
    object->AddComponent<game::FixRTLRuntimeUIText>();
    if (!arguments.empty()) localize->SetArguments(arguments);
    localize->SetKey(key);
}

}  // namespace content
