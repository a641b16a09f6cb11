/*
 * Resets both request records on release, dropping their callbacks and keys; clearing res forgets
 * its pointers without freeing the records.
 */
#include "framework/assets/AssetLoader.h"

namespace kestrow::framework::Resource {

void AsyncResource::OnRelease() {
    groupKeys.clear();
    callBack = nullptr;
    startTime = 0.0f;
    endTime = 0.0f;
    assetName.clear();
    path.clear();
}

void GroupAsyncResource::OnRelease() {
    callback = nullptr;
    res.clear();
    loadingAssets.clear();
}

}  // namespace kestrow::framework::Resource
