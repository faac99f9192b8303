/*
 * Copies the progress that SceneLoader publishes into an image's fill, subscribed from OnEnable
 * until OnDisable.
 */
#include "game/services/AsyncLoadingImage.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/services/SceneLoader.h"

using namespace engine;

namespace game {

void AsyncLoadingImage::Awake() {
    // Null when the object has no Image; progress is then received and ignored.
    loadingImage = GetComponent<Image>();
    if (loadingImage) loadingImage->SetFillAmount(0.0f);
}

void AsyncLoadingImage::OnEnable() {
    progressHandler = SceneLoader::onAsyncLoadProgressChanged.Add(this, &AsyncLoadingImage::OnStateChanged);
}

void AsyncLoadingImage::OnDisable() {
    SceneLoader::onAsyncLoadProgressChanged.Remove(progressHandler);
    // Zero, the field's initial value, stands for no subscription held.
    progressHandler = 0;
}

void AsyncLoadingImage::OnStateChanged(float progress) {
    if (loadingImage) loadingImage->SetFillAmount(progress);
}

}  // namespace game
