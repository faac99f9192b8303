/*
 * Puts the shared text on the clipboard, then tells the player the outcome in a timed notice and
 * the log in a line. The notice is a root object found again by its name, so no pointer to it is
 * kept between calls.
 */
#include "sdk/ShareSheet.h"

#include "engine/core/Clipboard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"

namespace sdk {

using namespace engine;

namespace {

void ShowNotice(const std::string& message) {
    // One notice at a time: a second share replaces the first.
    if (GameObject* old = GameObject::Find(ShareSheet::NOTICE_OBJECT_NAME)) Object::Destroy(old);
    GameObject* root = GameObject::Create(ShareSheet::NOTICE_OBJECT_NAME);
    root->AddComponent<Canvas>()->SetSortingOrder(ShareSheet::SORTING_ORDER);
    RectTransform* box = UiKit::Centered("ShareNoticeBox", root->transform(), {0.0f, -420.0f}, {900.0f, 170.0f});
    UiKit::AddImage(box->gameObject(), nullptr, {.color = {0.1f, 0.1f, 0.16f, 0.92f}});
    UiKit::AddText(UiKit::Stretched("ShareNoticeText", box->transform())->gameObject(), message,
                   {.size = 44.0f, .color = Color::White()});
    // Keeps the notice up if the scene changes during its two seconds; the delayed destroy below
    // then removes it, so nothing else has to.
    SceneManager::DontDestroyOnLoad(root);
    Object::Destroy(root, ShareSheet::NOTICE_SEC);
}

}  // namespace

// Both outcomes show a notice, and the result tells the caller which one it was.
bool ShareSheet::Share(const std::string& text) {
    const bool copied = Clipboard::SetText(text);
    if (copied) {
        Log::Info("ShareSheet: copied to the clipboard: " + text);
        ShowNotice("Link copied to the clipboard");
    } else {
        Log::Warning("ShareSheet: could not copy to the clipboard: " + text);
        ShowNotice("Could not copy the link");
    }
    return copied;
}

}  // namespace sdk
